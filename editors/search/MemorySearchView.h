/*
 * Keeps a view's state in plain fields that the SearchView overrides read and write, so a caller
 * prepares a situation with the setters and afterwards reads back the selection, marks and focus
 * count. Positions are bare numbers: edits through text() do not move the selection, the search
 * marks or the method range. The setters store them without checking them against the text.
 */
#pragma once

#include "editing/MemoryTextModel.h"
#include "editors/search/SearchView.h"

#include <utility>
#include <vector>

// A view held in memory: a MemoryTextModel with a selection, search marks and an optional method
// range. For tests and the command-line tools.
namespace talvor {

class MemorySearchView : public SearchView {
public:
    explicit MemorySearchView(std::string path = {}, std::string_view text = {}, bool readOnly = false)
        : path_(std::move(path)), text_(text), readOnly_(readOnly) {}

    std::string path() const override { return path_; }
    MemoryTextModel& text() override { return text_; }
    // Reported, not enforced: text() hands out the same modifiable model either way, so the caller
    // has to ask first.
    bool readOnly() const override { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int anchor() const override { return anchor_; }
    int caret() const override { return caret_; }
    void setSelection(int anchor, int caret) override {
        anchor_ = anchor;
        caret_ = caret;
    }

    // Lines (from 0) that carry marks of their own, as bookmarks do in an editor.
    void setMarkedLines(std::vector<int> lines) { markedLines_ = std::move(lines); }
    std::vector<int> markedLineStarts(int from, int to) const override {
        std::vector<int> starts;
        const int first = text_.lineFromPosition(from);
        const int last = text_.lineFromPosition(to);
        for (int line : markedLines_)
            if (line > first && line <= last)
                starts.push_back(text_.lineStart(line));
        return starts;
    }

    void clearSearchMarks() override { marks_.clear(); }
    void addSearchMark(int start, int end) override { marks_.emplace_back(start, end); }
    const std::vector<std::pair<int, int>>& searchMarks() const { return marks_; }

    bool javaAware() const override { return javaAware_; }
    void setMethodRange(std::optional<std::pair<int, int>> range) {
        // Set for an empty range too, which gives a Java-aware view without a method.
        javaAware_ = true;
        method_ = range;
    }
    // caret_ plays no part here: the answer stays the same until the next setMethodRange.
    std::optional<std::pair<int, int>> methodRangeAtCaret() override { return method_; }

    void focus() override { ++focusCount_; }
    LongRunProgress::Display* progressDisplay() override { return display_; }
    void setProgressDisplay(LongRunProgress::Display* display) { display_ = display; }
    int focusCount() const { return focusCount_; }

private:
    std::string path_;
    MemoryTextModel text_;
    bool readOnly_;
    int anchor_ = 0;
    int caret_ = 0;
    std::vector<std::pair<int, int>> marks_;
    std::vector<int> markedLines_;
    bool javaAware_ = false;
    std::optional<std::pair<int, int>> method_;
    int focusCount_ = 0;
    // Not owned: the display must outlive its use through progressDisplay.
    LongRunProgress::Display* display_ = nullptr;
};

} // namespace talvor
