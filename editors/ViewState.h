#pragma once

#include "editing/FoldCaretRules.h"
#include "editing/FoldData.h"

// What the editor commands need of a view beside its text: the selection, the fold state with the
// one collapse, expand and toggle path, line visibility and markers with handles that follow their
// lines. Implemented over the editing control and, for tests, in memory.
namespace talvor {

class ViewState : public FoldState {
public:
    // The rectangular selection's mode, as the control numbers it.
    static constexpr int kStreamSelection = 0;
    static constexpr int kRectangleSelection = 1;

    virtual int caret() const = 0;
    virtual int anchor() const = 0;
    // Selects from anchor to caret (the caret scrolled into view); a stream selection.
    virtual void setSelection(int anchor, int caret) = 0;
    virtual bool rectangular() const = 0;
    // A rectangular selection from the anchor's column to the caret's.
    virtual void setRectangle(int anchor, int caret) = 0;

    virtual const FoldData& foldData() const = 0;
    virtual void collapse(int header) = 0;
    virtual void expand(int header) = 0;
    // The line's block: its own when it is a header, else its fold parent's.
    virtual void toggle(int line) = 0;
    virtual bool lineVisible(int line) const = 0;
    // Expands what hides the line and scrolls it into view.
    virtual void ensureVisible(int line) = 0;

    // Markers: the handle follows its line through edits; -1 from markerLine when the line went.
    virtual int markerAdd(int line, int marker) = 0;
    virtual void markerDelete(int line, int marker) = 0;
    virtual unsigned markers(int line) const = 0;
    virtual int markerLine(int handle) const = 0;
};

} // namespace talvor
