#include "editors/wx/ControlSearchView.h"

#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"

namespace talvor {

ControlSearchView::ControlSearchView(GenericEditorView& view) : view_(view), progress_(view.control()) {}

std::string ControlSearchView::path() const {
    const EditorDoc* doc = view_.editorDoc();
    return doc != nullptr ? doc->GetFilename().utf8_string() : std::string();
}

TextModel& ControlSearchView::text() {
    return view_.control().textModel();
}

bool ControlSearchView::readOnly() const {
    return view_.control().GetReadOnly();
}

int ControlSearchView::anchor() const {
    return view_.control().GetAnchor();
}

int ControlSearchView::caret() const {
    return view_.control().GetCurrentPos();
}

void ControlSearchView::setSelection(int anchor, int caret) {
    EditorControl& c = view_.control();
    c.EnsureVisibleEnforcePolicy(c.LineFromPosition(anchor));
    c.EnsureVisibleEnforcePolicy(c.LineFromPosition(caret));
    c.SetSelection(anchor, caret);
    c.EnsureCaretVisible();
}

std::vector<int> ControlSearchView::markedLineStarts(int from, int to) const {
    EditorControl& c = view_.control();
    const int mask = ~(1 << GenericEditorView::kCurrentLineMarker);
    const int last = c.LineFromPosition(to);
    std::vector<int> starts;
    for (int line = c.MarkerNext(c.LineFromPosition(from) + 1, mask); line >= 0 && line <= last;
         line = c.MarkerNext(line + 1, mask))
        starts.push_back(c.PositionFromLine(line));
    return starts;
}

void ControlSearchView::clearSearchMarks() {
    EditorControl& c = view_.control();
    c.SetIndicatorCurrent(GenericEditorView::kOccurrenceIndicator);
    c.IndicatorClearRange(0, c.GetLength());
}

void ControlSearchView::addSearchMark(int start, int end) {
    EditorControl& c = view_.control();
    c.SetIndicatorCurrent(GenericEditorView::kOccurrenceIndicator);
    c.IndicatorFillRange(start, end - start);
}

bool ControlSearchView::javaAware() const {
    return view_.javaAware();
}

std::optional<std::pair<int, int>> ControlSearchView::methodRangeAtCaret() {
    return view_.methodRangeAtCaret();
}

void ControlSearchView::focus() {
    view_.control().SetFocus();
}

} // namespace talvor
