#include "editors/wx/JavaFoldingController.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editors/language/FoldByKind.h"
#include "editors/language/FoldPlaceholderHit.h"
#include "editors/language/ImportEditPlan.h"
#include "editors/language/ImportRegionScanner.h"

#include <algorithm>

namespace talvor {

JavaFoldingController::JavaFoldingController(EditorControl& control) : control_(control) {
    // The control builds its tables of shown lines at the first fold and the first hidden line, in
    // time with the lines (about 25 ms for 100,000): with the opening of the text, not in the idle
    // call of the first collapse.
    if (control_.GetLineCount() > 1 && control_.GetFoldExpanded(0) && control_.GetLineVisible(1)) {
        control_.SetFoldExpanded(0, false);
        control_.SetFoldExpanded(0, true);
        control_.HideLines(1, 1);
        control_.ShowLines(1, 1);
    }
}

bool JavaFoldingController::idle(std::uint64_t nowMs, std::uint64_t lastModifyMs, int foldOnOpenMask) {
    if (colouringPending_) {
        const int lines = control_.GetLineCount();
        const int line = control_.LineFromPosition(control_.GetEndStyled());
        const int next = line + kSliceLines;
        const int start = control_.PositionFromLine(line);
        if (next < lines) {
            control_.Colourise(start, control_.PositionFromLine(next));
            colouredLines_ = next;
        } else {
            control_.Colourise(start, -1);
            colouredLines_ = lines;
            colouringPending_ = false;
            startCollapse(foldOnOpenMask);
        }
        scanImportRegion();
    } else if (collapsePending_) {
        stepCollapse();
    }
    for (const FoldChangeMemory::Action& action : memory_.takeDue(nowMs, lastModifyMs, control_.textModel()))
        apply(action);
    return colouringPending_ || collapsePending_;
}

int JavaFoldingController::topLine() {
    return control_.DocLineFromVisible(control_.GetFirstVisibleLine());
}

void JavaFoldingController::startCollapse(int mask) {
    const std::vector<int> headers = FoldByKind::headersToToggle(control_.textModel(), control_.foldData(),
                                                                 control_.foldState(), true, mask, true);
    collapseMask_ = mask;
    collapsePending_ = true;
    textChangedWhileCollapsing_ = false;
    if (static_cast<int>(headers.size()) <= kCollapsesPerCall) {
        finishCollapse();
        return;
    }
    // A block that reaches the screen or holds the selection waits for the last call.
    collapseTop_ = topLine();
    collapseRows_ = control_.LinesOnScreen();
    const int bottom = control_.DocLineFromVisible(control_.GetFirstVisibleLine() + collapseRows_);
    const int caretLine = control_.LineFromPosition(control_.GetCurrentPos());
    const int anchorLine = control_.LineFromPosition(control_.GetAnchor());
    offscreenHeaders_.clear();
    for (const int header : headers) {
        const int last = std::max(header, control_.GetLastChild(header, -1));
        const bool onScreen = header <= bottom && last >= collapseTop_;
        const bool holdsSelection =
            (caretLine >= header && caretLine <= last) || (anchorLine >= header && anchorLine <= last);
        if (!onScreen && !holdsSelection)
            offscreenHeaders_.push_back(header);
    }
}

void JavaFoldingController::stepCollapse() {
    // Scrolled, enlarged or edited meanwhile: the rest at once, as the user sees more than was planned
    // (a scroll bar that comes takes a row, which shows less).
    if (textChangedWhileCollapsing_ || topLine() != collapseTop_ ||
        control_.LinesOnScreen() > collapseRows_ || offscreenHeaders_.empty()) {
        finishCollapse();
        return;
    }
    // The control's first fold of a document sets up its line tables: that one alone in its call.
    const std::size_t count =
        collapsedOne_ ? std::min<std::size_t>(kCollapsesPerCall, offscreenHeaders_.size()) : 1;
    collapsedOne_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        control_.collapse(offscreenHeaders_.back());
        offscreenHeaders_.pop_back();
    }
    // Blocks collapsed above the screen would move its rows up.
    if (topLine() != collapseTop_)
        control_.SetFirstVisibleLine(control_.VisibleFromDocLine(collapseTop_));
    // The collapse's own level changes are no edit.
    memory_.clear();
}

void JavaFoldingController::finishCollapse() {
    collapsePending_ = false;
    offscreenHeaders_.clear();
    foldBlocksByKind(true, collapseMask_, true);
}

