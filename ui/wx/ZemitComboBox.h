#pragma once

#include <wx/odcombo.h>

// A combo box whose drop-down shows at most 10 rows (a longer list scrolls).
namespace talvor {

class ZemitComboBox : public wxOwnerDrawnComboBox {
public:
    ZemitComboBox(wxWindow* parent, wxWindowID id, long style = wxCB_READONLY);

    void ShowPopup() override;
    // The height of one row of the drop-down.
    int rowHeight() const;
    // The rows the open drop-down shows (0 when it is closed).
    int visibleRows();

protected:
    wxCoord OnMeasureItem(size_t item) const override;
};

} // namespace talvor
