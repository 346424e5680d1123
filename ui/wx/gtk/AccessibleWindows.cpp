#include "ui/wx/AccessibleWindows.h"

#include "ui/wx/AccessibleEvents.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/gtk/AccessibleTip.h"
#include "ui/wx/gtk/EditorTextAccessible.h"
#include "ui/wx/gtk/NotebookPageAccessible.h"

#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/vlbox.h>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// Every wx window's client area is one GTK widget type, "wxPizza", whose accessible is a plain
// container. install() takes over that type's get_accessible: for the widget of an editor control
// it makes a text object, for a tab strip, tree, list control, grid, property grid or AUI tool bar an object
// whose children are its tabs, rows or tools (kept on the widget); for every other widget it answers as GTK
// did.
namespace talvor {

namespace {

using GetAccessible = AtkObject* (*)(GtkWidget*);
GetAccessible gtkGetAccessible = nullptr;
GQuark accessibleQuark = 0; // our object on a widget

// wx keeps no map from a GTK widget to its window that we can reach: look among the windows. It
// runs once per widget, when a tool first asks for it.
wxWindow* findWindow(wxWindow* window, GtkWidget* widget) {
    if (window->GetHandle() == widget || window->GetConnectWidget() == widget)
        return window;
    for (wxWindow* child : window->GetChildren()) {
        if (wxWindow* found = findWindow(child, widget))
            return found;
    }
    return nullptr;
}

wxWindow* windowOfWidget(GtkWidget* widget) {
    for (wxWindow* top : wxTopLevelWindows) {
        if (wxWindow* found = findWindow(top, widget))
            return found;
    }
    return nullptr;
}

// ---- The parts of a tab strip, tree or list ------------------------------------------------------

struct PartsAccessible {
    GtkContainerAccessible parent;
    AccessibleParts* parts;       // owned; null once the widget is destroyed
    GHashTable* objects;          // key -> PartAccessible, made as tools ask
    gint told;                    // the parts a tool was last told of (the count last answered)
    AccessibleParts::Key current; // the part tools were last told the keyboard is on
    gboolean keyed;               // tools were told the keyboard came in, and not yet that it left
};
struct PartsAccessibleClass {
    GtkContainerAccessibleClass parent;
};

struct PartAccessible {
    AtkObject parent;
    PartsAccessible* owner; // weak: null once the window's object is gone
    AccessibleParts::Key key;
    gint shownAt;     // the index among the window's parts it was last handed out at; -1 below the top
    gboolean checked; // what tools were last told of its check
};
struct PartAccessibleClass {
    AtkObjectClass parent;
};

GType partAccessibleType();
GType linkAccessibleType();

AccessibleParts* partsOf(PartAccessible* part) {
    if (part->owner == nullptr || part->owner->parts == nullptr || !part->owner->parts->exists(part->key))
        return nullptr;
    return part->owner->parts;
}

// A check tool is a toggle button, a link that sets an option a check box; a row keeps its role.
AtkRole roleOfParts(AccessibleParts::Kind kind, bool checkable) {
    switch (kind) {
    case AccessibleParts::Kind::Tabs:
        return ATK_ROLE_PAGE_TAB;
    case AccessibleParts::Kind::Tree:
        return ATK_ROLE_TREE_ITEM;
    case AccessibleParts::Kind::List:
        return ATK_ROLE_LIST_ITEM;
    case AccessibleParts::Kind::Fields:
        return ATK_ROLE_LABEL;
    case AccessibleParts::Kind::Tools:
        return checkable ? ATK_ROLE_TOGGLE_BUTTON : ATK_ROLE_PUSH_BUTTON;
    case AccessibleParts::Kind::Links:
        return checkable ? ATK_ROLE_CHECK_BOX : ATK_ROLE_LINK;
    case AccessibleParts::Kind::Choice:
        return ATK_ROLE_LIST_ITEM;
    }
    return ATK_ROLE_UNKNOWN;
}

AtkRole roleOfWindow(AccessibleParts::Kind kind) {
    switch (kind) {
    case AccessibleParts::Kind::Tabs:
        return ATK_ROLE_PAGE_TAB_LIST;
    case AccessibleParts::Kind::Tree:
        return ATK_ROLE_TREE;
    case AccessibleParts::Kind::List:
        return ATK_ROLE_LIST;
    case AccessibleParts::Kind::Fields:
        return ATK_ROLE_STATUSBAR;
    case AccessibleParts::Kind::Tools:
        return ATK_ROLE_TOOL_BAR;
    case AccessibleParts::Kind::Links:
        return ATK_ROLE_DOCUMENT_FRAME;
    case AccessibleParts::Kind::Choice:
        return ATK_ROLE_COMBO_BOX;
    }
    return ATK_ROLE_UNKNOWN;
}

// The one object of a part (the window's own for key 0), made on first use.
AtkObject* objectOf(PartsAccessible* owner, AccessibleParts::Key key) {
    if (key == 0)
        return ATK_OBJECT(owner);
    gpointer known = g_hash_table_lookup(owner->objects, reinterpret_cast<gconstpointer>(key));
    if (known != nullptr)
        return ATK_OBJECT(known);
    const bool link = owner->parts->kind() == AccessibleParts::Kind::Links;
    auto* part = static_cast<PartAccessible*>(
        g_object_new(link ? linkAccessibleType() : partAccessibleType(), nullptr));
    part->owner = owner;
    g_object_add_weak_pointer(G_OBJECT(owner), reinterpret_cast<gpointer*>(&part->owner));
    part->key = key;
    part->shownAt = -1;
    part->checked = owner->parts->describe(key).checked;
    AtkObject* object = ATK_OBJECT(part);
    atk_object_set_role(object, roleOfParts(owner->parts->kind(), owner->parts->describe(key).checkable));
    g_hash_table_insert(owner->objects, reinterpret_cast<gpointer>(key), part);
    return object;
}

// ATK keeps the texts it hands out: they are set from the part each time they are asked.
void keepText(gchar*& field, const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (field == nullptr || std::strcmp(field, utf8.data()) != 0) {
        g_free(field);
        field = g_strdup(utf8.data());
    }
}

const gchar* partName(AtkObject* object) {
    if (AccessibleParts* parts = partsOf(reinterpret_cast<PartAccessible*>(object)))
        keepText(object->name, parts->describe(reinterpret_cast<PartAccessible*>(object)->key).name);
    return object->name != nullptr ? object->name : "";
}

const gchar* partDescription(AtkObject* object) {
    if (AccessibleParts* parts = partsOf(reinterpret_cast<PartAccessible*>(object)))
        keepText(object->description,
                 parts->describe(reinterpret_cast<PartAccessible*>(object)->key).description);
    return object->description != nullptr ? object->description : "";
}

AtkStateSet* partStates(AtkObject* object) {
    AtkStateSet* states = atk_state_set_new();
    auto* part = reinterpret_cast<PartAccessible*>(object);
    AccessibleParts* parts = partsOf(part);
    if (parts == nullptr) {
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    const AccessibleParts::Part described = parts->describe(part->key);
    if (described.enabled) {
        atk_state_set_add_state(states, ATK_STATE_ENABLED);
        atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
    }
    for (AtkStateType state : {ATK_STATE_SELECTABLE, ATK_STATE_VISIBLE})
        atk_state_set_add_state(states, state);
    if (!described.rect.IsEmpty() && parts->window()->IsShownOnScreen())
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    if (described.selected)
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
    if (parts->kind() == AccessibleParts::Kind::Links)
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    if (described.focused)
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    if (described.expandable)
        atk_state_set_add_state(states, ATK_STATE_EXPANDABLE);
    if (described.expanded)
        atk_state_set_add_state(states, ATK_STATE_EXPANDED);
    if (described.checkable)
        atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    if (described.checked)
        atk_state_set_add_state(states, ATK_STATE_CHECKED);
    return states;
}

// What a state cannot say: a row drawn in bold carries "weight:bold".
AtkAttributeSet* partAttributes(AtkObject* object) {
    auto* part = reinterpret_cast<PartAccessible*>(object);
    AccessibleParts* parts = partsOf(part);
    if (parts == nullptr || !parts->describe(part->key).bold)
        return nullptr;
    auto* weight = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    weight->name = g_strdup("weight");
    weight->value = g_strdup("bold");
    return g_slist_append(nullptr, weight);
}

gint partChildCount(AtkObject* object) {
    auto* part = reinterpret_cast<PartAccessible*>(object);
    AccessibleParts* parts = partsOf(part);
    return parts == nullptr ? 0 : parts->count(part->key);
}

AtkObject* partChild(AtkObject* object, gint index) {
    auto* part = reinterpret_cast<PartAccessible*>(object);
    AccessibleParts* parts = partsOf(part);
    if (parts == nullptr || index < 0 || index >= parts->count(part->key))
        return nullptr;
    const AccessibleParts::Key key = parts->child(part->key, index);
    return key == 0 ? nullptr : ATK_OBJECT(g_object_ref(objectOf(part->owner, key)));
}

AtkObject* partParent(AtkObject* object) {
    auto* part = reinterpret_cast<PartAccessible*>(object);
    AccessibleParts* parts = partsOf(part);
    if (parts == nullptr)
        return part->owner != nullptr ? ATK_OBJECT(part->owner) : nullptr;
    return objectOf(part->owner, parts->parentOf(part->key));
}

gint partIndexInParent(AtkObject* object) {
    auto* part = reinterpret_cast<PartAccessible*>(object);
    AccessibleParts* parts = partsOf(part);
    if (parts == nullptr)
        return -1;
    const AccessibleParts::Key parent = parts->parentOf(part->key);
    const int count = parts->count(parent);
    for (int i = 0; i < count; ++i) {
        if (parts->child(parent, i) == part->key)
            return i;
    }
    return -1;
}

void partFinalize(GObject* object) {
    auto* part = reinterpret_cast<PartAccessible*>(object);
    if (part->owner != nullptr)
        g_object_remove_weak_pointer(G_OBJECT(part->owner), reinterpret_cast<gpointer*>(&part->owner));
    G_OBJECT_CLASS(g_type_class_peek(ATK_TYPE_OBJECT))->finalize(object);
}

void partExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    auto* part = reinterpret_cast<PartAccessible*>(component);
    *x = *y = *width = *height = 0;
    AccessibleParts* parts = partsOf(part);
    if (parts == nullptr)
        return;
    const wxRect rect = parts->describe(part->key).rect;
    if (rect.IsEmpty())
        return;
    wxWindow* window = parts->window();
    wxPoint origin = window->ClientToScreen(rect.GetPosition());
    if (coords == ATK_XY_WINDOW)
        origin -= wxGetTopLevelParent(window)->GetScreenPosition();
    *x = origin.x;
    *y = origin.y;
    *width = rect.width;
    *height = rect.height;
}

void partComponentInit(gpointer table, gpointer) {
    static_cast<AtkComponentIface*>(table)->get_extents = partExtents;
}

void partClassInit(gpointer klass, gpointer) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_name = partName;
    atk->get_description = partDescription;
    atk->ref_state_set = partStates;
    atk->get_attributes = partAttributes;
    atk->get_n_children = partChildCount;
    atk->ref_child = partChild;
    atk->get_parent = partParent;
    atk->get_index_in_parent = partIndexInParent;
    G_OBJECT_CLASS(klass)->finalize = partFinalize;
}

GType partAccessibleType() {
    static GType type = 0;
    if (type == 0) {
        const GTypeInfo info{sizeof(PartAccessibleClass), nullptr, nullptr, partClassInit, nullptr, nullptr,
                             sizeof(PartAccessible),      0,       nullptr, nullptr};
        type = g_type_register_static(ATK_TYPE_OBJECT, "TalvorPartAccessible", &info, GTypeFlags(0));
        const GInterfaceInfo component{partComponentInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    }
    return type;
}

// A link's one action: it is followed after the call returns, so a dialog it opens does not hold
// the tool's call until it closes.
gint linkActionCount(AtkAction*) {
    return 1;
}

gboolean linkDoAction(AtkAction* action, gint index) {
    auto* part = reinterpret_cast<PartAccessible*>(action);
    AccessibleParts* parts = partsOf(part);
    return index == 0 && parts != nullptr && parts->activate(part->key) ? TRUE : FALSE;
}

const gchar* linkActionName(AtkAction*, gint index) {
    return index == 0 ? "activate" : nullptr;
}

void linkActionInit(gpointer table, gpointer) {
    auto* iface = static_cast<AtkActionIface*>(table);
    iface->get_n_actions = linkActionCount;
    iface->do_action = linkDoAction;
    iface->get_name = linkActionName;
}

GType linkAccessibleType() {
    static GType type = 0;
    if (type == 0) {
        const GTypeInfo info{sizeof(PartAccessibleClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                             sizeof(PartAccessible),      0,       nullptr, nullptr};
        type = g_type_register_static(partAccessibleType(), "TalvorLinkAccessible", &info, GTypeFlags(0));
        const GInterfaceInfo actions{linkActionInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_ACTION, &actions);
    }
    return type;
}

// A tool bar's own controls (a combo box among its tools) are widgets: they follow its tools.
AtkObjectClass* containerClass() {
    return ATK_OBJECT_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER_ACCESSIBLE));
}

bool holdsWidgets(const PartsAccessible* owner) {
    return owner->parts != nullptr && owner->parts->holdsWidgets();
}

gint partsChildCount(AtkObject* object) {
    auto* owner = reinterpret_cast<PartsAccessible*>(object);
    if (owner->parts == nullptr)
        return 0;
    owner->told = owner->parts->count(0);
    return owner->told + (holdsWidgets(owner) ? containerClass()->get_n_children(object) : 0);
}

AtkObject* partsChild(AtkObject* object, gint index) {
    auto* owner = reinterpret_cast<PartsAccessible*>(object);
    if (owner->parts == nullptr || index < 0)
        return nullptr;
    if (index >= owner->parts->count(0))
        return holdsWidgets(owner) ? containerClass()->ref_child(object, index - owner->parts->count(0))
                                   : nullptr;
    const AccessibleParts::Key key = owner->parts->child(0, index);
    if (key == 0)
        return nullptr;
    AtkObject* part = objectOf(owner, key);
    reinterpret_cast<PartAccessible*>(part)->shownAt = index;
    owner->told = std::max(owner->told, index + 1);
    return ATK_OBJECT(g_object_ref(part));
}

// A drop-down list is named by its chosen entry; with none chosen, by the name it was given (one
// under no label of its own), else by none. Others answer as GTK does, and by their parts' name where
// they were given none.
const gchar* partsName(AtkObject* object) {
    auto* owner = reinterpret_cast<PartsAccessible*>(object);
    if (owner->parts == nullptr)
        return containerClass()->get_name(object);
    if (owner->parts->kind() != AccessibleParts::Kind::Choice) {
        const gchar* given = containerClass()->get_name(object);
        if (given != nullptr && *given != '\0')
            return given;
        const wxString fallback = owner->parts->name();
        if (fallback.empty())
            return given;
        // Kept apart from the name a window was given, which stays first.
        static const char kPartsName[] = "talvor-parts-name";
        gchar* kept = static_cast<gchar*>(g_object_get_data(G_OBJECT(object), kPartsName));
        const wxScopedCharBuffer utf8 = fallback.utf8_str();
        if (kept == nullptr || std::strcmp(kept, utf8.data()) != 0) {
            kept = g_strdup(utf8.data());
            g_object_set_data_full(G_OBJECT(object), kPartsName, kept, g_free);
        }
        return kept;
    }
    static const char kGiven[] = "talvor-given-name";
    static const char kWritten[] = "talvor-chosen-name";
    const auto* written = static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), kWritten));
    if (object->name != nullptr && *object->name != '\0' &&
        (written == nullptr || std::strcmp(written, object->name) != 0))
        g_object_set_data_full(G_OBJECT(object), kGiven, g_strdup(object->name), g_free);
    wxString name = owner->parts->name();
    if (const auto* given = static_cast<const gchar*>(g_object_get_data(G_OBJECT(object), kGiven));
        name.empty() && given != nullptr)
        name = wxString::FromUTF8(given);
    keepText(object->name, name);
    g_object_set_data_full(G_OBJECT(object), kWritten, g_strdup(object->name), g_free);
    return object->name;
}

