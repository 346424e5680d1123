#pragma once

#include <wx/colour.h>
#include <wx/image.h>

#include <wx/stc/stc.h>

// The images of the member list, under the numbers the list's entries carry after "?": 1 a type,
// 2-4 private, protected and other methods (magenta), 5-7 the same for fields and variables
// (blue), 8 a package. Our own drawings: a shape per access, a colour per kind.
namespace talvor {

class MemberListImages {
public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 8;

    // The drawn image of the number (16 x 16 for 1 and 8, 12 x 12 for the others); an empty image
    // for any other number.
    static wxImage image(int number);
    // The colour the number's shape is drawn in.
    static wxColour colour(int number);
    // Registers the eight images with the control under their numbers.
    static void registerAll(wxStyledTextCtrl& control);
};

} // namespace talvor
