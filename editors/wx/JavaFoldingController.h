#pragma once

#include "editing/wx/EditorControl.h"
#include "editors/language/FoldChangeMemory.h"
#include "editors/language/ImportEditPlan.h"
#include "editors/language/ImportRegion.h"

#include <cstdint>
#include <string>
#include <vector>

class wxStyledTextEvent;

namespace talvor {

// The Java view's folding on its control: the first colouring of a new document in slices of 2000
// lines per idle call, then the collapse by kind the settings ask for, spread over idle calls: the
// blocks off the screen a slice a call with the rows on screen kept as they are, then the blocks on
// the screen in one call, so that no paint shows a half-folded screen; the memory of fold changes
// that keeps edited text from staying hidden; the double click on a placeholder; the import region
// and Organize Imports' edit. UI thread only.
class JavaFoldingController {
public:
    static constexpr int kSliceLines = 2000;
    // Each collapse resets the control's scroll bar (about 30 us in a release build).
    static constexpr int kCollapsesPerCall = 200;

    // Made when the view is set up, after the text was read in.
    explicit JavaFoldingController(EditorControl& control);

    // One idle call; answers true while the first colouring or the collapse after it needs more
    // calls. `foldOnOpenMask` is applied (recursively) when the colouring reaches the end.
    bool idle(std::uint64_t nowMs, std::uint64_t lastModifyMs, int foldOnOpenMask);
    bool colouringPending() const { return colouringPending_; }
    bool collapsePending() const { return collapsePending_; }
    // The line the colouring reached, for a progress display.
    int colouredLines() const { return colouredLines_; }

    // A modification notification of the control.
    void modified(const wxStyledTextEvent& event, std::uint64_t nowMs);
    // The control folded blocks back as an undo restored them: the level changes recorded meanwhile
    // are no edit that should open them.
    void foldsRestored() { memory_.clear(); }
    // A double click at `position`: answers true when it opened a collapsed block (caret at its start).
    bool doubleClick(int position);
    void foldBlocksByKind(bool collapse, int mask, bool recursive);
    // The tip of a collapsed comment or import block under the mouse; false when there is none.
    bool previewAt(int position, std::string& text, int& tipPosition);

    const ImportRegion& importRegion() const { return region_; }
    void scanImportRegion();
    // Replaces the imports by `imports` (OrganizeImports' text), the `kept` ones apart, as one undo
    // step; answers the report.
    std::vector<std::string> organizeImports(const std::string& imports, int flags,
                                             const std::vector<std::string>& kept,
                                             const ImportEditPlan::Names& names = {});

private:
    void apply(const FoldChangeMemory::Action& action);
    void startCollapse(int mask);
    void stepCollapse();
    void finishCollapse();
    int topLine();

    EditorControl& control_;
    FoldChangeMemory memory_;
    ImportRegion region_;
    bool colouringPending_ = true;
    int colouredLines_ = 0;
    bool organizing_ = false;
    // The fold-on-open collapse under way: the headers off the screen still to collapse (bottom
    // last), the document line at the top and the rows the screen showed when it began.
    bool collapsePending_ = false;
    bool textChangedWhileCollapsing_ = false;
    bool collapsedOne_ = false;
    int collapseMask_ = 0;
    std::vector<int> offscreenHeaders_;
    int collapseTop_ = 0;
    int collapseRows_ = 0;
};

} // namespace talvor
