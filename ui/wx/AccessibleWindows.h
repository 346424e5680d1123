#pragma once

class wxString;
class wxStyledTextCtrl;
class wxStyledTextEvent;
class wxTreeCtrl;
class wxTreeItemId;
class wxWindow;

// What assistive tools read of the windows the toolkit leaves mute on GTK: the editor control's text
// with its caret and selection, the page tabs wxAUI draws itself (document tabs, docked pane groups)
// and the other self-drawn parts (AccessibleParts), the links of an HTML page among them. wx has no
// accessibility on GTK; native widgets (menus, buttons, lists, trees, text controls) are already on
// the accessibility tree, these are not. The ATK objects are made in gtk/AccessibleWindows.cpp;
// AccessibleEvents decides when tools are told. UI thread only.
namespace talvor {

class AccessibleWindows {
public:
    // Once the toolkit runs and a first window exists: from then on every editor control and every
    // AUI tab strip answers with its own thin ATK object. Safe to call again.
    static void install();
    // The part with the keyboard focus inside a self-drawn window changed (a page's focused link):
    // tools listening hear that it has the focus now.
    static void focusMoved(wxWindow* window);
    // A self-drawn window's parts were replaced (a page's links after a new page): tools listening
    // hear the parts they were told of removed, those gone defunct, and the window's parts now added.
    static void partsChanged(wxWindow* window);
    // Checks of a self-drawn window's parts were set or cleared (a tree item's box, a check tool):
    // tools listening hear each part whose check changed since they were last told.
    static void checksChanged(wxWindow* window);

    // What the event filter (AccessibleEvents) saw, told to tools listening. An editor's caret or
    // selection moved; its text changed (the offsets follow every change, a reader hears only the
    // focused editor's); its tip shows `text`; the entry the keys are on in its completion list moved.
    static void caretMoved(wxStyledTextCtrl& control);
    static void textModified(wxStyledTextCtrl& control, const wxStyledTextEvent& event);
    static void tipShown(wxStyledTextCtrl& control, const wxString& text);
    static void completionMoved(wxStyledTextCtrl& control);
    // The part the keys are on in a window of parts, or its selection, changed (with `onlyMoved`,
    // told only when the current part is another).
    static void currentMoved(wxWindow& window, bool onlyMoved);
    // A tree's branch opened or closed.
    static void branchToggled(wxTreeCtrl& tree, const wxTreeItemId& item);
    // The keyboard came into, or left, a window of parts.
    static void focusEntered(wxWindow& window);
    static void focusLeft(wxWindow& window);
};

} // namespace talvor