// The selected parts, as a tool asks for them: those of the top level and of every open branch.
void selectedParts(const AccessibleParts& parts, AccessibleParts::Key parent,
                   std::vector<AccessibleParts::Key>& selected) {
    const int count = parts.count(parent);
    for (int i = 0; i < count; ++i) {
        const AccessibleParts::Key key = parts.child(parent, i);
        if (key == 0)
            continue;
        if (parts.describe(key).selected)
            selected.push_back(key);
        if (parts.kind() == AccessibleParts::Kind::Tree)
            selectedParts(parts, key, selected);
    }
}

std::vector<AccessibleParts::Key> selectedParts(AtkSelection* selection) {
    std::vector<AccessibleParts::Key> selected;
    auto* owner = reinterpret_cast<PartsAccessible*>(selection);
    if (owner->parts != nullptr)
        selectedParts(*owner->parts, 0, selected);
    return selected;
}

gint partsSelectionCount(AtkSelection* selection) {
    return static_cast<gint>(selectedParts(selection).size());
}

AtkObject* partsSelected(AtkSelection* selection, gint index) {
    const std::vector<AccessibleParts::Key> selected = selectedParts(selection);
    if (index < 0 || index >= static_cast<gint>(selected.size()))
        return nullptr;
    return ATK_OBJECT(g_object_ref(objectOf(reinterpret_cast<PartsAccessible*>(selection), selected[index])));
}

