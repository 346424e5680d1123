/*
 * Passes the view-state calls on to one editing control, whose answers are read afresh on each
 * call. Nothing is stored here but the reference, so the control must outlive this object. Only
 * setSelection and setRectangle take more than a single call.
 */
#pragma once

#include "editing/wx/EditorControl.h"
#include "editors/ViewState.h"

// The view state of an editing control: its selection, its folding through the control's one
// collapse path, its line visibility and its markers.
namespace talvor {

class ControlViewState : public ViewState {
public:
    explicit ControlViewState(EditorControl& control) : control_(control) {}

    int caret() const override { return control_.GetCurrentPos(); }
    int anchor() const override { return control_.GetAnchor(); }
    void setSelection(int anchor, int caret) override;
    bool rectangular() const override { return control_.SelectionIsRectangle(); }
    void setRectangle(int anchor, int caret) override;

    bool expanded(int line) const override { return control_.GetFoldExpanded(line); }
    const FoldData& foldData() const override { return control_.foldData(); }
    void collapse(int header) override { control_.collapse(header); }
    void expand(int header) override { control_.expand(header); }
    void toggle(int line) override { control_.toggle(line); }
    bool lineVisible(int line) const override { return control_.GetLineVisible(line); }
    // Unfolds what hides the line and also scrolls to it by the control's visibility policy.
    void ensureVisible(int line) override { control_.EnsureVisibleEnforcePolicy(line); }

    // Gives a handle that stays with the marker as lines move, for markerLine; markerDelete goes
    // by line and marker number instead.
    int markerAdd(int line, int marker) override { return control_.MarkerAdd(line, marker); }
    void markerDelete(int line, int marker) override { control_.MarkerDelete(line, marker); }
    // One bit for each marker number: markers 1 and 3 on a line give 2 + 8 = 10.
    unsigned markers(int line) const override { return static_cast<unsigned>(control_.MarkerGet(line)); }
    // Gives -1 once the marker is gone.
    int markerLine(int handle) const override { return control_.MarkerLineFromHandle(handle); }

private:
    EditorControl& control_;
};

} // namespace talvor
