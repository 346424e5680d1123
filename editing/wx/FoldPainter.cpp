#include "editing/wx/FoldPainter.h"

#include "editing/FoldData.h"
#include "editing/wx/ControlLooks.h"
#include "editing/wx/EditorControl.h"

#include <wx/dc.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace talvor {

void FoldPainter::paintCollapsedRows(wxDC& dc) {
    const int first = control_.GetFirstVisibleLine();
    const int last = first + control_.LinesOnScreen() + 1;
    const int gap = std::max(1, control_.TextWidth(wxSTC_STYLE_DEFAULT, "n"));
    const int textLeft = control_.GetMarginWidth(0) + control_.GetMarginWidth(1) +
                         control_.GetMarginWidth(2) + control_.GetMarginWidth(3) + control_.GetMarginWidth(4);
    const wxSize client = control_.GetClientSize();
    if (client.x <= textLeft || client.y <= 0)
        return;
    const auto endsWithLineEnd = [&](int line) {
        const int end = control_.GetLineEndPosition(line);
        const int ch = end < control_.GetLength() ? control_.GetCharAt(end) : 0;
        return ch == '\r' || ch == '\n';
    };
    dc.SetClippingRegion(wxRect(textLeft, 0, client.x - textLeft, client.y));
    const FoldCaretRules rules = control_.foldRules();
    int previous = -1;
    for (int row = first; row <= last; ++row) {
        const int line = control_.DocLineFromVisible(row);
        // A wrapped line has several rows; its line end follows the last.
        if (line < 0 || line >= control_.GetLineCount() || line == previous || !control_.GetLineVisible(line))
            continue;
        previous = line;
        // Where the line ends matters only to what is drawn after it: the control lays the whole line
        // out to say (a paint of a line of megabytes took seconds more).
        const bool collapsed = control_.collapsedNow(line);
        if (!collapsed && !(control_.lineEndMarks_ && endsWithLineEnd(line)))
            continue;
        const int lineEnd = control_.GetLineEndPosition(line);
        const wxPoint end = control_.PointFromPosition(lineEnd);
        const int height = control_.TextHeight(line);
        if (!collapsed) {
            paintLineEndArrow(dc, end.x, end.y, height);
            continue;
        }
        int right = end.x;
        if (const std::optional<FoldCaretRules::Block> block = rules.collapsedBlock(line)) {
            paintCollapsedRow(dc, line, *block);
            right = control_.rowLayout(*block).right();
        } else {
            // Fold data that does not fit the header (yet): the header stays whole, and a box after
            // it says that lines are hidden below.
            const int kind = control_.folds_->foldKind(line);
            const int style = control_.placeholderStyle(kind);
            const wxString text = control_.shownPlaceholder(kind);
            const wxRect box(end.x + gap, end.y + 1, control_.TextWidth(style, text) + 4, height - 2);
            dc.SetPen(wxPen(control_.StyleGetForeground(style)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(box);
            dc.SetFont(styleFont(style));
            dc.SetTextForeground(control_.StyleGetForeground(style));
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.DrawText(text, box.x + 2, end.y + (height - dc.GetCharHeight()) / 2);
            right = box.GetRight() + 1;
        }
        // The block's last line decides whether a line end follows the composed line.
        const int lastLine = FoldData::lastChild(control_.model_, line);
        if (control_.lineEndMarks_ && endsWithLineEnd(std::max(line, lastLine)))
            paintLineEndArrow(dc, right, end.y, height);
    }
    dc.DestroyClippingRegion();
}

wxFont FoldPainter::styleFont(int style) {
    // As the stock control makes a style's font: the face as named, found by the toolkit's own
    // stand-in when the system lacks it (StyleGetFont gives up on such a face and falls back to the
    // window's proportional font), the fractional size with the zoom, the weight and the slant.
    const double points =
        std::max(2.0, control_.StyleGetSizeFractional(style) / double(wxSTC_FONT_SIZE_MULTIPLIER) +
                          control_.GetZoom());
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_DEFAULT)
        .FaceName(control_.StyleGetFaceName(style))
        .Italic(control_.StyleGetItalic(style));
    info.Weight(control_.StyleGetWeight(style));
    return wxFont(info);
}

void FoldPainter::paintCollapsedRow(wxDC& dc, int line, const FoldCaretRules::Block& block) {
    const FoldRowLayout layout = control_.rowLayout(block);
    const int top = control_.rowTop(line);
    const int height = control_.TextHeight(line);
    const int gap = std::max(1, control_.TextWidth(wxSTC_STYLE_DEFAULT, "n"));
    const int headerEnd = control_.PointFromPosition(control_.GetLineEndPosition(line)).x;
    const int right = std::max(headerEnd, layout.right()) + gap;
    const int caret = control_.GetCurrentPos();
    const bool caretInTail = block.tailStart >= 0 && caret >= block.tailStart && caret <= block.tailEnd &&
                             control_.LineFromPosition(caret) == block.lastLine;
    // What the stock control lays under a row's text: an opaque line background (a marker, the caret
    // line) or each character's style; translucent ones go over the text afterwards.
    int lineMarkers = 0;
    for (int margin = 0; margin < 5; ++margin)
        if (control_.GetMarginWidth(margin) > 0)
            lineMarkers |= control_.GetMarginMask(margin);
    lineMarkers &= control_.MarkerGet(line);
    std::optional<wxColour> opaque;
    std::vector<std::pair<wxColour, int>> translucent;
    for (int marker = 0; marker < static_cast<int>(looks_.markers.size()); ++marker) {
        const MarkerLook& look = looks_.markers[static_cast<std::size_t>(marker)];
        if ((lineMarkers & (1 << marker)) == 0 || look.symbol != wxSTC_MARK_BACKGROUND)
            continue;
        if (look.alpha >= wxSTC_ALPHA_NOALPHA)
            opaque = look.back;
        else
            translucent.emplace_back(look.back, look.alpha);
    }
    const bool caretRow = control_.LineFromPosition(caret) == line || caretInTail;
    if (control_.GetCaretLineVisible() && caretRow) {
        if (control_.GetCaretLineBackAlpha() >= wxSTC_ALPHA_NOALPHA)
            opaque = control_.GetCaretLineBackground();
        else
            translucent.emplace_back(control_.GetCaretLineBackground(), control_.GetCaretLineBackAlpha());
    }
    const int selStart = control_.GetSelectionStart();
    const int selEnd = control_.GetSelectionEnd();
    const bool selectionOpaque = looks_.selectionBack && control_.GetSelAlpha() >= wxSTC_ALPHA_NOALPHA;
    const auto backOf = [&](int position, int style) {
        if (selectionOpaque && position >= selStart && position < selEnd)
            return *looks_.selectionBack;
        return opaque ? *opaque : control_.StyleGetBackground(style);
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The header's own text from the fold start on is covered: the box takes the fold start's
    // background, the tail each character's, and the rest of the row that of a line's end, selected
    // only when the selection takes the end of the block's last line.
    dc.SetBrush(wxBrush(backOf(block.foldStart, control_.model_.styleAt(block.foldStart))));
    dc.DrawRectangle(wxRect(layout.boxLeft(), top, layout.boxRight() - layout.boxLeft(), height));
    const int lineEnd = block.tailStart >= 0 ? block.tailEnd : -1;
    const bool endSelected =
        lineEnd >= 0 && lineEnd < control_.GetLength() && lineEnd >= selStart && lineEnd < selEnd;
    const int endBlob = endSelected ? std::min(right, layout.right() + gap) : layout.right();
    // A line's end takes the default ground, or that of its last character's style when the style
    // fills to the line's end.
    const int lastStyle =
        lineEnd > block.tailStart ? control_.model_.styleAt(lineEnd - 1) : wxSTC_STYLE_DEFAULT;
    const wxColour endGround = control_.StyleGetEOLFilled(lastStyle)
                                   ? control_.StyleGetBackground(lastStyle)
                                   : control_.StyleGetBackground(wxSTC_STYLE_DEFAULT);
    dc.SetBrush(wxBrush(opaque ? *opaque : endGround));
    dc.DrawRectangle(wxRect(layout.right(), top, right - layout.right(), height));
    if (endSelected && selectionOpaque) {
        dc.SetBrush(wxBrush(*looks_.selectionBack));
        dc.DrawRectangle(wxRect(layout.right(), top, endBlob - layout.right(), height));
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const int kind = control_.folds_->foldKind(line);
    const int style = control_.placeholderStyle(kind);
    const wxString placeholder = control_.shownPlaceholder(kind);
    const wxRect box(layout.boxLeft(), top + 1, layout.boxRight() - layout.boxLeft() - 1, height - 2);
    dc.SetPen(wxPen(control_.StyleGetForeground(style)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(box);
    dc.SetFont(styleFont(style));
    dc.SetTextForeground(control_.StyleGetForeground(style));
    dc.DrawText(placeholder, box.x + 2, top + (height - dc.GetCharHeight()) / 2);

    // The tail in its own styles and fonts, as the stock control draws a line's text; a selected
    // part as the selection shows. Translucent selection goes over the selected parts afterwards.
    std::vector<wxRect> selected;
    if (block.foldStart >= selStart && block.foldStart < selEnd)
        selected.emplace_back(layout.boxLeft(), top, layout.boxRight() - layout.boxLeft(), height);
    if (endSelected)
        selected.emplace_back(layout.right(), top, endBlob - layout.right(), height);
    // The stock control puts a line's text on one baseline, under the tallest font it has.
    const auto ascentOf = [&dc](const wxFont& font) {
        wxCoord width = 0, high = 0, descent = 0;
        dc.GetTextExtent("Xg", &width, &high, &descent, nullptr, &font);
        return high - descent;
    };
    int ascent = ascentOf(styleFont(wxSTC_STYLE_DEFAULT));
    for (const FoldRowLayout::Run& run : layout.runs())
        ascent = std::max(ascent, ascentOf(styleFont(run.style)));
    const int baseline = top + std::min(ascent, height);
    for (const FoldRowLayout::Run& run : layout.runs()) {
        std::vector<int> cuts{run.start};
        for (int cut : {selStart, selEnd})
            if (cut > run.start && cut < run.end)
                cuts.push_back(cut);
        cuts.push_back(run.end);
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const int from = cuts[i];
            const int to = cuts[i + 1];
            const int left = layout.caretX(from);
            const int width = layout.caretX(to) - left;
            const bool isSelected = from >= selStart && from < selEnd;
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(backOf(from, run.style)));
            dc.DrawRectangle(wxRect(left, top, width, height));
            if (isSelected)
                selected.emplace_back(left, top, width, height);
            if (control_.model_.charAt(from) == '\t')
                continue;
            const wxFont font = styleFont(run.style);
            dc.SetFont(font);
            dc.SetTextForeground(isSelected && looks_.selectionFore ? *looks_.selectionFore
                                                                    : control_.StyleGetForeground(run.style));
            const std::string piece = control_.model_.textRange(from, to);
            dc.DrawText(wxString::FromUTF8(piece.data(), piece.size()), left, baseline - ascentOf(font));
            if (control_.StyleGetUnderline(run.style)) {
                dc.SetPen(wxPen(dc.GetTextForeground()));
                dc.DrawLine(left, baseline + 1, left + width, baseline + 1);
            }
        }
    }
    if (!selectionOpaque && looks_.selectionBack) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        const wxColour& back = *looks_.selectionBack;
        dc.SetBrush(wxBrush(wxColour(back.Red(), back.Green(), back.Blue(),
                                     static_cast<unsigned char>(control_.GetSelAlpha()))));
        for (const wxRect& area : selected)
            dc.DrawRectangle(area);
    }
    // Translucent line backgrounds over it all, as the stock control draws them over its text.
    if (!translucent.empty()) {
        // Drawn as the stock control draws them, across the whole row (its edges included), here
        // only where this row was drawn over.
        const wxDCClipper clip(dc, wxRect(layout.boxLeft(), top, right - layout.boxLeft(), height));
        const int textLeft = control_.GetMarginWidth(0) + control_.GetMarginWidth(1) +
                             control_.GetMarginWidth(2) + control_.GetMarginWidth(3) +
                             control_.GetMarginWidth(4);
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (const auto& [colour, alpha] : translucent) {
            const auto tinted = [&, &colour = colour](int a) {
                return wxBrush(
                    wxColour(colour.Red(), colour.Green(), colour.Blue(), static_cast<unsigned char>(a)));
            };
            const int width = control_.GetClientSize().x - textLeft;
            dc.SetBrush(tinted(alpha));
            dc.DrawRectangle(wxRect(textLeft, top, width, height));
            // The stock rectangle's frame lies half on the row's first and last pixel rows.
            dc.SetBrush(tinted(alpha / 2));
            dc.DrawRectangle(wxRect(textLeft, top, width, 1));
            dc.DrawRectangle(wxRect(textLeft, top + height - 1, width, 1));
        }
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The caret in the tail: the stock control draws none on a hidden line.
    if (caretInTail && control_.caretOn_ && control_.HasFocus()) {
        const int x = layout.caretX(caret);
        dc.SetBrush(wxBrush(control_.GetCaretForeground()));
        dc.DrawRectangle(wxRect(x - 1, top, std::max(1, control_.GetCaretWidth()), height));
    }
}

void FoldPainter::paintHoveredBlock(wxDC& dc) {
    if (control_.hovered_ < 0 || control_.hovered_ >= control_.GetLineCount())
        return;
    const int last =
        control_.GetFoldExpanded(control_.hovered_)
            ? std::max(control_.hovered_, FoldData::lastChild(control_.model_, control_.hovered_))
            : control_.hovered_;
    const auto marker = [&](int number) -> const MarkerLook& {
        return looks_.markers[static_cast<std::size_t>(number)];
    };
    // As the stock margin chooses them: the connected forms stand in for the plain ones when defined.
    const int openMid = marker(wxSTC_MARKNUM_FOLDEROPENMID).symbol == wxSTC_MARK_EMPTY
                            ? wxSTC_MARKNUM_FOLDEROPEN
                            : wxSTC_MARKNUM_FOLDEROPENMID;
    const int closedMid = marker(wxSTC_MARKNUM_FOLDEREND).symbol == wxSTC_MARK_EMPTY
                              ? wxSTC_MARKNUM_FOLDER
                              : wxSTC_MARKNUM_FOLDEREND;
    const int base = wxSTC_FOLDLEVELBASE;
    int left = 0;
    for (int margin = 0; margin < 5; ++margin) {
        const int width = control_.GetMarginWidth(margin);
        const int mask = control_.GetMarginMask(margin);
        if (width > 0 && (mask & wxSTC_MASK_FOLDERS) != 0 &&
            control_.GetMarginType(margin) == wxSTC_MARGIN_SYMBOL) {
            for (int line = control_.hovered_; line <= last; ++line) {
                if (!control_.GetLineVisible(line))
                    continue;
                const int level = control_.GetFoldLevel(line);
                const int number = level & wxSTC_FOLDLEVELNUMBERMASK;
                const int next = line + 1 < control_.GetLineCount()
                                     ? control_.GetFoldLevel(line + 1) & wxSTC_FOLDLEVELNUMBERMASK
                                     : base;
                int shown = -1;
                if ((level & wxSTC_FOLDLEVELHEADERFLAG) != 0) {
                    if (number < next) {
                        if (control_.GetFoldExpanded(line))
                            shown = number == base ? wxSTC_MARKNUM_FOLDEROPEN : openMid;
                        else
                            shown = number == base ? wxSTC_MARKNUM_FOLDER : closedMid;
                    } else if (number > base) {
                        shown = wxSTC_MARKNUM_FOLDERSUB;
                    }
                } else if (number > base) {
                    if (next < number)
                        shown = next > base ? wxSTC_MARKNUM_FOLDERMIDTAIL : wxSTC_MARKNUM_FOLDERTAIL;
                    else
                        shown = wxSTC_MARKNUM_FOLDERSUB;
                }
                if (shown < 0 || (mask & (1 << shown)) == 0)
                    continue;
                const int part = line == control_.hovered_ ? 0 : (line == last ? 2 : 1);
                paintFoldMarker(dc, marker(shown),
                                wxRect(left, control_.rowTop(line), width, control_.TextHeight(line)), part);
            }
        }
        left += width;
    }
}

void FoldPainter::paintFoldMarker(wxDC& dc, const MarkerLook& look, const wxRect& cell, int part) {
    // The stock box-tree shapes, with the lines of the hovered block (head, body, tail) in the hover
    // colour: what lies outside the block keeps the marker's own.
    wxColour head = look.back;
    wxColour body = look.back;
    wxColour tail = look.back;
    if (part == 0)
        head = tail = EditorControl::kFoldHoverColour;
    else if (part == 1)
        head = body = EditorControl::kFoldHoverColour;
    else
        body = tail = EditorControl::kFoldHoverColour;
    const int wholeTop = cell.GetTop();
    const int wholeBottom = cell.GetTop() + cell.GetHeight();
    const int top = wholeTop + 1;
    const int bottom = wholeBottom - 1;
    const int leftEdge = cell.GetLeft();
    const int rightEdge = cell.GetLeft() + cell.GetWidth();
    const int minDim = std::min(rightEdge - leftEdge, bottom - top) - 1;
    const int centreX = (rightEdge + leftEdge) / 2;
    const int centreY = (bottom + top) / 2;
    const int blob = minDim / 2 - 1;
    const auto line = [&](const wxColour& colour, int x1, int y1, int x2, int y2) {
        dc.SetPen(wxPen(colour));
        dc.DrawLine(x1, y1, x2, y2);
    };
    const auto box = [&] {
        dc.SetPen(wxPen(head));
        dc.SetBrush(wxBrush(look.fore));
        dc.DrawRectangle(wxRect(centreX - blob, centreY - blob, 2 * blob + 1, 2 * blob + 1));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(tail));
        dc.DrawRectangle(wxRect(centreX - blob + 2, centreY, 2 * blob - 3, 1));
    };
    const auto plus = [&] {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(tail));
        dc.DrawRectangle(wxRect(centreX, centreY - blob + 2, 1, 2 * blob - 3));
    };
    switch (look.symbol) {
    case wxSTC_MARK_VLINE:
        line(body, centreX, wholeTop, centreX, wholeBottom);
        break;
    case wxSTC_MARK_LCORNER:
        line(tail, centreX, wholeTop, centreX, centreY);
        line(tail, centreX, centreY, rightEdge - 1, centreY);
        break;
    case wxSTC_MARK_TCORNER:
        line(tail, centreX, centreY, rightEdge - 1, centreY);
        line(body, centreX, wholeTop, centreX, centreY + 1);
        line(head, centreX, centreY + 1, centreX, wholeBottom);
        break;
    case wxSTC_MARK_BOXPLUS:
        box();
        plus();
        break;
    case wxSTC_MARK_BOXPLUSCONNECTED:
        line(body, centreX, centreY + blob, centreX, wholeBottom);
        line(body, centreX, wholeTop, centreX, centreY - blob);
        box();
        plus();
        break;
    case wxSTC_MARK_BOXMINUS:
        box();
        line(head, centreX, centreY + blob, centreX, wholeBottom);
        break;
    case wxSTC_MARK_BOXMINUSCONNECTED:
        box();
        line(head, centreX, centreY + blob, centreX, wholeBottom);
        line(body, centreX, wholeTop, centreX, centreY - blob);
        break;
    default:
        break; // other shapes keep their stock look
    }
}

void FoldPainter::paintLineEndArrow(wxDC& dc, int x0, int top, int height) {
    // A return arrow at the start of the line-end area, as wide as an average character.
    const wxString sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int w = std::max(2, control_.TextWidth(wxSTC_STYLE_DEFAULT, sample) / 52 - 2);
    const int dy = height / 5;
    const int y = top + height / 2 + dy;
    dc.SetPen(wxPen(looks_.whitespaceFore ? *looks_.whitespaceFore
                                          : control_.StyleGetForeground(wxSTC_STYLE_DEFAULT)));
    dc.DrawLine(x0 + 1, y, x0 + 1 + 2 * w / 3, y - dy);
    dc.DrawLine(x0 + 1, y, x0 + 1 + 2 * w / 3, y + dy);
    dc.DrawLine(x0 + 1, y, x0 + 1 + w, y);
    dc.DrawLine(x0 + 1 + w, y, x0 + 1 + w, y - 2 * dy);
}

} // namespace talvor
