#pragma once

#include <wx/colour.h>
#include <wx/stc/stc.h>

#include <array>
#include <optional>

// What the stock editing control keeps to itself of its looks (the markers' shapes and colours, the
// selection's and visible whitespace's colours), recorded as they are set: the rows the control
// draws itself (collapsed headers, the hovered fold block) need them too.
namespace talvor {

struct MarkerLook {
    int symbol = -1;
    wxColour fore{0, 0, 0};
    wxColour back{255, 255, 255};
    int alpha = wxSTC_ALPHA_NOALPHA;
};

struct ControlLooks {
    std::array<MarkerLook, 32> markers;
    std::optional<wxColour> selectionBack{wxColour(0xC0, 0xC0, 0xC0)}; // the stock default
    std::optional<wxColour> selectionFore;
    std::optional<wxColour> whitespaceFore;
};

} // namespace talvor
