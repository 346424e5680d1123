#pragma once

#include "project/settings/EditorTextStyle.h"

#include <wx/colour.h>

// The settings' colours (0x00BBGGRR) in and out of the colour pickers.
namespace talvor {

class OptionsColour {
public:
    static wxColour toWx(ColorRef colour) {
        return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
    static ColorRef fromWx(const wxColour& colour) {
        return static_cast<ColorRef>(colour.Red()) | (static_cast<ColorRef>(colour.Green()) << 8) |
               (static_cast<ColorRef>(colour.Blue()) << 16);
    }
};

} // namespace talvor
