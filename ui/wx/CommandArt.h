#pragma once

#include <wx/bmpbndl.h>

// The toolbar pictures of the commands: the desktop theme's where one fits, else our own drawings.
namespace talvor {

wxBitmapBundle commandArt(unsigned id, const wxSize& size = wxSize(16, 16));

} // namespace talvor
