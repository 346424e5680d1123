/*
 * Draws the wizards' header pictures, template icons and small list images in code instead of
 * loading them. A WizardPicture is mapped to a colour and a motif, and tile paints both for the
 * header and the template icons; the 16 pixel images come from small, empty16 and checkBox. Icons
 * are painted over a mask colour that then becomes transparent. The image lists are addressed by
 * position, so the order of the Add calls must stay in step with the indexes their users pass.
 */
#include "dialogs/wx/WizardPictures.h"

#include <wx/dcmemory.h>

#include <cmath>

namespace talvor {

namespace {

// Every pixel of exactly this magenta turns transparent in a masked image, so no drawing colour
// may equal it.
const wxColour kMaskColour(255, 0, 255);
const wxColour kInk(60, 60, 60);
const wxColour kPackageColour(205, 150, 50);
const wxColour kTypeColour(200, 90, 20);
const wxColour kInterfaceColour(40, 150, 90);
const wxColour kCheckColour(0, 110, 200);

// The motif drawn in white on a picture's tile.
enum class Motif { Page, LetterC, LetterI, Boxes, Console, Window, Globe };

// The switch has no default, so a compiler can warn when a new picture lacks a case. The return
// after it serves values outside the enum.
Motif motifOf(WizardPicture picture) {
    switch (picture) {
    case WizardPicture::NewFile:
        return Motif::Page;
    case WizardPicture::NewClass:
        return Motif::LetterC;
    case WizardPicture::NewInterface:
        return Motif::LetterI;
    case WizardPicture::NewPackage:
        return Motif::Boxes;
    case WizardPicture::JavaApplication:
        return Motif::Console;
    case WizardPicture::AppletApplication:
        return Motif::Window;
    case WizardPicture::WebApplication:
        return Motif::Globe;
    }
    return Motif::Page;
}

// The motif inside the rectangle, in white lines and fills.
void drawMotif(wxDC& dc, Motif motif, const wxRect& r) {
    // Sizes are fractions of the rectangle in integer arithmetic, so one drawing serves both tile
    // sizes. The line width is a twelfth of the width: 4 for the header's 56 pixels, 2 for an
    // icon's 30, and never below 1.
    const int w = r.width;
    const int h = r.height;
    const int line = std::max(1, w / 12);
    dc.SetPen(wxPen(*wxWHITE, line));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (motif) {
    case Motif::Page: {
        // A sheet with its top right corner cut off. In the icon rectangle at 1, 1 with side 30,
        // the cut runs from 19, 6 to 23, 11.
        const wxPoint page[] = {{r.x + w / 4, r.y + h / 6},
                                {r.x + w * 3 / 5, r.y + h / 6},
                                {r.x + w * 3 / 4, r.y + h / 3},
                                {r.x + w * 3 / 4, r.y + h * 5 / 6},
                                {r.x + w / 4, r.y + h * 5 / 6}};
        dc.DrawPolygon(5, page);
        break;
    }
    case Motif::LetterC:
        // Angles run counterclockwise from three o'clock, so 45 to 315 leaves a quarter open on
        // the right, which makes the C.
        dc.DrawEllipticArc(r.x + w / 4, r.y + h / 6, w / 2, h * 2 / 3, 45, 315);
        break;
    case Motif::LetterI:
        dc.DrawLine(r.x + w / 2, r.y + h / 5, r.x + w / 2, r.y + h * 4 / 5);
        dc.DrawLine(r.x + w * 2 / 5, r.y + h / 5, r.x + w * 3 / 5, r.y + h / 5);
        dc.DrawLine(r.x + w * 2 / 5, r.y + h * 4 / 5, r.x + w * 3 / 5, r.y + h * 4 / 5);
        break;
    case Motif::Boxes:
        // Two boxes meet at the middle of the lower half; the third stands centred above them,
        // from 7/20 to 13/20 of the width.
        dc.DrawRectangle(r.x + w / 5, r.y + h / 2, w * 3 / 10, h / 3);
        dc.DrawRectangle(r.x + w / 2, r.y + h / 2, w * 3 / 10, h / 3);
        dc.DrawRectangle(r.x + w * 7 / 20, r.y + h / 6, w * 3 / 10, h / 3);
        break;
    case Motif::Console:
        dc.DrawRectangle(r.x + w / 6, r.y + h / 5, w * 2 / 3, h * 3 / 5);
        // Two strokes meeting at the centre form a prompt sign pointing right.
        dc.DrawLine(r.x + w / 3, r.y + h * 2 / 5, r.x + w / 2, r.y + h / 2);
        dc.DrawLine(r.x + w / 2, r.y + h / 2, r.x + w / 3, r.y + h * 3 / 5);
        break;
    case Motif::Window:
        dc.DrawRectangle(r.x + w / 6, r.y + h / 5, w * 2 / 3, h * 3 / 5);
        // The white brush fills only the strip along the top, as a title bar; the frame before it
        // was drawn with the transparent brush.
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(r.x + w / 6, r.y + h / 5, w * 2 / 3, h / 6);
        break;
    case Motif::Globe:
        dc.DrawEllipse(r.x + w / 5, r.y + h / 6, w * 3 / 5, h * 2 / 3);
        dc.DrawEllipse(r.x + w * 2 / 5, r.y + h / 6, w / 5, h * 2 / 3);
        dc.DrawLine(r.x + w / 5, r.y + h / 2, r.x + w * 4 / 5, r.y + h / 2);
        break;
    }
}

// A rounded tile of the colour with the motif, on the background colour.
wxBitmap tile(int width, int height, const wxColour& background, const wxColour& colour, Motif motif,
              const wxRect& area) {
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the memory DC before the bitmap is used further: a bitmap still
        // selected into a DC must not get a mask or be drawn elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        // 100 would keep the colour, so 70 gives the tile a darker outline.
        dc.SetPen(wxPen(colour.ChangeLightness(70)));
        dc.SetBrush(wxBrush(colour));
        dc.DrawRoundedRectangle(area, std::max(2, area.width / 8));
        drawMotif(dc, motif, area);
    }
    return bitmap;
}

// A 16 by 16 image with an inked outline: a circle of 14 pixels, or a box 14 wide and 11 high.
// What lies around the shape becomes transparent.
wxBitmap small(const wxColour& colour, bool round) {
    wxBitmap bitmap(16, 16, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kMaskColour));
        dc.Clear();
        dc.SetPen(wxPen(kInk));
        dc.SetBrush(wxBrush(colour));
        if (round)
            dc.DrawEllipse(1, 1, 14, 14);
        else
            dc.DrawRectangle(1, 3, 14, 11);
    }
    // The mask is made from the finished pixels, so it comes after drawing. The bitmap takes
    // ownership of it.
    bitmap.SetMask(new wxMask(bitmap, kMaskColour));
    return bitmap;
}

