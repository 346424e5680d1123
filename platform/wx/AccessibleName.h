#pragma once

#include <wx/string.h>

class wxWindow;

// Names a native control to assistive tools where its caption stands beside it as a label of its
// own: a colour button shows only its colour; tells what a top-level window is. UI thread only.
namespace talvor {

class AccessibleName {
public:
    // A picker is named by its button.
    static void set(wxWindow& control, const wxString& name);
    // The name a control is read by (empty when it has none).
    static wxString of(wxWindow& control);
    // A control that names a field without being a label of its own (a radio button over the
    // drop-down list it enables): the field is read by it, as by a label tied to it.
    static void labelledBy(wxWindow& field, wxWindow& label);
    // A text label beside no field names none (the toolkit may have tied it to the control made
    // after it).
    static void labelsNothing(wxWindow& label);
    // wx's dialogs are plain GTK windows, read as frames: a dialog is read as a dialog, a message box
    // as an alert whose description is its text (read as it opens).
    static void dialog(wxWindow& window);
    static void alert(wxWindow& window, const wxString& text);
};

} // namespace talvor
