#include "ui/wx/CheckCellRenderer.h"

#include <gtk/gtk.h>

namespace talvor {

namespace {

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
