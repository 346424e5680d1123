#pragma once

#include <wx/colour.h>
#include <wx/imaglist.h>

// The images of the class view (8: class, private, protected and other method, private, protected
// and other field, group), the tag view (1) and the package pane (5: project, package, runtime
// library, package with a warning, unused), drawn here: each index is a shape of its own colour,
// so that rows can be told apart on a screenshot.
namespace talvor {

enum class OutlineStrip { ClassView, TagView, PackagePane };

int outlineImageCount(OutlineStrip strip);
// The colour that fills the image; black outside the strip.
wxColour outlineImageColour(OutlineStrip strip, int index);
wxImageList* makeOutlineImages(OutlineStrip strip);

} // namespace talvor
