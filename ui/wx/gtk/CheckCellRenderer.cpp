#include "ui/wx/CheckCellRenderer.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <cstring>

namespace talvor {

namespace {

const char kOwnerKey[] = "talvor-check-cell";
const char kNameKey[] = "talvor-check-cell-name";

using GetName = const gchar* (*)(AtkObject*);
using GetStates = AtkStateSet* (*)(AtkObject*);
GetName gtkCellName = nullptr;
GetStates gtkCellStates = nullptr;

// The renderer of one of our checks behind a check cell's accessible object, or null for any other
// toggle cell of the program.
CheckCellRenderer* ownerOf(AtkObject* cell) {
    GtkCellRenderer* renderer = nullptr;
    g_object_get(cell, "renderer", &renderer, nullptr);
    if (renderer == nullptr)
        return nullptr;
    auto* owner = static_cast<CheckCellRenderer*>(g_object_get_data(G_OBJECT(renderer), kOwnerKey));
    g_object_unref(renderer);
    return owner;
}

// GTK answers false for the cell of the first row and column: the position itself tells.
bool positionOf(AtkObject* cell, gint& row, gint& column) {
    if (!ATK_IS_TABLE_CELL(cell))
        return false;
    row = column = -1;
    atk_table_cell_get_position(ATK_TABLE_CELL(cell), &row, &column);
    return row >= 0 && column >= 0;
}

// GTK makes a cell's accessible object when a tool asks for it and names a check cell by nothing: one
// of ours is read by the text beside it in its row (a file type), as a labelled check box is.
const gchar* checkName(AtkObject* cell) {
    const gchar* given = gtkCellName(cell);
    gint row = 0;
    gint column = 0;
    if ((given != nullptr && *given != '\0') || ownerOf(cell) == nullptr || !positionOf(cell, row, column))
        return given;
    AtkObject* parent = atk_object_get_parent(cell);
    if (parent == nullptr || !ATK_IS_TABLE(parent))
        return given;
    AtkTable* table = ATK_TABLE(parent);
    for (gint other = 0; other < atk_table_get_n_columns(table); ++other) {
        if (other == column)
            continue;
        AtkObject* beside = atk_table_ref_at(table, row, other);
        if (beside == nullptr)
            continue;
        const gchar* text = atk_object_get_name(beside);
        gchar* name = text != nullptr && *text != '\0' ? g_strdup(text) : nullptr;
        g_object_unref(beside);
        if (name != nullptr) {
            g_object_set_data_full(G_OBJECT(cell), kNameKey, name, g_free);
            return name;
        }
    }
    return given;
}

// GTK's check cell reads only set or clear: a mixed one of ours is read as mixed.
AtkStateSet* checkStates(AtkObject* cell) {
    AtkStateSet* states = gtkCellStates(cell);
    CheckCellRenderer* owner = ownerOf(cell);
    gint row = 0;
    gint column = 0;
    if (owner == nullptr || states == nullptr || !positionOf(cell, row, column))
        return states;
    atk_state_set_add_state(states, ATK_STATE_CHECKABLE);
    wxDataViewColumn* viewColumn = owner->GetOwner();
    auto* list = viewColumn != nullptr ? dynamic_cast<wxDataViewListCtrl*>(viewColumn->GetOwner()) : nullptr;
    if (list == nullptr || static_cast<unsigned>(row) >= static_cast<unsigned>(list->GetItemCount()))
        return states;
    wxVariant value;
    list->GetValue(value, static_cast<unsigned>(row), static_cast<unsigned>(viewColumn->GetModelColumn()));
    if (CheckCellRenderer::stateOf(value) == 2) {
        atk_state_set_remove_state(states, ATK_STATE_CHECKED);
        atk_state_set_add_state(states, ATK_STATE_INDETERMINATE);
    }
    return states;
}

void readCheckCells() {
    if (gtkCellName != nullptr)
        return;
    auto* cells = static_cast<AtkObjectClass*>(g_type_class_ref(GTK_TYPE_BOOLEAN_CELL_ACCESSIBLE));
    gtkCellName = cells->get_name;
    cells->get_name = checkName;
    gtkCellStates = cells->ref_state_set;
    cells->ref_state_set = checkStates;
}

// After the toolkit stored a click's value: it only redraws the cell, so the tree's accessible
// objects keep the old state until their row is reported changed.
void afterToggle(GtkCellRendererToggle*, gchar* path, gpointer data) {
    wxDataViewColumn* column = static_cast<CheckCellRenderer*>(data)->GetOwner();
    wxDataViewCtrl* list = column != nullptr ? column->GetOwner() : nullptr;
    if (list == nullptr || list->GtkGetTreeView() == nullptr)
        return;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list->GtkGetTreeView()));
    GtkTreeIter iter;
    if (model == nullptr || !gtk_tree_model_get_iter_from_string(model, &iter, path))
        return;
    GtkTreePath* row = gtk_tree_path_new_from_string(path);
    gtk_tree_model_row_changed(model, row, &iter);
    gtk_tree_path_free(row);
}

} // namespace

CheckCellRenderer::CheckCellRenderer()
    : wxDataViewToggleRenderer("long", wxDATAVIEW_CELL_ACTIVATABLE, wxALIGN_CENTER) {
    g_signal_connect_after(GetGtkHandle(), "toggled", G_CALLBACK(afterToggle), this);
    g_object_set_data(G_OBJECT(GetGtkHandle()), kOwnerKey, this);
    readCheckCells();
}

CheckCellRenderer::~CheckCellRenderer() {
    // A cell object a tool still holds keeps the toolkit's renderer, not this.
    g_object_set_data(G_OBJECT(GetGtkHandle()), kOwnerKey, nullptr);
}

int CheckCellRenderer::stateOf(const wxVariant& value) {
    if (value.GetType() == "bool")
        return value.GetBool() ? 1 : 0;
    if (value.GetType() == "long") {
        const long state = value.GetLong();
        return state == 1 || state == 2 ? static_cast<int>(state) : 0;
    }
    return 0;
}

bool CheckCellRenderer::SetValue(const wxVariant& value) {
    const int state = stateOf(value);
    // The toggle reads its next value from "active": a mixed cell is not active, so a click sets it.
    g_object_set(G_OBJECT(GetGtkHandle()), "active", static_cast<gboolean>(state == 1), "inconsistent",
                 static_cast<gboolean>(state == 2), nullptr);
    return true;
}

bool CheckCellRenderer::IsCompatibleVariantType(const wxString& variantType) const {
    return variantType == "long" || variantType == "bool";
}

} // namespace talvor
