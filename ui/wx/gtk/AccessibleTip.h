#pragma once

class wxStyledTextCtrl;
class wxString;

// What assistive tools read of an editor's tip (call tip, hover tip, preview): the control draws it
// in a pop-up window of its own, which GTK shows as a nameless window holding a nameless panel. The
// window is made a tool tip named by the tip's text, its panel a label of that text, and tools hear
// the tip show each time it is shown or its text changes (a call tip paged). UI thread only.
namespace talvor {

class AccessibleTip {
public:
    // The control has just shown `text` in its tip.
    static void shown(wxStyledTextCtrl& control, const wxString& text);
    // The text a reader hears of a tip's text: the page arrows gone, the lines read one after another.
    static wxString spoken(const wxString& text);
};

} // namespace talvor