void JavaFoldingController::apply(const FoldChangeMemory::Action& action) {
    if (action.line >= control_.GetLineCount())
        return;
    if (action.kind == FoldChangeMemory::Action::ShowBlock) {
        // What the vanished header hid shows again, except what a collapsed block inside it still
        // hides: shown, that block's box would stand over lines in plain view.
        control_.SetFoldExpanded(action.line, true);
        const FoldCaretRules rules = control_.foldRules();
        const int last = std::min(action.lastChild, control_.GetLineCount() - 1);
        for (int line = action.line; line <= last; ++line)
            if (!control_.GetLineVisible(line) && rules.visible(line))
                control_.ShowLines(line, line);
        return;
    }
    if (control_.GetLineVisible(action.line))
        return;
    const int parent = control_.GetFoldParent(action.line);
    if (parent < 0 || control_.GetFoldExpanded(parent))
        return;
    const int caret = control_.GetCurrentPos();
    const int anchor = control_.GetAnchor();
    control_.expand(parent);
    control_.GotoPos(caret);
    control_.SetAnchor(anchor);
}

void JavaFoldingController::modified(const wxStyledTextEvent& event, std::uint64_t nowMs) {
    const int type = event.GetModificationType();
    if ((type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0) {
        textChangedWhileCollapsing_ = true;
        memory_.linesMoved(control_.LineFromPosition(event.GetPosition()), event.GetLinesAdded());
    }
    if ((type & wxSTC_MOD_CHANGEFOLD) != 0) {
        memory_.record(control_.textModel(), event.GetLine(), event.GetFoldLevelNow() & 0xFFFF,
                       event.GetFoldLevelPrev() & 0xFFFF, nowMs);
    }
    if ((type & wxSTC_MOD_DELETETEXT) != 0 && event.GetLength() > 2 && !organizing_ &&
        region_.contains(event.GetPosition()))
        scanImportRegion();
}

bool JavaFoldingController::doubleClick(int position) {
    const auto block = FoldPlaceholderHit::foldedBlockAt(control_.textModel(), control_.foldData(),
                                                         control_.foldState(), position);
    if (!block)
        return false;
    control_.expand(block->header);
    control_.GotoPos(block->start);
    return true;
}

bool JavaFoldingController::previewAt(int position, std::string& text, int& tipPosition) {
    const auto preview = FoldPlaceholderHit::javaPreviewAt(control_.textModel(), control_.foldData(),
                                                           control_.foldState(), position, tipPosition);
    if (!preview)
        return false;
    text = *preview;
    return true;
}

void JavaFoldingController::foldBlocksByKind(bool collapse, int mask, bool recursive) {
    // A fold command while the collapse on open is under way acts on the finished collapse.
    if (collapsePending_)
        finishCollapse();
    // Read before the blocks close: a collapse around the caret moves it to the block's header.
    const int caret = control_.GetCurrentPos();
    const int anchor = control_.GetAnchor();
    for (const int header : FoldByKind::headersToToggle(control_.textModel(), control_.foldData(),
                                                        control_.foldState(), collapse, mask, recursive)) {
        if (collapse)
            control_.collapse(header);
        else
            control_.expand(header);
    }
    if (recursive) {
        memory_.clear();
        if (caret != 0) {
            // The caret (a reopened workspace's, go to definition's name) stays where it was: the
            // blocks that would hide its line open again.
            control_.EnsureVisible(control_.LineFromPosition(caret));
            control_.GotoPos(caret);
            control_.SetAnchor(anchor);
        }
    }
}

void JavaFoldingController::scanImportRegion() {
    if (control_.GetLength() == 0) {
        region_ = ImportRegion{};
        return;
    }
    const int before = ImportRegionScanner::styleNeededBefore(control_.textModel(), region_);
    if (before > 0 && control_.GetEndStyled() < before)
        control_.Colourise(control_.GetEndStyled(), before);
    region_ = ImportRegionScanner::scan(control_.textModel());
    if (region_.hasImports() && control_.GetEndStyled() < region_.end)
        control_.Colourise(control_.GetEndStyled(), region_.end);
}

std::vector<std::string> JavaFoldingController::organizeImports(const std::string& imports, int flags,
                                                                const std::vector<std::string>& kept,
                                                                const ImportEditPlan::Names& names) {
    organizing_ = true;
    control_.Colourise(0, -1);
    scanImportRegion();
    const char* lineEnd = control_.GetEOLMode() == wxSTC_EOL_CRLF ? "\r\n"
                          : control_.GetEOLMode() == wxSTC_EOL_CR ? "\r"
                                                                  : "\n";
    const ImportEditPlan plan =
        ImportEditPlan::make(control_.textModel(), region_, imports, flags, kept, lineEnd, names);
    plan.apply(control_.textModel());
    control_.Colourise(0, -1);
    scanImportRegion();
    organizing_ = false;
    return plan.report();
}

} // namespace talvor
