#pragma once

class wxWindow;
class wxStyledTextCtrl;

namespace talvor {

// The text box that has the keyboard focus, wherever it is: a text field (of a dialog or a bar, the
// label editor of a tree) or a styled text. The keys that edit text (select all, copy, cut, paste,
// undo) belong to it, not to an editor behind it.
class FocusedTextBox {
public:
    // The focused window when it is a text box; null otherwise.
    static wxWindow* get();
    // Whether a text box other than `own` has the focus; a second pane showing own's document (a
    // split view) is own.
    static bool otherThan(wxStyledTextCtrl& own);
};

} // namespace talvor
