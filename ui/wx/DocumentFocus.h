#pragma once

class wxWindow;

// Escape in a pane gives the keys back to the document in front, as the panes of an IDE do; with no
// document open, to the stop after the window. A window in a dialog is left alone (false), so that
// Escape closes the dialog. UI thread only.
namespace talvor {

class DocumentFocus {
public:
    static bool giveBack(wxWindow& from);
};

} // namespace talvor
