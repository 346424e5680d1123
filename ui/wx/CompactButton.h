#pragma once

#include <wx/button.h>

// A push button placed smaller than the toolkit's padding allows (the "..." browse buttons of the
// dialog rectangles): the theme's padding would leave its label no room at all, so the button sheds
// its padding and minimum size and draws its label in the space it has.
namespace talvor {

class CompactButton {
public:
    // Makes the button fit the size when its natural size does not; true when it had to.
    static bool fitInto(wxButton& button, const wxSize& size);
};

} // namespace talvor
