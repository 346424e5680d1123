#pragma once

#include <wx/window.h>

#include <string>

namespace talvor {

// The window's client area as shown on the screen, saved as PNG; false when it could not be written.
bool saveWindowScreenshot(wxWindow& window, const std::string& pngPath);

} // namespace talvor
