#include "project/wx/SearchResultsView.h"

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