gboolean partsChildSelected(AtkSelection* selection, gint index) {
    auto* owner = reinterpret_cast<PartsAccessible*>(selection);
    if (owner->parts == nullptr || index < 0 || index >= owner->parts->count(0))
        return FALSE;
    const AccessibleParts::Key key = owner->parts->child(0, index);
    return key != 0 && owner->parts->describe(key).selected ? TRUE : FALSE;
}

void partsSelectionInit(gpointer table, gpointer) {
    auto* iface = static_cast<AtkSelectionIface*>(table);
    iface->get_selection_count = partsSelectionCount;
    iface->ref_selection = partsSelected;
    iface->is_child_selected = partsChildSelected;
}

void partsFinalize(GObject* object) {
    auto* owner = reinterpret_cast<PartsAccessible*>(object);
    g_hash_table_unref(owner->objects);
    delete owner->parts;
    G_OBJECT_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER_ACCESSIBLE))->finalize(object);
}

void partsInstanceInit(GTypeInstance* instance, gpointer) {
    reinterpret_cast<PartsAccessible*>(instance)->objects =
        g_hash_table_new_full(g_direct_hash, g_direct_equal, nullptr, g_object_unref);
}

// A generic list or a grid takes the keyboard in an inner window the tree does not show (wx may
// report it as the list's own): the window answers focused for it, also with no row to be focused.
bool keysInsideList(wxWindow* window) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr && (focus == window || focus->GetParent() == window) &&
           (dynamic_cast<wxListCtrl*>(window) != nullptr || dynamic_cast<wxGrid*>(window) != nullptr);
}

