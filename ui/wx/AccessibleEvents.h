#pragma once

#include <wx/eventfilter.h>

// Sees every event before its handlers and tells assistive tools, through AccessibleWindows, what
// the toolkit's self-drawn controls leave untold: the editor's caret, text, tips and completion
// list, the part the keys are on in a tab strip, tree, list, grid or property grid, a branch opened
// or closed, the keyboard coming in or going out. Dialogs are named as dialogs, and a dialog or a
// page of one has its labels tied to their fields once it shows. UI thread only.
namespace talvor {

class AccessibleEvents : public wxEventFilter {
public:
    // Once, with the accessible windows; the filter lives as long as the program.
    static void install();

    int FilterEvent(wxEvent& event) override;
};

} // namespace talvor
