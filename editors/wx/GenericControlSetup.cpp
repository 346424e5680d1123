/*
 * Gives a control the look and keys that do not depend on its language. applyLook sets colours,
 * styles, margins, markers and indicators in one pass, using the marker, margin and style numbers
 * of GenericEditorView, whose event handlers rely on the same numbers. It may run again on a
 * control in use, for instance to take up new highlight colours. clearProgramKeys is separate and
 * touches only key bindings.
 */
#include "editors/wx/GenericControlSetup.h"

#include "editing/wx/EditorControl.h"
#include "editors/wx/GenericEditorView.h"
#include "project/settings/CGlobalSetting.h"

namespace talvor {

namespace {

// Red is in the lowest byte: 0xBB5511 has red 0x11, green 0x55 and blue 0xBB, which is a blue.
// Read the constants below in that order.
wxColour colourOf(ColorRef colour) {
    return wxColour(static_cast<unsigned long>(colour));
}

// A small bookmark sign: a blue tag with a light edge.
const char* const kBookmarkImage[] = {
    "16 16 3 1",        "  c None",         ". c #1F4E9E",      "o c #8FB4F0",      "                ",
    "                ", "   ..........   ", "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ",
    "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ",
    "   .ooo..ooo.   ", "   .oo.  .oo.   ", "   .o.    .o.   ", "   ..      ..   ", "                ",
};

// Only the two colours are set; size, face and the rest keep the defaults of EditorTextStyle.
EditorTextStyle makeStyle(ColorRef fore, ColorRef back) {
    EditorTextStyle style;
    style.fore = fore;
    style.back = back;
    return style;
}

} // namespace

void GenericControlSetup::applyTextStyle(EditorControl& control, int style, const EditorTextStyle& text) {
    control.StyleSetForeground(style, colourOf(text.fore));
    control.StyleSetBackground(style, colourOf(text.back));
    // A size below 1 means none was chosen, and the style keeps the size it has.
    if (text.size >= 1)
        control.StyleSetSize(style, text.size);
    control.StyleSetFaceName(style, wxString::FromUTF8(text.face));
    control.StyleSetBold(style, text.bold);
    control.StyleSetItalic(style, text.italic);
    control.StyleSetUnderline(style, text.underline);
}

void GenericControlSetup::defineMarker(EditorControl& control, int marker, int symbol, ColorRef fore,
                                       ColorRef back) {
    control.MarkerDefine(marker, symbol, colourOf(fore), colourOf(back));
}

void GenericControlSetup::applyLook(EditorControl& c, const CGlobalSetting& s) {
    const EditorTextStyle lineNumberStyle = makeStyle(0x808080, 0xFFFFFF);
    const EditorTextStyle callTipStyle = makeStyle(0x555555, 0xCCFFFF);
    const EditorTextStyle placeholderStyle = makeStyle(0x808080, 0xFFFFFF);
    c.SetWhitespaceForeground(true, colourOf(0xAAAAAA));
    c.SetSelBackground(true, colourOf(0xBB5511));
    c.SetSelForeground(true, colourOf(0xFFFFFF));
    applyTextStyle(c, GenericEditorView::kLineNumberStyle, lineNumberStyle);
    c.SetHotspotActiveForeground(true, colourOf(0xFF0000));
    // The mouse must rest for 500 milliseconds before the control reports a dwell to the view.
    c.SetMouseDwellTime(500);
    // The call wants the tab size in pixels: a tab width of 4 with a space 7 pixels wide gives 28.
    // The line-number style is measured, so it has to be set before this. The call also makes tips
    // use the call-tip style coloured next.
    c.CallTipUseStyle(c.GetTabWidth() * c.TextWidth(GenericEditorView::kLineNumberStyle, " "));
    c.StyleSetForeground(GenericEditorView::kCallTipStyle, colourOf(callTipStyle.fore));
    c.StyleSetBackground(GenericEditorView::kCallTipStyle, colourOf(callTipStyle.back));

    // Clicks on the line numbers send no margin event, so onMarginClick does not see them.
    c.SetMarginSensitive(GenericEditorView::kLineNumberMargin, false);
    c.SetMarginType(GenericEditorView::kLineNumberMargin, wxSTC_MARGIN_NUMBER);
    // The width of kBookmarkImage, which is 16 by 16 pixels.
    c.SetMarginWidth(GenericEditorView::kBookmarkMargin, 16);
    // Needed for onMarginClick, where a Ctrl click in this margin toggles a bookmark.
    c.SetMarginSensitive(GenericEditorView::kBookmarkMargin, true);
    c.SetMarginType(GenericEditorView::kBookmarkMargin, wxSTC_MARGIN_SYMBOL);
    // The component draws a line background only for markers some margin names: the current-line
    // marker joins the bookmark margin's mask (where a background marker draws nothing).
    c.SetMarginMask(GenericEditorView::kBookmarkMargin,
                    0xAAAAAA | (1 << GenericEditorView::kCurrentLineMarker));
    c.SetMarginWidth(GenericEditorView::kFoldMargin, 11);
    c.SetMarginSensitive(GenericEditorView::kFoldMargin, true);
    c.SetMarginType(GenericEditorView::kFoldMargin, wxSTC_MARGIN_SYMBOL);
    // Limits this margin to the fold markers, so bookmarks are not drawn here as well.
    c.SetMarginMask(GenericEditorView::kFoldMargin, static_cast<int>(wxSTC_MASK_FOLDERS));
    c.SetFoldFlags(16);
    for (const int style : {39, 129, 130, 131, 132, 133, 137, 138})
        applyTextStyle(c, style, placeholderStyle);

    // 0xFF0000 is blue in this byte order, which sets the open block's box apart from the black of
    // the other fold signs.
    defineMarker(c, wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS, 0xFFFFFF, 0xFF0000);
    defineMarker(c, wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_VLINE, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_LCORNER, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUSCONNECTED, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUSCONNECTED, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_TCORNER, 0xFFFFFF, 0x000000);
    c.MarkerDefinePixmap(GenericEditorView::kBookmarkMarker, kBookmarkImage);

    // When the setting is off, redefining the marker would not be enough: lines may still carry it
    // from before, so it is taken off all of them.
    if (s.markCurrentLine)
        defineMarker(c, GenericEditorView::kCurrentLineMarker, wxSTC_MARK_BACKGROUND, s.curlineHighlight,
                     s.curlineHighlight);
    else
        c.MarkerDeleteAll(GenericEditorView::kCurrentLineMarker);
    defineMarker(c, GenericEditorView::kBreakpointMarker, wxSTC_MARK_BACKGROUND, s.breakpointHighlight,
                 s.breakpointHighlight);
    // About a fifth of full strength (50 of 255), so the text and its colours show through the
    // line highlight.
    c.MarkerSetAlpha(GenericEditorView::kCurrentLineMarker, 50);
    c.MarkerSetAlpha(GenericEditorView::kBreakpointMarker, 50);

    // Yellow in this byte order; the error squiggle below, 0x0000FF, is red.
    c.IndicatorSetForeground(GenericEditorView::kOccurrenceIndicator, colourOf(0x00FFFF));
    c.IndicatorSetStyle(GenericEditorView::kOccurrenceIndicator, wxSTC_INDIC_ROUNDBOX);
    c.IndicatorSetForeground(GenericEditorView::kErrorIndicator, colourOf(0x0000FF));
    c.IndicatorSetStyle(GenericEditorView::kErrorIndicator, wxSTC_INDIC_SQUIGGLE);

    // Completion lists must be joined with line breaks. An entry may then contain spaces, which is
    // the separator Scintilla uses by default.
    c.AutoCompSetSeparator('\n');
    c.AutoCompSetIgnoreCase(true);
}

void GenericControlSetup::clearProgramKeys(EditorControl& c) {
    // A cleared key no longer runs the control's built-in command; Ctrl+D, for one, would
    // duplicate the selection. Keys not listed keep theirs, so Ctrl+Z still undoes.
    for (const int key : {'Q', 'W', 'E', 'R', 'T', 'D', 'G', 'K', 'B'})
        c.CmdKeyClear(key, wxSTC_KEYMOD_CTRL);
    // Bindings are kept per modifier set, so Ctrl+Shift needs its own pass even for letters
    // cleared above.
    for (const int key : {int('2'), int('6'), int(wxSTC_KEY_SUBTRACT),
                          int('Q'), int('W'), int('E'),
                          int('R'), int('Y'), int('O'),
                          int('P'), int('A'), int('S'),
                          int('D'), int('F'), int('G'),
                          int('H'), int('K'), int('Z'),
                          int('X'), int('C'), int('V'),
                          int('B'), int('N')})
        c.CmdKeyClear(key, wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT);
}

} // namespace talvor
