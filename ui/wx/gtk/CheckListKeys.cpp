/*
 * Puts a check list's keyboard cursor on its second tree column while keeping the row it was on.
 */
#include "ui/wx/CheckListKeys.h"

#include <wx/checklst.h>

#include <gtk/gtk.h>

namespace talvor {

void CheckListKeys::restOnNames(wxCheckListBox& list) {
    GtkTreeView* view = list.m_treeview;
    GtkTreeViewColumn* names = view != nullptr ? gtk_tree_view_get_column(view, 1) : nullptr;
    if (names == nullptr || list.IsEmpty())
        return;
    GtkTreePath* row = nullptr;
    gtk_tree_view_get_cursor(view, &row, nullptr);
    // A null path means no cursor yet; the list isn't empty, so a first row exists.
    if (row == nullptr)
        row = gtk_tree_path_new_first();
    gtk_tree_view_set_cursor(view, row, names, FALSE);
    gtk_tree_path_free(row);
}

} // namespace talvor