AtkStateSet* partsStates(AtkObject* object) {
    AtkStateSet* states = containerClass()->ref_state_set(object);
    auto* owner = reinterpret_cast<PartsAccessible*>(object);
    if (owner->parts == nullptr)
        return states;
    if (keysInsideList(owner->parts->window())) {
        atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    }
    return states;
}

void partsClassInit(gpointer klass, gpointer) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->ref_state_set = partsStates;
    atk->get_n_children = partsChildCount;
    atk->ref_child = partsChild;
    atk->get_name = partsName;
    G_OBJECT_CLASS(klass)->finalize = partsFinalize;
}

GType partsAccessibleType() {
    static GType type = 0;
    if (type == 0) {
        const GTypeInfo info{
            sizeof(PartsAccessibleClass), nullptr, nullptr,           partsClassInit, nullptr, nullptr,
            sizeof(PartsAccessible),      0,       partsInstanceInit, nullptr};
        type = g_type_register_static(GTK_TYPE_CONTAINER_ACCESSIBLE, "TalvorPartsAccessible", &info,
                                      GTypeFlags(0));
        const GInterfaceInfo selection{partsSelectionInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_SELECTION, &selection);
    }
    return type;
}

// The part objects made so far describe parts the window no longer has: each is cut from the
// window (answering as defunct from now on) and forgotten, so the new parts get new objects.
void forgetParts(PartsAccessible* owner, std::vector<AtkObject*>& gone) {
    GHashTableIter at;
    gpointer value = nullptr;
    g_hash_table_iter_init(&at, owner->objects);
    while (g_hash_table_iter_next(&at, nullptr, &value)) {
        auto* part = static_cast<PartAccessible*>(value);
        if (part->owner != nullptr)
            g_object_remove_weak_pointer(G_OBJECT(part->owner), reinterpret_cast<gpointer*>(&part->owner));
        part->owner = nullptr;
        gone.push_back(ATK_OBJECT(g_object_ref(part)));
    }
    g_hash_table_remove_all(owner->objects);
}

