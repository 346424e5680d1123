#pragma once

#include "ui/wx/DlgWizard1.h"
#include "ui/wx/DlgWizardPane.h"

// The wizards' pages sized to their content at the font the desktop gives: their rectangles come in
// dialog units, but a text box, a choice or a button of the toolkit may need more height than its
// rectangle gives, and a "..." button more width. The page's rows then move down by what the rows
// above them grew, controls spanning rows grow with them, a narrow button grows to its left at the
// cost of the box beside it; and the wizard grows until its tallest page fits.
namespace talvor {

class PageFit {
public:
    // Fits the page's placed controls at its current size; the height the page needs, in pixels.
    static int fitPage(DlgWizardPane& page);
    // Fits every page of the wizard and makes its client area tall enough for the tallest one.
    static void fitWizard(DlgWizard1& wizard);
};

} // namespace talvor
