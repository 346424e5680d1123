/*
 * Turns syntax errors into marks in a narrow column and turns mouse positions back into errors.
 * Painting and clicking both lay the marks out afresh, which writes markTop and markBottom into
 * the errors themselves, and then read them from there. The control and the error vector are held
 * by reference, so both must outlive the window.
 */
#include "editors/wx/OverviewRuler.h"

#include "editing/wx/EditorControl.h"
#include "editors/language/OverviewRulerGeometry.h"

#include <wx/dcbuffer.h>

namespace talvor {

OverviewRuler::OverviewRuler(wxWindow* parent, EditorControl& control, std::vector<EditorSyntaxError>& errors)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(kWidth, -1)), control_(control), errors_(errors) {
    // wxAutoBufferedPaintDC needs this style; onPaint then clears the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(kWidth, -1));
    Bind(wxEVT_PAINT, &OverviewRuler::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &OverviewRuler::onLeftDown, this);
    Bind(wxEVT_MOTION, &OverviewRuler::onMotion, this);
}

void OverviewRuler::layOutMarks() {
    // The band spans the ruler, which is as tall as the view beside it.
    OverviewRulerGeometry::layOut(errors_, 0, GetClientSize().GetHeight(), control_.GetLineCount());
}

void OverviewRuler::onPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    layOutMarks();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
    const int width = GetClientSize().GetWidth();
    for (const EditorSyntaxError& error : errors_)
        dc.DrawRectangle(0, error.markTop, width, error.markBottom - error.markTop);
}

int OverviewRuler::clickAt(int y) {
    layOutMarks();
    const int hit = OverviewRulerGeometry::hitTest(errors_, y);
    if (hit >= 0) {
        const EditorSyntaxError& error = errors_[static_cast<std::size_t>(hit)];
        const int start = control_.FindColumn(error.startLine, error.startColumn);
        // The end column names the error's last character, so one is added for the exclusive end:
        // a one-character error at position 7 selects 7 to 8.
        const int end = control_.FindColumn(error.endLine, error.endColumn) + 1;
        control_.SetSelection(start, std::min(end, control_.GetLength()));
        control_.EnsureCaretVisible();
    }
    control_.SetFocus();
    return hit;
}

void OverviewRuler::onLeftDown(wxMouseEvent& event) {
    clickAt(event.GetY());
}

void OverviewRuler::onMotion(wxMouseEvent& event) {
    // Tests the marks as last laid out; moving the mouse lays out nothing.
    const bool overMark = OverviewRulerGeometry::hitTest(errors_, event.GetY()) >= 0;
    SetCursor(overMark ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    event.Skip();
}

} // namespace talvor
