#pragma once

#include "ui/wx/ZemitComboBox.h"

// A combo box whose rows can be marked bold (rows keep a 17 pixel indent at the left, where the
// scalable-font mark of another platform would be; every face here is scalable). The marks travel
// with their items, so a sorted list may grow after marking. With completion on, text typed at the
// end of the edit completes to the first item beginning with all of it (any case), the completed
// rest selected so the next key replaces it; a text no item begins with stays as typed. Each key is
// taken whole, in order, so fast typing loses none.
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
    // The item whose text equals `text` (without regard to case), or wxNOT_FOUND.
    int findExact(const wxString& text) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;

private:
    class ItemMark;
    ItemMark& markOf(unsigned item);
    const ItemMark* findMark(unsigned item) const;
    void onChar(wxKeyEvent& event);
    void selectCompletedRest();

    bool completion_ = false;
    // The text of the last completion and what the user had typed of it; empty when the text is
    // not a completion of ours.
    wxString shown_;
    wxString typed_;
};

} // namespace talvor