// ---- Taking over the widget type ----------------------------------------------------------------

GQuark windowQuark = 0; // the wx window a widget was found to belong to

void forgetWindow(GtkWidget* widget, gpointer) {
    g_object_set_qdata(G_OBJECT(widget), windowQuark, nullptr);
    AtkObject* object = ATK_OBJECT(g_object_get_qdata(G_OBJECT(widget), accessibleQuark));
    if (object == nullptr)
        return;
    if (G_TYPE_CHECK_INSTANCE_TYPE(object, EditorTextAccessible::type())) {
        EditorTextAccessible::attach(object, nullptr);
    } else {
        auto* owner = reinterpret_cast<PartsAccessible*>(object);
        delete owner->parts;
        owner->parts = nullptr;
    }
    gtk_accessible_set_widget(GTK_ACCESSIBLE(object), nullptr);
}

AtkObject* makeAccessible(GtkWidget* widget, GType type, AtkRole role) {
    AtkObject* object = ATK_OBJECT(g_object_new(type, "widget", widget, nullptr));
    atk_object_initialize(object, widget);
    atk_object_set_role(object, role);
    g_object_set_qdata_full(G_OBJECT(widget), accessibleQuark, object, g_object_unref);
    return object;
}

// The window is remembered, not what it is: GTK asks while the window is still being made, when it
// is not yet an editor or a tab strip, and asks again later.
wxWindow* rememberedWindow(GtkWidget* widget) {
    auto* window = static_cast<wxWindow*>(g_object_get_qdata(G_OBJECT(widget), windowQuark));
    if (window == nullptr) {
        window = windowOfWidget(widget);
        if (window != nullptr) {
            g_object_set_qdata(G_OBJECT(widget), windowQuark, window);
            g_signal_connect(widget, "destroy", G_CALLBACK(forgetWindow), nullptr);
        }
    }
    return window;
}

