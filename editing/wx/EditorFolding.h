#pragma once

#include <map>
#include <utility>
#include <vector>

class wxStyledTextEvent;

// The editing control's folding, the one path for margin clicks, commands and views (the stock
// automatic folding is off): a collapse boxes the placeholder and the block's tail after the header
// and moves the selection out of the hidden text; hidden text that an edit, an undo or a replace
// reaches is shown first; lines no collapsed header hides any more are shown; Delete on a collapsed
// header takes the block as one undo step that collapses it again when undone.
namespace talvor {

class EditorControl;

class EditorFolding {
public:
    explicit EditorFolding(EditorControl& control) : control_(control) {}

    void collapse(int header);
    void expand(int header);
    // Toggles the line's block: the line's own when it is a header, else its fold parent's.
    void toggle(int line);
    // Before [position, position + length) is rewritten in steps (the new text put in behind it, then
    // it taken out): the blocks that either step reaches open now, while the text is whole. Opened
    // inside a step, a block is styled as the half-made text reads, and the levels of every line
    // after it stay wrong until the next styling pass.
    // The steps leave the text half made in between, and the stock control styles that text for its
    // own search of what to show: a header that seems to come or go there is no change of the folds.
    // Such changes wait for rewriteEnded, which styles again what they reached and settles them.
    void showForRewrite(int position, int length);
    void rewriteEnded();
    // Deletes the collapsed block [first, after) as one undo step that collapses it again when
    // undone, and tells the view.
    void deleteCollapsedBlock(int first, int after);
    // A styling pass ended: the check for lines left hidden that it put off runs now.
    void stylingEnded() {
        if (orphanCheckPending_)
            showOrphanedLines();
    }

    // The control's notices.
    void onModified(wxStyledTextEvent& event);
    void onMarginClick(wxStyledTextEvent& event);
    void onNeedShown(wxStyledTextEvent& event);

private:
    int lastLineOf(int header);
    void showHidden(int firstLine, int lastLine);
    // Shows the hidden lines of the range the last need-shown notice gave, once.
    void takePendingShown();
    // Before an insertion: the block it would go into unseen is expanded.
    void showForInsertion(int position);
    // Before a deletion: the hidden lines it reaches are shown (its own range, not the stock one).
    void showForDeletion(int position, int length);
    // Shows every hidden line that no collapsed header hides any more.
    void showOrphanedLines();
    // The undo of a block's deletion: its blocks collapse again once the undo is done.
    void recollapseAfterUndo(int token);

    EditorControl& control_;
    std::pair<int, int> pendingShown_{-1, 0}; // position, length of a need-shown notice not yet taken
    bool orphanCheckPending_ = false;         // a styling pass lost a collapsed header
    // Inside a rewrite's steps: the last line whose level changed, the lines the steps added (fewer
    // than none when they took some), whether a header came or went, whether lines came or went.
    bool rewriting_ = false;
    int rewriteLevelsTo_ = -1;
    int rewriteLinesAdded_ = 0;
    bool rewriteHeadersChanged_ = false;
    bool rewriteLinesChanged_ = false;
    // Collapsed blocks deleted by one Delete, by their undo token: the header and the lines (from
    // it) that were collapsed.
    struct DeletedBlock {
        int header = -1;
        std::vector<int> collapsed;
    };
    std::map<int, DeletedBlock> deletedBlocks_;
    int lastBlockToken_ = 0;
};

} // namespace talvor
