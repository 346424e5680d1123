/*
 * Sizes a combo box's drop-down to its rows, using one row height for measuring items, limiting
 * the list and counting the rows in view.
 */
#include "ui/wx/ZemitComboBox.h"

#include "ui/ComboDropDown.h"

#include <wx/settings.h>

namespace talvor {

namespace {

int edgeSize() {
    int edge = wxSystemSettings::GetMetric(wxSYS_EDGE_Y);
    // GetMetric gives -1 for a metric the platform lacks.
    return edge > 0 ? edge : 1;
}

} // namespace

ZemitComboBox::ZemitComboBox(wxWindow* parent, wxWindowID id, long style)
    : wxOwnerDrawnComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, style) {}

int ZemitComboBox::rowHeight() const {
    return GetCharHeight() + 4;
}

wxCoord ZemitComboBox::OnMeasureItem(size_t) const {
    return rowHeight();
}

void ZemitComboBox::ShowPopup() {
    // Nothing to choose: no list at all rather than wx's smallest one of empty rows.
    if (GetCount() == 0)
        return;
    // Set before the base call, which sizes the popup within this limit.
    SetPopupMaxHeight(comboDropHeight(static_cast<int>(GetCount()), rowHeight(), edgeSize()));
    wxOwnerDrawnComboBox::ShowPopup();
}

int ZemitComboBox::visibleRows() {
    if (!IsPopupShown())
        return 0;
    wxWindow* list = GetPopupControl()->GetControl();
    // Whole rows only: 70 pixels of 20-pixel rows count as 3.
    return list->GetClientSize().y / rowHeight();
}

} // namespace talvor