AtkObject* accessibleOf(GtkWidget* widget) {
    if (gpointer ours = g_object_get_qdata(G_OBJECT(widget), accessibleQuark))
        return ATK_OBJECT(ours);
    wxWindow* window = rememberedWindow(widget);
    if (auto* control = dynamic_cast<wxStyledTextCtrl*>(window)) {
        AtkObject* object = makeAccessible(widget, EditorTextAccessible::type(), ATK_ROLE_TEXT);
        EditorTextAccessible::attach(object, control);
        return object;
    }
    if (std::unique_ptr<AccessibleParts> parts = AccessibleParts::of(window)) {
        const AccessibleParts::Kind kind = parts->kind();
        AtkObject* object = makeAccessible(widget, partsAccessibleType(), roleOfWindow(kind));
        reinterpret_cast<PartsAccessible*>(object)->parts = parts.release();
        return object;
    }
    AtkObject* object = gtkGetAccessible(widget);
    // A list's or grid's inner window with the keys is told as the list (GTK's focus object).
    wxWindow* holder = window != nullptr ? window->GetParent() : nullptr;
    if (object != nullptr && holder != nullptr && dynamic_cast<wxTextCtrl*>(window) == nullptr &&
        (dynamic_cast<wxListCtrl*>(holder) != nullptr || dynamic_cast<wxGrid*>(holder) != nullptr) &&
        holder->GetConnectWidget() != nullptr && holder->GetConnectWidget() != widget) {
        if (AtkObject* list = gtk_widget_get_accessible(holder->GetConnectWidget()))
            g_object_set_data_full(G_OBJECT(object), "gail-focus-object", g_object_ref(list), g_object_unref);
    }
    return object;
}

// The parts object of a self-drawn window, when a tool has already asked for it (only such an object
// has listeners to tell) and the window still has its parts; else null.
PartsAccessible* listenedParts(wxWindow* window) {
    if (gtkGetAccessible == nullptr || window == nullptr)
        return nullptr;
    for (GtkWidget* widget : {window->GetHandle(), window->GetConnectWidget()}) {
        auto* object = widget != nullptr
                           ? static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), accessibleQuark))
                           : nullptr;
        if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, partsAccessibleType()))
            continue;
        auto* owner = reinterpret_cast<PartsAccessible*>(object);
        return owner->parts != nullptr ? owner : nullptr;
    }
    return nullptr;
}

// ---- Telling tools what the keyboard does -------------------------------------------------------

GType pizzaType = 0;

// Our object of a window: made now when no tool asked for it yet (a completion list nobody has read)
// when `make`, else only one a tool already has.
AtkObject* ourObject(wxWindow* window, bool make) {
    if (gtkGetAccessible == nullptr || window == nullptr)
        return nullptr;
    for (GtkWidget* widget : {window->GetConnectWidget(), window->GetHandle()}) {
        if (widget == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(widget, pizzaType))
            continue;
        if (gpointer ours = g_object_get_qdata(G_OBJECT(widget), accessibleQuark))
            return ATK_OBJECT(ours);
        if (make) {
            AtkObject* object = gtk_widget_get_accessible(widget);
            if (object != nullptr && g_object_get_qdata(G_OBJECT(widget), accessibleQuark) == object)
                return object;
        }
    }
    return nullptr;
}

PartsAccessible* partsObject(wxWindow* window, bool make) {
    AtkObject* object = ourObject(window, make);
    if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, partsAccessibleType()))
        return nullptr;
    auto* owner = reinterpret_cast<PartsAccessible*>(object);
    return owner->parts != nullptr ? owner : nullptr;
}

AtkObject* editorObject(wxStyledTextCtrl* control) {
    AtkObject* object = ourObject(control, false);
    if (object == nullptr || !G_TYPE_CHECK_INSTANCE_TYPE(object, EditorTextAccessible::type()))
        return nullptr;
    return EditorTextAccessible::control(object) == control ? object : nullptr;
}

