#pragma once

#include "editing/TextModel.h"
#include "editors/LongRunProgress.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// An open editor view as the search sees it: its text, selection and read-only state, its search
// marks, and the method around its caret. The editor's views implement it; MemorySearchView holds
// one in memory for tests and tools. UI thread only.
namespace talvor {

class SearchView {
public:
    virtual ~SearchView() = default;

    // The document's path; empty for an unnamed document.
    virtual std::string path() const = 0;
    virtual TextModel& text() = 0;
    virtual bool readOnly() const = 0;

    virtual int anchor() const = 0;
    virtual int caret() const = 0;
    // Selects from anchor to caret and scrolls the selection into view.
    virtual void setSelection(int anchor, int caret) = 0;
    // The starts of the lines in [from, to] that carry marks of their own (bookmarks) or a state of
    // their own (collapsed headers), ascending: Replace All keeps those lines.
    virtual std::vector<int> markedLineStarts(int from, int to) const {
        (void)from;
        (void)to;
        return {};
    }
    // The hidden text [start, end) of the collapsed blocks that reach into [from, to], ascending:
    // Replace All rewrites none of them that holds no match, so that each stays collapsed.
    virtual std::vector<std::pair<int, int>> collapsedSpans(int from, int to) const {
        (void)from;
        (void)to;
        return {};
    }
    // Replace All rewrites [from, to) next, in steps: the view shows what the steps reach now, while
    // the text is whole. rewriteEnded follows the last step: the view takes the whole text's folds.
    virtual void showForRewrite(int from, int to) {
        (void)from;
        (void)to;
    }
    virtual void rewriteEnded() {}
    int selectionStart() const { return std::min(anchor(), caret()); }
    int selectionEnd() const { return std::max(anchor(), caret()); }

    // The search marks (the occurrence indicator).
    virtual void clearSearchMarks() = 0;
    virtual void addSearchMark(int start, int end) = 0;

    // Java-aware views (Java, JSP, HTML) know their methods: the range of the one around the caret.
    virtual bool javaAware() const = 0;
    virtual std::optional<std::pair<int, int>> methodRangeAtCaret() = 0;

    // The view gets the keyboard focus (after a search from the results pane or the dialog).
    virtual void focus() = 0;
    // The progress window a long run over the view shows (Replace All, marking); nullptr: none.
    virtual LongRunProgress::Display* progressDisplay() { return nullptr; }
};

} // namespace talvor
