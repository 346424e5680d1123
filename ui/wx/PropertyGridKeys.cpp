#include "ui/wx/PropertyGridKeys.h"

#include <wx/propgrid/propgrid.h>

namespace talvor {

void PropertyGridKeys::watch(wxPropertyGrid& grid) {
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
