#pragma once

#include "editing/TextModel.h"
#include "editors/ViewState.h"

#include <map>
#include <set>

// The view state of a text in memory, for tests and tools: a selection, collapsed headers, markers
// that move with their lines (a marker whose line is deleted goes) and the fold data kept in step
// with the text. Listens to the text while it lives.
namespace talvor {

class MemoryViewState : public ViewState, private TextModelListener {
public:
    explicit MemoryViewState(TextModel& text);
    ~MemoryViewState() override;
    MemoryViewState(const MemoryViewState&) = delete;
    MemoryViewState& operator=(const MemoryViewState&) = delete;

    FoldData& folds() { return folds_; }

    int caret() const override { return caret_; }
    int anchor() const override { return anchor_; }
    void setSelection(int anchor, int caret) override;
    bool rectangular() const override { return rectangular_; }
    void setRectangle(int anchor, int caret) override;

    bool expanded(int line) const override { return collapsed_.count(line) == 0; }
    const FoldData& foldData() const override { return folds_; }
    void collapse(int header) override;
    void expand(int header) override;
    void toggle(int line) override;
    bool lineVisible(int line) const override;
    void ensureVisible(int line) override;

    int markerAdd(int line, int marker) override;
    void markerDelete(int line, int marker) override;
    unsigned markers(int line) const override;
    int markerLine(int handle) const override;

private:
    void textChanged(const TextChange& change) override;
    int clamp(int position) const;

    TextModel& text_;
    FoldData folds_;
    int caret_ = 0;
    int anchor_ = 0;
    bool rectangular_ = false;
    std::set<int> collapsed_;
    struct Marker {
        int line;
        int number;
    };
    std::map<int, Marker> markers_; // by handle
    int nextHandle_ = 1;
};

} // namespace talvor
