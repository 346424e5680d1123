#include "ui/wx/CComboBoxBold.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace talvor {

namespace {

constexpr int kTextIndent = 17;

} // namespace

class CComboBoxBold::ItemMark : public wxClientData {
public:
    bool bold = false;
};

CComboBoxBold::CComboBoxBold(wxWindow* parent, wxWindowID id, long style) : ZemitComboBox(parent, id, style) {
    Bind(wxEVT_TEXT, &CComboBoxBold::onText, this);
}

CComboBoxBold::ItemMark& CComboBoxBold::markOf(unsigned item) {
    if (HasClientObjectData())
        if (auto* mark = dynamic_cast<ItemMark*>(GetClientObject(item)))
            return *mark;
    auto* mark = new ItemMark;
    SetClientObject(item, mark);
    return *mark;
}

const CComboBoxBold::ItemMark* CComboBoxBold::findMark(unsigned item) const {
    if (!HasClientObjectData() || item >= GetCount())
        return nullptr;
    return dynamic_cast<const ItemMark*>(GetClientObject(item));
}

void CComboBoxBold::setBold(unsigned item, bool bold) {
    if (item >= GetCount())
        return;
    markOf(item).bold = bold;
    Refresh();
}

bool CComboBoxBold::isBold(unsigned item) const {
    const ItemMark* mark = findMark(item);
    return mark != nullptr && mark->bold;
}

int CComboBoxBold::findPrefix(const wxString& prefix, int after) const {
    const int count = static_cast<int>(GetCount());
    const wxString wanted = prefix.Lower();
    const int start = after < 0 || after >= count ? 0 : after + 1;
    for (int step = 0; step < count; ++step) {
        const int item = (start + step) % count;
        if (GetString(static_cast<unsigned>(item)).Lower().StartsWith(wanted))
            return item;
    }
    return wxNOT_FOUND;
}

int CComboBoxBold::findExact(const wxString& text) const {
    for (unsigned item = 0; item < GetCount(); ++item)
        if (GetString(item).IsSameAs(text, false))
            return static_cast<int>(item);
    return wxNOT_FOUND;
}

bool CComboBoxBold::selectText(const wxString& text) {
    int item = findExact(text);
    if (item == wxNOT_FOUND && !text.empty())
        item = findPrefix(text, wxNOT_FOUND);
    if (item == wxNOT_FOUND)
        return false;
    completing_ = true;
    SetSelection(item);
    completing_ = false;
    typed_ = GetValue();
    return true;
}

void CComboBoxBold::onText(wxCommandEvent& event) {
    event.Skip();
    if (completing_ || !completion_)
        return;
    const wxString text = GetValue();
    // Deleting must not complete again, or the user could never shorten the text.
    const bool deleting = text.length() <= typed_.length() && typed_.Lower().StartsWith(text.Lower());
    typed_ = text;
    if (deleting || text.empty())
        return;
    const int current = GetSelection();
    // An item picked from the list sets the text too; that is no typing.
    if (current != wxNOT_FOUND && GetString(static_cast<unsigned>(current)) == text)
        return;
    // The current item when it still fits, so that each further letter keeps it.
    const int item =
        current != wxNOT_FOUND && GetString(static_cast<unsigned>(current)).Lower().StartsWith(text.Lower())
            ? current
            : findPrefix(text, current);
    if (item == wxNOT_FOUND)
        return;
    completing_ = true;
    SetSelection(item);
    if (!IsPopupShown())
        Popup();
    completing_ = false;
    // The edit places its caret after the typed letter once this handler returns; the completed
    // rest is selected after that.
    const long typedLength = static_cast<long>(text.length());
    CallAfter([this, typedLength] {
        if (GetValue().length() >= static_cast<std::size_t>(typedLength))
            wxComboCtrl::SetSelection(typedLength, GetLastPosition());
    });
}

void CComboBoxBold::OnDrawBackground(wxDC&, const wxRect&, int, int) const {
    // OnDrawItem fills the whole row itself.
}

void CComboBoxBold::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0 || item >= static_cast<int>(GetCount()))
        return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    wxColour text =
        selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : GetForegroundColour();
    const wxColour back =
        selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : GetBackgroundColour();
    if ((flags & wxODCB_PAINTING_CONTROL) && !IsEnabled())
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour oldText = dc.GetTextForeground();
    const wxFont oldFont = dc.GetFont();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(rect);

    wxRect inner = rect;
    inner.Deflate(1);
    const ItemMark* mark = findMark(static_cast<unsigned>(item));
    inner.x += kTextIndent;
    inner.width -= kTextIndent;
    wxFont font = GetFont();
    if (mark != nullptr && mark->bold)
        font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    dc.SetTextForeground(text);
    const wxString label = GetString(static_cast<unsigned>(item));
    dc.SetClippingRegion(inner);
    dc.DrawText(label, inner.x, inner.y + (inner.height - dc.GetTextExtent(label).y) / 2);
    dc.DestroyClippingRegion();
    dc.SetTextForeground(oldText);
    dc.SetFont(oldFont);
}

} // namespace talvor
