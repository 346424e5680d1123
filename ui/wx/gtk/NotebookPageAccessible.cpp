/*
 * Replaces three entries in the class and component tables of GTK's notebook page accessible,
 * keeping the former ones for pages that still have a tab. The replacements ask pageRemoved first,
 * which looks up the page's content widget in the parent notebook. Each former pointer is saved
 * before its replacement goes in, so a replacement finds it set.
 */
#include "ui/wx/gtk/NotebookPageAccessible.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace talvor {

namespace {

using GetName = const gchar* (*)(AtkObject*);
using GetStates = AtkStateSet* (*)(AtkObject*);
using GetExtents = void (*)(AtkComponent*, gint*, gint*, gint*, gint*, AtkCoordType);
GetName gtkPageName = nullptr;
GetStates gtkPageStates = nullptr;
GetExtents gtkPageExtents = nullptr;

// Whether the page's tab is gone from its notebook.
bool pageRemoved(AtkObject* page) {
    AtkObject* parent = atk_object_get_parent(page);
    GtkWidget* notebook =
        GTK_IS_ACCESSIBLE(parent) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(parent)) : nullptr;
    // This call returns a new reference, dropped below; the parent above is only borrowed.
    AtkObject* child = atk_object_ref_accessible_child(page, 0);
    GtkWidget* content =
        GTK_IS_ACCESSIBLE(child) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(child)) : nullptr;
    if (child != nullptr)
        g_object_unref(child);
    return !GTK_IS_NOTEBOOK(notebook) || content == nullptr ||
           gtk_notebook_page_num(GTK_NOTEBOOK(notebook), content) < 0;
}

const gchar* pageName(AtkObject* page) {
    // A name stored on the object itself still goes through gtkPageName, even after removal.
    if (page->name == nullptr && pageRemoved(page))
        return "";
    return gtkPageName(page);
}

AtkStateSet* pageStates(AtkObject* page) {
    if (pageRemoved(page)) {
        // The caller takes over the reference to this set, so it is not released here.
        AtkStateSet* states = atk_state_set_new();
        atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
        return states;
    }
    return gtkPageStates(page);
}

void pageExtents(AtkComponent* page, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    if (pageRemoved(ATK_OBJECT(page))) {
        *x = *y = *width = *height = 0;
        return;
    }
    gtkPageExtents(page, x, y, width, height, coords);
}

} // namespace

void NotebookPageAccessible::install() {
    // A second run would save pageName as the former entry, and it would then call itself without
    // end.
    if (gtkPageName != nullptr)
        return;
    auto* pages = static_cast<AtkObjectClass*>(g_type_class_ref(GTK_TYPE_NOTEBOOK_PAGE_ACCESSIBLE));
    gtkPageName = pages->get_name;
    pages->get_name = pageName;
    gtkPageStates = pages->ref_state_set;
    pages->ref_state_set = pageStates;
    auto* component = static_cast<AtkComponentIface*>(g_type_interface_peek(pages, ATK_TYPE_COMPONENT));
    if (component != nullptr) {
        gtkPageExtents = component->get_extents;
        component->get_extents = pageExtents;
    }
}

} // namespace talvor
