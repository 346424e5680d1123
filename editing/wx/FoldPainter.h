#pragma once

#include "editing/FoldCaretRules.h"

class wxDC;
class wxFont;
class wxRect;

// What the editing control draws over the stock painting for its folds: each collapsed header's row
// from its fold start on (the placeholder box in the fold kind's style, the block's tail in its
// styles, the selection and line backgrounds, the caret standing in the tail), the line-end arrows
// when placeholders are on, and the markers of the fold block under the mouse in the hover colour.
namespace talvor {

class EditorControl;
struct ControlLooks;
struct MarkerLook;

class FoldPainter {
public:
    FoldPainter(EditorControl& control, const ControlLooks& looks) : control_(control), looks_(looks) {}

    // The rows shown, collapsed headers composed as they show, with line-end arrows when asked for.
    void paintCollapsedRows(wxDC& dc);
    // The fold markers of the hovered block's rows again, their lines and signs in the hover colour.
    void paintHoveredBlock(wxDC& dc);

    // The font the stock control draws a style's text in.
    wxFont styleFont(int style);

private:
    void paintCollapsedRow(wxDC& dc, int line, const FoldCaretRules::Block& block);
    // The stock box-tree shape of the marker; `part` 0, 1, 2: the block's head, body or tail row.
    void paintFoldMarker(wxDC& dc, const MarkerLook& look, const wxRect& cell, int part);
    void paintLineEndArrow(wxDC& dc, int x, int top, int height);

    EditorControl& control_;
    const ControlLooks& looks_;
};

} // namespace talvor
