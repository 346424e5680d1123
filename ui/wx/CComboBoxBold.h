#pragma once

#include "ui/wx/ZemitComboBox.h"

// A combo box whose rows can be marked bold (rows keep a 17 pixel indent at the left, where the
// scalable-font mark of another platform would be; every face here is scalable). The marks travel
// with their items, so a sorted list may grow after marking. With completion on, text typed into
// the edit completes to the first item beginning with it.
namespace talvor {

class CComboBoxBold : public ZemitComboBox {
public:
    CComboBoxBold(wxWindow* parent, wxWindowID id, long style = wxCB_DROPDOWN | wxCB_SORT);

    void setBold(unsigned item, bool bold);
    bool isBold(unsigned item) const;

    void setCompletion(bool on) { completion_ = on; }
    // The first item beginning with `prefix` (without regard to case), searching from the item after
    // `after` round to it; wxNOT_FOUND when none does.
    int findPrefix(const wxString& prefix, int after) const;
    // Selects the item equal to `text` (without regard to case), else the first beginning with it;
    // false, and the selection unchanged, when none does.
    bool selectText(const wxString& text);
    // The item whose text equals `text` (without regard to case), or wxNOT_FOUND.
    int findExact(const wxString& text) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    class ItemMark;
    ItemMark& markOf(unsigned item);
    const ItemMark* findMark(unsigned item) const;
    void onText(wxCommandEvent& event);

    bool completion_ = false;
    bool completing_ = false;
    // The text as the user last left it, to tell typing from deleting.
    wxString typed_;
};

} // namespace talvor
