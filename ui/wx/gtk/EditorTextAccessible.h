#pragma once

#include <atk/atk.h>

class wxString;
class wxStyledTextCtrl;

// The text object assistive tools read of an editor control, which GTK leaves mute: its characters,
// words and lines, caret and selection, and where each character is drawn; and what tools are told
// as the caret moves and the text changes. The object is made and kept by AccessibleWindows. UI
// thread only.
namespace talvor {

class EditorTextAccessible {
public:
    // The object type (a GTK container accessible with ATK's text interface).
    static GType type();
    // The control the object reads (null once its widget is destroyed); the caret and selection it
    // starts from.
    static void attach(AtkObject* object, wxStyledTextCtrl* control);
    static wxStyledTextCtrl* control(AtkObject* object);
    // The caret or the selection may have moved: tools hear what did.
    static void caretMoved(AtkObject* object);
    // Any change of the control's text (the control's modification type, its position and length in
    // bytes), told to assistive tools or not: the character offsets follow it.
    static void textModified(AtkObject* object, int modificationType, int position, int length);
    // Whether changes of the control's text are told: while it has the keys, and a text in no document
    // (the search results) also while another window has them, as the native output texts do.
    static bool tellsChanges(const wxStyledTextCtrl& control);
    // Text put in (or taken out) at the control position `position`.
    static void textChanged(AtkObject* object, bool inserted, int position, const wxString& text);
};

} // namespace talvor
