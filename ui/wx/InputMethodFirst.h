#pragma once

class wxWindow;

// A window's accelerators see a key before the text field that has the focus: in the main window a
// tree's label editor or a bar's box would lose Ctrl+Shift+U (the input method's way to type a letter
// by its code) or an input method's own switch to the menu's commands. Offered first to the focused
// field's input method, a key it takes composes there, and every other key goes on to the
// accelerators as before. UI thread only.
namespace talvor {

class InputMethodFirst {
public:
    // For the top-level window's key hook: true when the key being handled, held with Ctrl or Alt, was
    // taken by the input method of the text field focused in `topLevel`.
    static bool offerCurrentKey(wxWindow& topLevel);
};

} // namespace talvor
