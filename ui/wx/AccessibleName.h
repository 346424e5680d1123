#pragma once

#include <wx/string.h>

class wxWindow;

// Names a native control to assistive tools where its caption stands beside it as a label of its
// own: a colour button shows only its colour. UI thread only.
namespace talvor {

class AccessibleName {
public:
    // A picker is named by its button.
    static void set(wxWindow& control, const wxString& name);
};

} // namespace talvor
