#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// The least size the toolkit itself gives a native control, where wx's best size is smaller (a spin
// button's, for one): given less, GTK warns at every measure. UI thread only.
namespace talvor {

class NativeMinimum {
public:
    static wxSize of(wxWindow& control);
};

} // namespace talvor