// A fully transparent image that fills a position in an image list, so that the images after it
// keep their indexes.
wxBitmap empty16() {
    wxBitmap bitmap(16, 16, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kMaskColour));
        dc.Clear();
    }
    bitmap.SetMask(new wxMask(bitmap, kMaskColour));
    return bitmap;
}

wxBitmap checkBox(bool checked) {
    wxBitmap bitmap(16, 16, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kMaskColour));
        dc.Clear();
        dc.SetPen(wxPen(kInk));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 1, 14, 14);
        if (checked) {
            // Without a pen the fill has no outline. It covers 3 to 12 inside the frame at 1 and
            // 14, which leaves a white ring one pixel wide between them.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(kCheckColour));
            dc.DrawRectangle(3, 3, 10, 10);
            dc.SetPen(wxPen(*wxWHITE, 2));
            dc.DrawLine(5, 8, 7, 10);
            dc.DrawLine(7, 10, 11, 5);
        }
    }
    bitmap.SetMask(new wxMask(bitmap, kMaskColour));
    return bitmap;
}

// The order is the icon index, for makeTemplateIcons and templateIconColour alike. The bound of 4
// in templateIconColour must follow the length of this array.
constexpr WizardPicture kTemplatePictures[] = {WizardPicture::NewFile, WizardPicture::JavaApplication,
                                               WizardPicture::AppletApplication,
                                               WizardPicture::WebApplication};

} // namespace

