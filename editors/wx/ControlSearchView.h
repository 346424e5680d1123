#pragma once

#include "editors/search/SearchView.h"
#include "editors/wx/GeneralProgressDisplay.h"

// An editor view as the search sees it: the control's text and selection, its occurrence indicator
// as the search marks, and the progress window over it. Language views that know their methods
// answer the method around the caret through the view.
namespace talvor {

class GenericEditorView;

class ControlSearchView : public SearchView {
public:
    explicit ControlSearchView(GenericEditorView& view);

    std::string path() const override;
    TextModel& text() override;
    bool readOnly() const override;
    int anchor() const override;
    int caret() const override;
    // Selects and reveals both ends of the selection (unfolding what hides them).
    void setSelection(int anchor, int caret) override;
    // Lines with a marker other than the current line's (which follows the caret), and collapsed
    // headers.
    std::vector<int> markedLineStarts(int from, int to) const override;
    // The outermost collapsed blocks: from the fold start to the end of what the box hides.
    std::vector<std::pair<int, int>> collapsedSpans(int from, int to) const override;
    void showForRewrite(int from, int to) override;
    void rewriteEnded() override;
    void clearSearchMarks() override;
    void addSearchMark(int start, int end) override;
    bool javaAware() const override;
    std::optional<std::pair<int, int>> methodRangeAtCaret() override;
    void focus() override;
    LongRunProgress::Display* progressDisplay() override { return &progress_; }

private:
    GenericEditorView& view_;
    GeneralProgressDisplay progress_;
};

} // namespace talvor
