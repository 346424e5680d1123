#include "ui/wx/CComboBoxBold.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace talvor {

namespace {

constexpr int kTextIndent = 17;

} // namespace

class CComboBoxBold::ItemMark : public wxClientData {
public:
    bool bold = false;
};

CComboBoxBold::CComboBoxBold(wxWindow* parent, wxWindowID id, long style) : ZemitComboBox(parent, id, style) {
    if (wxTextCtrl* edit = GetTextCtrl())
        edit->Bind(wxEVT_CHAR, &CComboBoxBold::onChar, this);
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

void CComboBoxBold::onChar(wxKeyEvent& event) {
    const int code = event.GetUnicodeKey();
    wxTextCtrl* edit = GetTextCtrl();
    if (!completion_ || edit == nullptr || code == WXK_NONE || code < 0x20 || code == WXK_DELETE ||
        event.HasModifiers()) {
        event.Skip();
        return;
    }
    long from = 0;
    long to = 0;
    edit->GetSelection(&from, &to);
    const long low = std::min(from, to);
    const long high = std::max(from, to);
    const wxString text = GetValue();
    const auto typedLength = static_cast<long>(typed_.length());
    // What the user has typed so far: after a completion of ours, what they typed then (the
    // toolkit may not have shown the completed rest selected yet, or have dropped the selection);
    // else the text before the selection, when it reaches the end.
    wxString before;
    if (!shown_.empty() && text == shown_ && low == typedLength &&
        (high == low || high == static_cast<long>(text.length())))
        before = shown_.Left(typed_.length()); // as shown: the item's case for the typed part
    else if (high >= static_cast<long>(text.length()))
        before = text.Left(static_cast<std::size_t>(low));
    else {
        event.Skip();
        return;
    }
    const wxString typed = before + wxUniChar(code);
    // The whole key is handled here, in key order: none waits for a completion of the one before.
    const int item = findPrefix(typed, wxNOT_FOUND);
    if (item != wxNOT_FOUND) {
        SetSelection(item);
        shown_ = GetValue();
        typed_ = typed;
        selectCompletedRest();
    } else {
        if (GetSelection() != wxNOT_FOUND)
            SetSelection(wxNOT_FOUND);
        ChangeValue(typed);
        SetInsertionPointEnd();
        shown_.clear();
        typed_.clear();
    }
    // The text changed as typing changes it: tell the owner.
    wxCommandEvent changed(wxEVT_TEXT, GetId());
    changed.SetEventObject(this);
    changed.SetString(GetValue());
    ProcessWindowEvent(changed);
}

void CComboBoxBold::selectCompletedRest() {
    const auto length = static_cast<long>(typed_.length());
    wxComboCtrl::SetSelection(length, GetLastPosition());
    // The toolkit may drop a selection made while it handles a key; it is made again once the key
    // is done, unless the text has changed meanwhile.
    CallAfter([this, shown = shown_, length] {
        if (GetValue() == shown && static_cast<long>(typed_.length()) == length)
            wxComboCtrl::SetSelection(length, GetLastPosition());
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
