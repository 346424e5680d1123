#include "editing/wx/EditorFolding.h"

#include "editing/FoldData.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"

#include <algorithm>

namespace talvor {

int EditorFolding::lastLineOf(int header) {
    return std::max(header, control_.GetLastChild(header, -1));
}

void EditorFolding::collapse(int header) {
    if (header < 0 || header >= control_.GetLineCount())
        return;
    control_.refreshBlockFolds(header);
    if ((control_.GetFoldLevel(header) & wxSTC_FOLDLEVELHEADERFLAG) == 0 || !control_.GetFoldExpanded(header))
        return;
    // The stock collapse hides what its own search takes for the block, blank lines that end the
    // text among them; those stay shown, as the block ends before them.
    const int hiddenByStock = lastLineOf(header);
    const int last = std::max(header, FoldData::lastChild(control_.textModel(), header));
    const int depth = (control_.GetFoldLevel(header) & wxSTC_FOLDLEVELNUMBERMASK) - wxSTC_FOLDLEVELBASE;
    // The stock fold text stays hidden: the control draws the box and the tail itself.
    control_.ToggleFoldShowText(
        header, wxString::FromUTF8(control_.foldPlaceholderText(control_.foldData().foldKind(header))));
    if (hiddenByStock > last)
        control_.ShowLines(last + 1, hiddenByStock);
    control_.foldData().markFoldEnd(last, depth, false);
    // The stock collapse leaves the caret where it was, possibly on a hidden line.
    const auto [anchor, caret] =
        control_.foldRules().selectionAfterCollapse(header, control_.GetAnchor(), control_.GetCurrentPos());
    if (anchor != control_.GetAnchor() || caret != control_.GetCurrentPos())
        control_.SetSelection(anchor, caret);
}

void EditorFolding::expand(int header) {
    if (header < 0 || header >= control_.GetLineCount() || control_.GetFoldExpanded(header))
        return;
    const int depth = (control_.GetFoldLevel(header) & wxSTC_FOLDLEVELNUMBERMASK) - wxSTC_FOLDLEVELBASE;
    // Stored levels only: an expansion may run inside the control's change notices, where nothing
    // may be styled.
    control_.foldData().markFoldEnd(FoldData::lastChild(control_.textModel(), header), depth, true);
    control_.FoldLine(header, wxSTC_FOLDACTION_EXPAND);
}

void EditorFolding::toggle(int line) {
    if (line < 0 || line >= control_.GetLineCount())
        return;
    const int header =
        (control_.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 ? line : control_.GetFoldParent(line);
    if (header < 0)
        return;
    if (control_.GetFoldExpanded(header))
        collapse(header);
    else
        expand(header);
}

void EditorFolding::showHidden(int firstLine, int lastLine) {
    // With no line hidden there is nothing to show, however many lines the change spans.
    if (control_.GetAllLinesVisible())
        return;
    for (const int header : control_.foldRules().collapsedHeadersHiding(firstLine, lastLine))
        if (!control_.GetFoldExpanded(header))
            expand(header);
}

void EditorFolding::onModified(wxStyledTextEvent& event) {
    event.Skip();
    const int type = event.GetModificationType();
    if ((type & wxSTC_MOD_CONTAINER) != 0 && (type & wxSTC_PERFORMED_UNDO) != 0)
        recollapseAfterUndo(event.GetToken());
    if ((type & wxSTC_MOD_BEFOREDELETE) != 0)
        showForDeletion(event.GetPosition(), event.GetLength());
    else if ((type & wxSTC_MOD_BEFOREINSERT) != 0)
        showForInsertion(event.GetPosition());
    else
        takePendingShown();
    // A change on a hidden line is drawn on its collapsed header's row, which the stock control does
    // not repaint for it; one on the header moves the box and the tail, which the stock control
    // repaints only in part.
    if (control_.foldPlaceholders() && (type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0) {
        const int line = control_.LineFromPosition(event.GetPosition());
        if (!control_.GetLineVisible(line) || control_.collapsedNow(line))
            control_.Refresh(false);
    }
    bool check = false;
    if ((type & wxSTC_MOD_CHANGEFOLD) != 0) {
        const bool wasHeader = (event.GetFoldLevelPrev() & wxSTC_FOLDLEVELHEADERFLAG) != 0;
        const bool isHeader = (event.GetFoldLevelNow() & wxSTC_FOLDLEVELHEADERFLAG) != 0;
        if (rewriting_) {
            rewriteLevelsTo_ = std::max(rewriteLevelsTo_, event.GetLine());
            rewriteHeadersChanged_ = rewriteHeadersChanged_ || wasHeader != isHeader;
        } else if (wasHeader != isHeader && !control_.GetFoldExpanded(event.GetLine())) {
            // A header that comes or goes starts expanded: a new one must not show as collapsed over
            // shown lines, a lost one must not keep hiding its lines.
            control_.SetFoldExpanded(event.GetLine(), true);
            check = wasHeader;
        }
    }
    if ((type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0 && event.GetLinesAdded() != 0) {
        check = !rewriting_;
        if (rewriting_) {
            rewriteLinesAdded_ += event.GetLinesAdded();
            rewriteLinesChanged_ = true;
        }
    }
    if (check)
        showOrphanedLines();
}

void EditorFolding::showOrphanedLines() {
    // The stock automatic folding is off, so nothing else shows the lines of a collapsed header
    // that stopped being one (its "{" commented out, its line deleted, undone or replaced): without
    // a fold box they could never be opened again.
    if (control_.GetAllLinesVisible())
        return;
    if (control_.styling_) {
        // A styling pass changes the levels of many lines: one check after it, not one per line.
        orphanCheckPending_ = true;
        return;
    }
    orphanCheckPending_ = false;
    const std::vector<bool> shown = control_.foldRules().visibleLines();
    const int count = std::min(control_.GetLineCount(), static_cast<int>(shown.size()));
    for (int line = 0; line < count; ++line) {
        if (shown[static_cast<std::size_t>(line)] && !control_.GetLineVisible(line))
            control_.ShowLines(line, line);
    }
}

void EditorFolding::onMarginClick(wxStyledTextEvent& event) {
    event.Skip();
    // A plain (or Shift) click beside a fold header toggles its block; Ctrl+click is the view's,
    // which toggles every block inside it too. Beside any other line the click folds nothing.
    const int line = control_.LineFromPosition(event.GetPosition());
    if ((control_.GetMarginMask(event.GetMargin()) & wxSTC_MASK_FOLDERS) != 0 &&
        (event.GetModifiers() & wxSTC_KEYMOD_CTRL) == 0 &&
        (control_.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0)
        toggle(line);
}

void EditorFolding::onNeedShown(wxStyledTextEvent& event) {
    // An edit, an undo or a replace reached hidden text: it is shown before anyone works on it. The
    // stock control widens a deletion's range to the whole block of a header line it touches, so the
    // range is only kept here; the edit's own notice that follows at once decides.
    event.Skip();
    takePendingShown();
    pendingShown_ = {event.GetPosition(), event.GetLength()};
}

void EditorFolding::takePendingShown() {
    if (pendingShown_.first < 0)
        return;
    const auto [position, length] = pendingShown_;
    pendingShown_ = {-1, 0};
    showHidden(control_.LineFromPosition(position), control_.LineFromPosition(position + length));
}

void EditorFolding::showForInsertion(int position) {
    pendingShown_ = {-1, 0};
    // Text that goes before a box or into a tail shows where it went; into hidden text, the block
    // opens first.
    for (int header = control_.foldRules().expandBeforeInsert(position); header >= 0;
         header = control_.foldRules().expandBeforeInsert(position)) {
        expand(header);
        if (!control_.GetFoldExpanded(header))
            break;
    }
}

void EditorFolding::showForDeletion(int position, int length) {
    pendingShown_ = {-1, 0};
    // A deletion that takes hidden text, or the closing tag that ends a collapsed block, opens the
    // block first; one within what is drawn shows where it went.
    for (int header = control_.foldRules().expandBeforeDelete(position, length); header >= 0;
         header = control_.foldRules().expandBeforeDelete(position, length)) {
        expand(header);
        if (!control_.GetFoldExpanded(header))
            break;
    }
}

void EditorFolding::showForRewrite(int position, int length) {
    showForDeletion(position, length);
    showForInsertion(position + length);
    rewriting_ = true;
}

void EditorFolding::rewriteEnded() {
    if (!rewriting_)
        return;
    if (rewriteHeadersChanged_) {
        // The lines the half-made text was styled to (further by the lines the steps added after
        // them) are styled again from the whole text, their changes still held back.
        const int count = control_.GetLineCount();
        const int last = rewriteLevelsTo_ + std::max(rewriteLinesAdded_, 0) + 1;
        control_.styleTo(last + 1 < count ? control_.PositionFromLine(last + 1) : -1);
        // Then what the whole text says: a collapsed header that is no header any more, or that
        // shows the line after it, is expanded.
        for (int line = 0; line < count; ++line) {
            if (control_.GetFoldExpanded(line))
                continue;
            if ((control_.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) == 0 ||
                (line + 1 < count && control_.GetLineVisible(line + 1)))
                control_.SetFoldExpanded(line, true);
        }
    }
    const bool check = rewriteHeadersChanged_ || rewriteLinesChanged_;
    rewriting_ = false;
    rewriteLevelsTo_ = -1;
    rewriteLinesAdded_ = 0;
    rewriteHeadersChanged_ = false;
    rewriteLinesChanged_ = false;
    if (check)
        showOrphanedLines();
}

void EditorFolding::deleteCollapsedBlock(int first, int after) {
    const int header = control_.LineFromPosition(first);
    const int last = std::max(header, FoldData::lastChild(control_.textModel(), header));
    DeletedBlock block{header, {}};
    for (int line = header; line <= last; ++line)
        if ((control_.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !control_.GetFoldExpanded(line))
            block.collapsed.push_back(line);
    const int token = ++lastBlockToken_;
    deletedBlocks_[token] = std::move(block);
    // As the stock Delete key does: a tip (the block's own preview among them) goes with the key.
    if (control_.CallTipActive())
        control_.CallTipCancel();
    // The container step comes first: an undo reaches it after the text is back.
    control_.BeginUndoAction();
    control_.AddUndoAction(token, 0);
    control_.DeleteRange(first, after - first);
    control_.EndUndoAction();
    EditorControlEvent deleted(EVT_EDITOR_BLOCK_DELETED, control_.GetId());
    deleted.SetEventObject(&control_);
    deleted.setLine(header);
    deleted.setLines(last - header + 1);
    control_.ProcessWindowEvent(deleted);
}

void EditorFolding::recollapseAfterUndo(int token) {
    const auto it = deletedBlocks_.find(token);
    if (it == deletedBlocks_.end())
        return;
    const DeletedBlock block = it->second;
    // Inside the undo's notice nothing may be styled: the blocks fold once the undo is done.
    control_.CallAfter([this, block] {
        if (control_.IsBeingDeleted())
            return;
        // Inner blocks first, the outer one last, as the folds were before the deletion.
        for (auto line = block.collapsed.rbegin(); line != block.collapsed.rend(); ++line)
            if (*line < control_.GetLineCount())
                collapse(*line);
        // The caret where the Delete was pressed.
        if (control_.collapsedNow(block.header) && control_.foldData().foldStart(block.header) >= 0) {
            control_.SetEmptySelection(control_.foldData().foldStart(block.header));
            control_.EnsureCaretVisible();
        }
        // Whoever opens blocks that edits reach must not take these for such.
        EditorControlEvent restored(EVT_EDITOR_FOLDS_RESTORED, control_.GetId());
        restored.SetEventObject(&control_);
        restored.setLine(block.header);
        control_.ProcessWindowEvent(restored);
    });
}

} // namespace talvor
