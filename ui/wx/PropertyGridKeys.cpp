#include "ui/wx/PropertyGridKeys.h"

#include "ui/wx/DocumentFocus.h"

#include <wx/propgrid/propgrid.h>

namespace talvor {

void PropertyGridKeys::watch(wxPropertyGrid& grid) {
    // Before the grid and the value's field see them (the field is the grid's child): Tab and
    // Shift+Tab go on to the next and previous stops, keeping what was typed in the field (the grid's
    // own Tab looks for a sibling it may not have, and kept the keys); Escape gives the keys back to
    // the document (in a dialog, it closes the dialog), unless it undoes a value being typed first.
    grid.Bind(wxEVT_CHAR_HOOK, [&grid](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        if (code == WXK_TAB && (event.GetModifiers() & ~wxMOD_SHIFT) == 0) {
            if (grid.IsEditorsValueModified())
                grid.CommitChangesFromEditor();
            // From the grid: its parent finds no child of its own with the keys while they are in the
            // value's field, and gave them back to the grid.
            if (wxWindow::FindFocus() != &grid)
                grid.SetFocus();
            grid.Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                            : wxNavigationKeyEvent::IsForward);
            return;
        }
        if (code == WXK_ESCAPE && !event.HasAnyModifiers() && !grid.IsEditorsValueModified() &&
            DocumentFocus::giveBack(grid))
            return;
        event.Skip();
    });
    grid.Bind(wxEVT_KEY_DOWN, [&grid](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        const bool home = code == WXK_HOME || code == WXK_NUMPAD_HOME;
        const bool end = code == WXK_END || code == WXK_NUMPAD_END;
        if ((!home && !end) || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        const wxPropertyGridIterator at = grid.GetIterator(wxPG_ITERATE_VISIBLE, home ? wxTOP : wxBOTTOM);
        wxPGProperty* row = at.AtEnd() ? nullptr : at.GetProperty();
        if (row == nullptr || row == grid.GetSelection())
            return;
        grid.SelectProperty(row);
        grid.EnsureVisible(row);
        // Selecting tells nobody: the grid's handlers, and screen readers, hear of it as of an arrow's.
        wxPropertyGridEvent told(wxEVT_PG_SELECTED, grid.GetId());
        told.SetEventObject(&grid);
        told.SetPropertyGrid(&grid);
        told.SetProperty(row);
        grid.GetEventHandler()->ProcessEvent(told);
    });
}

} // namespace talvor
