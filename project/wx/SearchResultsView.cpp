#include "project/wx/SearchResultsView.h"

#include "platform/wx/AccessibleName.h"
#include "platform/wx/ContextMenuKey.h"
#include "project/wx/OutputContextMenu.h"

namespace talvor {

SearchResultsView::SearchResultsView(wxWindow* parent, wxWindowID id)
    : EditorControl(parent, id), model_([this](std::string_view text) { appendText(text); },
                                        [this] {
                                            SetReadOnly(false);
                                            ClearAll();
                                            SetReadOnly(true);
                                        }) {
    SetReadOnly(true);
    SetUndoCollection(false);
    SetMarginWidth(1, 0);
    // The band: the line's background darkened by a grey of alpha 0x64 (0x2F premultiplied).
    MarkerDefine(kBandMarker, wxSTC_MARK_BACKGROUND, wxColour(0x78, 0x78, 0x78), wxColour(0x78, 0x78, 0x78));
    MarkerSetAlpha(kBandMarker, 0x64);
    Bind(wxEVT_LEFT_DCLICK, &SearchResultsView::onDoubleClick, this);
    UsePopUp(wxSTC_POPUP_NEVER);
    Bind(wxEVT_CONTEXT_MENU, &SearchResultsView::onContextMenu, this);
    ContextMenuKey::watch(*this);
    // Read-only, so no trap: Tab and Shift+Tab go on to the next and previous stops.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown()) {
            event.Skip();
            return;
        }
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    });
    // Read by what it holds: it belongs to no document, whose name a text is read by otherwise.
    AccessibleName::set(*this, "Search results");
}

void SearchResultsView::onContextMenu(wxContextMenuEvent& event) {
    // Read-only: nothing to cut, paste or delete.
    OutputContextMenu::Target target;
    target.enabled = [this](OutputContextMenu::Command command) {
        return command == OutputContextMenu::kClear || command == OutputContextMenu::kSelectAll ||
               (command == OutputContextMenu::kCopy && GetSelectionStart() != GetSelectionEnd());
    };
    target.run = [this](OutputContextMenu::Command command) {
        if (command == OutputContextMenu::kClear)
            clearOutput();
        else if (command == OutputContextMenu::kCopy)
            Copy();
        else if (command == OutputContextMenu::kSelectAll)
            SelectAll();
    };
    // From the keyboard (no position): below the caret's line, not wherever the pointer rests.
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        const int caret = GetCurrentPos();
        at = ClientToScreen(PointFromPosition(caret) + wxPoint(0, TextHeight(LineFromPosition(caret))));
    }
    OutputContextMenu::show(*this, at, target);
}

void SearchResultsView::appendText(std::string_view text) {
    SetReadOnly(false);
    AppendTextRaw(text.data(), static_cast<int>(text.size()));
    SetReadOnly(true);
    showBand();
}

void SearchResultsView::clearOutput() {
    model_.clear();
    showBand();
}

bool SearchResultsView::openLineAt(int line) {
    if (!model_.openLineAt(line, opener_))
        return false;
    showBand();
    return true;
}

void SearchResultsView::showBand() {
    MarkerDeleteAll(kBandMarker);
    const int line = model_.highlightedLine();
    if (line >= 0 && line < GetLineCount())
        MarkerAdd(line, kBandMarker);
}

void SearchResultsView::onDoubleClick(wxMouseEvent& event) {
    // Not passed on: a double click opens the result instead of selecting a word.
    const int position = PositionFromPoint(event.GetPosition());
    openLineAt(LineFromPosition(position));
}

} // namespace talvor