// The part the keyboard is on moved, or the selection changed: tools hear the part left, the
// selection changed, the part now current selected and, where the keyboard is, focused and the
// window's active descendant, as a native tree or list tells them. With `onlyMoved`, nothing is
// told unless the current part changed.
void announceCurrent(wxWindow* window, bool onlyMoved) {
    PartsAccessible* owner = partsObject(window, true);
    if (owner == nullptr)
        return;
    AccessibleParts& parts = *owner->parts;
    const AccessibleParts::Key now = parts.current();
    const AccessibleParts::Key before = owner->current;
    if (onlyMoved && now == before)
        return;
    if (before != 0 && before != now && parts.exists(before)) {
        if (gpointer known = g_hash_table_lookup(owner->objects, reinterpret_cast<gconstpointer>(before))) {
            atk_object_notify_state_change(ATK_OBJECT(known), ATK_STATE_FOCUSED, FALSE);
            atk_object_notify_state_change(ATK_OBJECT(known), ATK_STATE_SELECTED,
                                           parts.describe(before).selected);
        }
    }
    owner->current = now;
    g_signal_emit_by_name(owner, "selection-changed");
    if (now == 0)
        return;
    AtkObject* part = objectOf(owner, now);
    const AccessibleParts::Part described = parts.describe(now);
    atk_object_notify_state_change(part, ATK_STATE_SELECTED, described.selected);
    // A part without a name (a row not filled yet) gives a reader nothing to say, one chosen again
    // nothing new (a pane refilled): neither is told as the one the keys are on.
    if (described.name.empty() || !AccessibleParts::followed(*window) || now == before)
        return;
    if (described.focused)
        atk_object_notify_state_change(part, ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(owner, "active-descendant-changed", part);
}

// The keyboard came into a window of parts: its current part is the focused one now. Given the keys
// again while it has them (a pane shown by a command), it has nothing new to tell.
void announceFocusIn(wxWindow* window) {
    PartsAccessible* owner = partsObject(window, true);
    if (owner == nullptr || (owner->keyed && owner->current == owner->parts->current()))
        return;
    if (wxWindow* focus = wxWindow::FindFocus();
        keysInsideList(window) || (focus != nullptr && focus->GetParent() == window))
        atk_object_notify_state_change(ATK_OBJECT(owner), ATK_STATE_FOCUSED, TRUE);
    owner->keyed = TRUE;
    owner->current = owner->parts->current();
    if (owner->current == 0 || owner->parts->describe(owner->current).name.empty())
        return;
    AtkObject* part = objectOf(owner, owner->current);
    atk_object_notify_state_change(part, ATK_STATE_FOCUSED, TRUE);
    g_signal_emit_by_name(owner, "active-descendant-changed", part);
}

// The keyboard left: no part of it is focused any more (one focused object at a time).
void announceFocusOut(wxWindow* window) {
    PartsAccessible* owner = partsObject(window, false);
    if (owner == nullptr)
        return;
    owner->keyed = FALSE;
    atk_object_notify_state_change(ATK_OBJECT(owner), ATK_STATE_FOCUSED, FALSE);
    if (owner->current == 0 || !owner->parts->exists(owner->current))
        return;
    if (gpointer known = g_hash_table_lookup(owner->objects, reinterpret_cast<gconstpointer>(owner->current)))
        atk_object_notify_state_change(ATK_OBJECT(known), ATK_STATE_FOCUSED, FALSE);
}

// A branch opened or closed (tools are told after the tree did it; an item deleted meanwhile is not
// known to the parts any more).
void announceExpanded(wxTreeCtrl* tree, const wxTreeItemId& item) {
    PartsAccessible* owner = partsObject(tree, false);
    if (owner == nullptr || !item.IsOk() ||
        !owner->parts->exists(reinterpret_cast<AccessibleParts::Key>(item.GetID())))
        return;
    const bool expanded = tree->IsExpanded(item);
    if (gpointer known = g_hash_table_lookup(owner->objects, item.GetID())) {
        atk_object_notify_state_change(ATK_OBJECT(known), ATK_STATE_EXPANDED, expanded);
        g_signal_emit_by_name(owner, "visible-data-changed");
    }
}

// The editor's caret or selection moved.
void announceCaret(wxStyledTextCtrl* control) {
    if (AtkObject* editor = editorObject(control))
        EditorTextAccessible::caretMoved(editor);
}

// Text in or out of the editor: the offsets follow every change; the focused editor or an output tells.
void editorModified(wxStyledTextCtrl* control, const wxStyledTextEvent& event) {
    AtkObject* editor = editorObject(control);
    if (editor == nullptr)
        return;
    const int type = event.GetModificationType();
    EditorTextAccessible::textModified(editor, type, event.GetPosition(), event.GetLength());
    const bool inserted = (type & wxSTC_MOD_INSERTTEXT) != 0;
    if ((inserted || (type & wxSTC_MOD_DELETETEXT) != 0) && EditorTextAccessible::tellsChanges(*control))
        EditorTextAccessible::textChanged(editor, inserted, event.GetPosition(), event.GetText());
}

// The entry the keys are on in an editor's open completion list; its pop-up is read by the list's name.
void announceCompletion(wxStyledTextCtrl* control) {
    if (!control->AutoCompActive())
        return;
    for (wxWindow* child : control->GetChildren()) {
        if (!child->IsTopLevel() || !child->IsShown() || child->GetChildren().empty())
            continue;
        if (AtkObject* popup =
                child->GetHandle() != nullptr ? gtk_widget_get_accessible(child->GetHandle()) : nullptr) {
            const gchar* named = atk_object_get_name(popup);
            if (named == nullptr || *named == '\0')
                atk_object_set_name(popup, AccessibleParts::completionListName().utf8_str().data());
        }
        std::vector<wxWindow*> below{child};
        while (!below.empty()) {
            wxWindow* at = below.back();
            below.pop_back();
            if (dynamic_cast<wxVListBox*>(at) != nullptr) {
                announceCurrent(at, true);
                return;
            }
            for (wxWindow* inner : at->GetChildren())
                below.push_back(inner);
        }
    }
}

} // namespace

