/*
 * Paints the band and letters of a highlighted tag a second time on rows with a translucent line
 * background. paint() takes both colours from the control's indicators, walks the document lines
 * on screen and passes over those where tinted() finds no such background. On the others it finds
 * the runs of bytes carrying the band indicator, fills each run's rectangle and sets its letters
 * on top, piece by piece in their style's font. It covers what the dc already shows, so it has to
 * run after the control's own painting.
 */
#include "editing/wx/TagBandPainter.h"

#include "editing/wx/ControlLooks.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/FoldPainter.h"

#include <wx/dc.h>

#include <algorithm>

namespace talvor {

bool TagBandPainter::tinted(int line, int caretLine) {
    // With wxSTC_ALPHA_NOALPHA the caret line's colour lies beneath the text and blends with
    // nothing, so only a smaller alpha counts.
    if (line == caretLine && control_.GetCaretLineVisible() &&
        control_.GetCaretLineBackAlpha() < wxSTC_ALPHA_NOALPHA)
        return true;
    // The control draws a background marker only when some margin names it.
    int shown = 0;
    for (int margin = 0; margin < 5; ++margin)
        if (control_.GetMarginWidth(margin) > 0)
            shown |= control_.GetMarginMask(margin);
    // One bit per marker: a bit stays set only when the marker is on this line and in the mask of
    // a margin wider than zero.
    shown &= control_.MarkerGet(line);
    for (int marker = 0; marker < static_cast<int>(looks_.markers.size()); ++marker) {
        const MarkerLook& look = looks_.markers[static_cast<std::size_t>(marker)];
        if ((shown & (1 << marker)) != 0 && look.symbol == wxSTC_MARK_BACKGROUND &&
            look.alpha < wxSTC_ALPHA_NOALPHA)
            return true;
    }
    return false;
}

void TagBandPainter::paint(wxDC& dc) {
    const int style = control_.tagHighlightStyle();
    if (style != EditorControl::kTagLightStyle && style != EditorControl::kTagBadStyle)
        return;
    const bool bad = style == EditorControl::kTagBadStyle;
    const int band = bad ? EditorControl::kTagBadIndicator : EditorControl::kTagIndicator;
    const int letters = bad ? EditorControl::kTagBadTextIndicator : EditorControl::kTagTextIndicator;
    const int textLeft = control_.GetMarginWidth(0) + control_.GetMarginWidth(1) +
                         control_.GetMarginWidth(2) + control_.GetMarginWidth(3) + control_.GetMarginWidth(4);
    const wxSize client = control_.GetClientSize();
    if (client.x <= textLeft || client.y <= 0)
        return;
    // In a horizontally scrolled view a tag can begin left of the text area; the clip keeps its
    // band and letters off the margins.
    const wxDCClipper clip(dc, wxRect(textLeft, 0, client.x - textLeft, client.y));
    const int caretLine = control_.LineFromPosition(control_.GetCurrentPos());
    const int firstRow = control_.GetFirstVisibleLine();
    // The extra row takes in one cut off at the bottom edge, and the line count bounds the result
    // near the end of the text.
    const int lastLine = std::min(control_.DocLineFromVisible(firstRow + control_.LinesOnScreen() + 1),
                                  control_.GetLineCount() - 1);
    const wxColour back = control_.IndicatorGetForeground(band);
    const wxColour fore = control_.IndicatorGetForeground(letters);
    const bool underlined = control_.StyleGetUnderline(style);
    FoldPainter fonts(control_, looks_);
    const auto ascentOf = [&dc](const wxFont& font) {
        wxCoord width = 0, high = 0, descent = 0;
        dc.GetTextExtent("Xg", &width, &high, &descent, nullptr, &font);
        return high - descent;
    };
    for (int line = control_.DocLineFromVisible(firstRow); line <= lastLine; ++line) {
        if (!control_.GetLineVisible(line) || !tinted(line, caretLine))
            continue;
        const int lineEnd = control_.GetLineEndPosition(line);
        for (int start = control_.PositionFromLine(line); start < lineEnd;) {
            if ((control_.IndicatorAllOnFor(start) & (1 << band)) == 0) {
                ++start;
                continue;
            }
            int end = start;
            // With the band's bit on bytes 4 to 8, start is 4 and end becomes 9, one past the run.
            // The outer loop then goes on from 9, so it always advances.
            while (end < lineEnd && (control_.IndicatorAllOnFor(end) & (1 << band)) != 0)
                ++end;
            const wxPoint left = control_.PointFromPosition(start);
            const int right = control_.PointFromPosition(end).x;
            const int height = control_.TextHeight(line);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(back));
            dc.DrawRectangle(wxRect(left.x, left.y, right - left.x, height));
            // The letters on one baseline, under the tallest font of the default and the tag's styles,
            // as the stock control sets a line's text.
            int ascent = ascentOf(fonts.styleFont(wxSTC_STYLE_DEFAULT));
            for (int p = start; p < end; ++p)
                ascent = std::max(ascent, ascentOf(fonts.styleFont(control_.GetStyleAt(p))));
            // DrawText wants the top of the letters, so each piece is placed at the baseline less
            // its own ascent: for a baseline of 30, a font with ascent 12 starts at 18 and one
            // with ascent 10 at 20.
            const int baseline = left.y + std::min(ascent, height);
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.SetTextForeground(fore);
            for (int from = start; from < end;) {
                const int pieceStyle = control_.GetStyleAt(from);
                int to = from + 1;
                while (to < end && control_.GetStyleAt(to) == pieceStyle)
                    ++to;
                const wxFont font = fonts.styleFont(pieceStyle);
                dc.SetFont(font);
                const wxString piece = control_.GetTextRange(from, to);
                if (!piece.Contains("\t"))
                    dc.DrawText(piece, control_.PointFromPosition(from).x, baseline - ascentOf(font));
                from = to;
            }
            if (underlined) {
                dc.SetPen(wxPen(fore));
                dc.DrawLine(left.x, baseline + 1, right, baseline + 1);
            }
            start = end;
        }
    }
}

} // namespace talvor
