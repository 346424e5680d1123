/*
 * Lets the search work on an editor's control through the SearchView interface. Most calls pass
 * straight to the control; markedLineStarts and collapsedSpans work out which line starts and
 * folded blocks a rewrite between two positions has to respect. Positions are the control's own
 * byte positions, and the view must outlive this object.
 */
#include "editors/wx/ControlSearchView.h"

#include "editing/FoldCaretRules.h"
#include "editing/wx/EditorControl.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"

#include <algorithm>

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
    // Both ends are unfolded before the selection is set, and the caret's line comes last so that
    // the view ends up there.
    c.EnsureVisibleEnforcePolicy(c.LineFromPosition(anchor));
    c.EnsureVisibleEnforcePolicy(c.LineFromPosition(caret));
    c.SetSelection(anchor, caret);
    c.EnsureCaretVisible();
}

std::vector<int> ControlSearchView::markedLineStarts(int from, int to) const {
    EditorControl& c = view_.control();
    // Every marker bit but that of the current line, which would otherwise make the caret's line
    // count as marked.
    const int mask = ~(1 << GenericEditorView::kCurrentLineMarker);
    const int first = c.LineFromPosition(from) + 1;
    const int last = c.LineFromPosition(to);
    std::vector<int> starts;
    for (int line = c.MarkerNext(first, mask); line >= 0 && line <= last; line = c.MarkerNext(line + 1, mask))
        starts.push_back(c.PositionFromLine(line));
    // A collapsed header taken out and put back would come back expanded.
    if (!c.GetAllLinesVisible()) {
        for (int line = first; line <= last; ++line)
            if ((c.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !c.GetFoldExpanded(line))
                starts.push_back(c.PositionFromLine(line));
        // A collapsed header that also has a marker was added by both loops; sorting brings the
        // two together so that one can go.
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    }
    return starts;
}

std::vector<std::pair<int, int>> ControlSearchView::collapsedSpans(int from, int to) const {
    EditorControl& c = view_.control();
    std::vector<std::pair<int, int>> spans;
    if (c.GetAllLinesVisible())
        return spans;
    const FoldCaretRules rules = c.foldRules();
    int line = c.LineFromPosition(from);
    // When the range begins inside a collapsed block, the walk starts at the header that hides it,
    // or that block would be missed.
    if (const int outer = rules.hidingHeader(line); outer >= 0)
        line = outer;
    const int last = c.LineFromPosition(to);
    while (line <= last) {
        if ((c.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !c.GetFoldExpanded(line)) {
            // Going on after the last child skips the blocks nested inside, so only the outermost
            // is given. The maximum keeps the walk moving forward even for a header without
            // children.
            const int lastChild = std::max(line, c.GetLastChild(line, -1));
            if (const std::optional<FoldCaretRules::Block> block = rules.collapsedBlock(line))
                spans.emplace_back(block->foldStart, block->after);
            else // a block without fold data hides its lines
                spans.emplace_back(c.GetLineEndPosition(line), c.PositionFromLine(lastChild + 1));
            line = lastChild + 1;
            continue;
        }
        ++line;
    }
    return spans;
}

void ControlSearchView::showForRewrite(int from, int to) {
    // The control takes a length where the search gives an end: 10 to 25 becomes 10 and 15.
    view_.control().showForRewrite(from, to - from);
}

void ControlSearchView::rewriteEnded() {
    view_.control().rewriteEnded();
}

void ControlSearchView::clearSearchMarks() {
    EditorControl& c = view_.control();
    // Clearing and filling act on the control's current indicator, which other code may have
    // switched, so it is chosen anew each time.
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