wxColour wizardPictureColour(WizardPicture picture) {
    switch (picture) {
    case WizardPicture::NewFile:
        return {70, 130, 180};
    case WizardPicture::NewClass:
        return kTypeColour;
    case WizardPicture::NewInterface:
        return kInterfaceColour;
    case WizardPicture::NewPackage:
        return {150, 110, 40};
    case WizardPicture::JavaApplication:
        return {180, 40, 60};
    case WizardPicture::AppletApplication:
        return {110, 70, 170};
    case WizardPicture::WebApplication:
        return {20, 140, 150};
    }
    return *wxBLACK;
}

// The tile covers 40 to 95 across and 6 to 57 down, which leaves 4 pixels at the right and 6 above
// and below.
wxBitmap wizardHeaderPicture(WizardPicture picture) {
    // On the header band's white, at its right.
    return tile(100, 64, *wxWHITE, wizardPictureColour(picture), motifOf(picture), wxRect(40, 6, 56, 52));
}

wxColour templateIconColour(int index) {
    return index >= 0 && index < 4 ? wizardPictureColour(kTemplatePictures[index]) : *wxBLACK;
}

// The caller gets a list made with new that nothing here keeps or deletes; the same holds for the
// other make functions.
wxImageList* makeTemplateIcons() {
    auto* images = new wxImageList(32, 32, true, 4);
    for (WizardPicture picture : kTemplatePictures) {
        wxBitmap icon =
            tile(32, 32, kMaskColour, wizardPictureColour(picture), motifOf(picture), wxRect(1, 1, 30, 30));
        // Makes the one pixel margin and the corners outside the rounded tile transparent.
        icon.SetMask(new wxMask(icon, kMaskColour));
        images->Add(icon);
    }
    return images;
}

// Index 1, the blank image, and any index outside the list give the mask colour, which stands for
// no icon.
wxColour fileListIconColour(int index) {
    switch (index) {
    case 0:
        return {150, 150, 150};
    case 2:
        return {230, 190, 70};
    case 3:
        return kTypeColour;
    case 4:
        return {90, 150, 210};
    default:
        return kMaskColour;
    }
}

wxImageList* makeFileListImages() {
    auto* images = new wxImageList(16, 16, true, 5);
    images->Add(small(fileListIconColour(0), false));
    images->Add(empty16());
    images->Add(small(fileListIconColour(2), false));
    images->Add(small(fileListIconColour(3), true));
    images->Add(small(fileListIconColour(4), false));
    return images;
}

// Only positions 1, the package box, and 4, the type circle, show something; 0, 2 and 3 are blank.
wxImageList* makeBrowserImages() {
    auto* images = new wxImageList(16, 16, true, 5);
    images->Add(empty16());
    images->Add(small(kPackageColour, false));
    images->Add(empty16());
    images->Add(empty16());
    images->Add(small(kTypeColour, true));
    return images;
}

// Position 0 is blank, 1 is the interface circle and 2 the package box, so the package index
// differs from the browser list's.
wxImageList* makeInterfaceImages() {
    auto* images = new wxImageList(16, 16, true, 3);
    images->Add(empty16());
    images->Add(small(kInterfaceColour, true));
    images->Add(small(kPackageColour, false));
    return images;
}

// Eight blank images put the checked box at index 8 and the unchecked one at 9.
wxImageList* makeCheckStateImages() {
    auto* images = new wxImageList(16, 16, true, 10);
    for (int i = 0; i < 8; ++i)
        images->Add(empty16());
    images->Add(checkBox(true));
    images->Add(checkBox(false));
    return images;
}

wxColour checkMarkColour() {
    return kCheckColour;
}

wxColour packageIconColour() {
    return kPackageColour;
}

} // namespace talvor