void AccessibleWindows::focusMoved(wxWindow* window) {
    PartsAccessible* owner = listenedParts(window);
    if (owner == nullptr)
        return;
    for (int i = 0; i < owner->parts->count(0); ++i) {
        const AccessibleParts::Key key = owner->parts->child(0, i);
        if (key != 0 && owner->parts->describe(key).focused) {
            // The part left is no longer focused (one focused object at a time).
            if (owner->current != 0 && owner->current != key && owner->parts->exists(owner->current)) {
                if (gpointer left =
                        g_hash_table_lookup(owner->objects, reinterpret_cast<gconstpointer>(owner->current)))
                    atk_object_notify_state_change(ATK_OBJECT(left), ATK_STATE_FOCUSED, FALSE);
            }
            owner->current = key;
            AtkObject* part = objectOf(owner, key);
            atk_object_notify_state_change(part, ATK_STATE_FOCUSED, TRUE);
            g_signal_emit_by_name(ATK_OBJECT(owner), "active-descendant-changed", part);
        }
    }
}

void AccessibleWindows::partsChanged(wxWindow* window) {
    PartsAccessible* owner = listenedParts(window);
    if (owner == nullptr)
        return;
    AtkObject* object = ATK_OBJECT(owner);
    std::vector<AtkObject*> gone;
    forgetParts(owner, gone);
    // Removed from the last, so each index is right when it is heard.
    for (gint index = owner->told - 1; index >= 0; --index) {
        auto found = std::find_if(gone.begin(), gone.end(), [index](AtkObject* part) {
            return reinterpret_cast<PartAccessible*>(part)->shownAt == index;
        });
        g_signal_emit_by_name(object, "children-changed::remove", index,
                              found != gone.end() ? *found : nullptr);
    }
    for (AtkObject* part : gone) {
        atk_object_notify_state_change(part, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(part);
    }
    owner->told = owner->parts->count(0);
    for (gint index = 0; index < owner->told; ++index) {
        const AccessibleParts::Key key = owner->parts->child(0, index);
        if (key != 0)
            g_signal_emit_by_name(object, "children-changed::add", index, objectOf(owner, key));
    }
    g_signal_emit_by_name(object, "visible-data-changed");
}

void AccessibleWindows::checksChanged(wxWindow* window) {
    PartsAccessible* owner = listenedParts(window);
    if (owner == nullptr)
        return;
    GHashTableIter at;
    gpointer value = nullptr;
    g_hash_table_iter_init(&at, owner->objects);
    std::vector<PartAccessible*> changed;
    while (g_hash_table_iter_next(&at, nullptr, &value)) {
        auto* part = static_cast<PartAccessible*>(value);
        if (!owner->parts->exists(part->key))
            continue;
        const gboolean checked = owner->parts->describe(part->key).checked;
        if (checked != part->checked) {
            part->checked = checked;
            changed.push_back(part);
        }
    }
    // Told after the walk: a tool listening may ask for more parts meanwhile.
    for (PartAccessible* part : changed)
        atk_object_notify_state_change(ATK_OBJECT(part), ATK_STATE_CHECKED, part->checked);
}

void AccessibleWindows::caretMoved(wxStyledTextCtrl& control) {
    announceCaret(&control);
}

void AccessibleWindows::textModified(wxStyledTextCtrl& control, const wxStyledTextEvent& event) {
    editorModified(&control, event);
}

void AccessibleWindows::tipShown(wxStyledTextCtrl& control, const wxString& text) {
    AccessibleTip::shown(control, text);
}

void AccessibleWindows::completionMoved(wxStyledTextCtrl& control) {
    announceCompletion(&control);
}

void AccessibleWindows::currentMoved(wxWindow& window, bool onlyMoved) {
    announceCurrent(&window, onlyMoved);
}

void AccessibleWindows::branchToggled(wxTreeCtrl& tree, const wxTreeItemId& item) {
    announceExpanded(&tree, item);
}

void AccessibleWindows::focusEntered(wxWindow& window) {
    announceFocusIn(&window);
}

void AccessibleWindows::focusLeft(wxWindow& window) {
    announceFocusOut(&window);
}

void AccessibleWindows::install() {
    if (gtkGetAccessible != nullptr)
        return;
    const GType pizza = g_type_from_name("wxPizza");
    if (pizza == 0)
        return; // no window made yet
    pizzaType = pizza;
    accessibleQuark = g_quark_from_static_string("talvor-accessible");
    windowQuark = g_quark_from_static_string("talvor-window");
    auto* klass = static_cast<GtkWidgetClass*>(g_type_class_ref(pizza));
    gtkGetAccessible = klass->get_accessible;
    klass->get_accessible = accessibleOf;
    AccessibleEvents::install();

    NotebookPageAccessible::install();
}

} // namespace talvor
