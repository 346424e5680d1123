#pragma once

#include <wx/colour.h>
#include <wx/imaglist.h>

#include <vector>

// The project tree's 13 images of 16 by 16 pixels, drawn here (index meanings in
// panes/ProjectTreeRules.h). Tests pass one solid colour per image to tell the rows apart on a
// screenshot.
namespace talvor {

wxImageList* makeProjectTreeImages(const std::vector<wxColour>& solidColours = {});

} // namespace talvor
