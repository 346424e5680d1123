/*
 * Draws the project tree's icons in code and packs them into an image list. Small helpers each
 * paint one part, such as a page or a gear, and drawImage layers them into the picture for one
 * image index. makeProjectTreeImages runs through the indexes in order, painting each on its own
 * bitmap over a key colour that then becomes the mask. The helpers leave their pen and brush set,
 * so later drawing in the same icon starts from that state.
 */
#include "panes/wx/ProjectTreeIcons.h"

#include "panes/ProjectTreeRules.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace talvor {

namespace {

constexpr int kIconSize = 16;
// Key colour for the mask: pixels of exactly this magenta turn see-through, so no icon may draw
// with it.
const wxColour kTransparent(255, 0, 255);
const wxColour kFolderYellow(232, 190, 80);
const wxColour kIconOutline(90, 90, 90);
const wxColour kJavaBlue(40, 90, 200);

void page(wxDC& dc) {
    dc.SetPen(wxPen(kIconOutline));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(3, 1, 10, 14);
}

void lines(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(150, 150, 150)));
    for (int y = 4; y <= 12; y += 2)
        dc.DrawLine(5, y, 11, y);
}

void letterJ(wxDC& dc) {
    dc.SetPen(wxPen(kJavaBlue, 2));
    dc.DrawLine(10, 4, 10, 11);
    dc.DrawLine(10, 11, 6, 11);
    dc.DrawLine(6, 11, 6, 9);
}

void folder(wxDC& dc, bool open) {
    dc.SetPen(wxPen(kIconOutline));
    dc.SetBrush(wxBrush(kFolderYellow));
    dc.DrawRectangle(1, 3, 6, 3);
    dc.DrawRectangle(1, 5, 14, 9);
    if (open) {
        dc.SetBrush(wxBrush(wxColour(250, 220, 120)));
        wxPoint flap[] = {{3, 8}, {15, 8}, {13, 14}, {1, 14}};
        dc.DrawPolygon(4, flap);
    }
}

void warning(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(120, 80, 0)));
    dc.SetBrush(wxBrush(wxColour(250, 200, 0)));
    wxPoint sign[] = {{11, 8}, {15, 15}, {7, 15}};
    dc.DrawPolygon(3, sign);
}

void window(wxDC& dc, const wxColour& title) {
    dc.SetPen(wxPen(kIconOutline));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(1, 2, 14, 12);
    dc.SetBrush(wxBrush(title));
    dc.DrawRectangle(1, 2, 14, 3);
}

void gear(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.SetBrush(wxBrush(wxColour(160, 160, 160)));
    dc.DrawCircle(11, 11, 3);
}

// Later parts paint over earlier ones, so the page or window comes first and a gear or warning
// sign last.
void drawImage(wxDC& dc, int index) {
    switch (index) {
    case kImageWorkspace:
        window(dc, wxColour(70, 110, 180));
        // The pen is still the outline set by window(), so just the fill changes.
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(4, 6, 11, 9);
        break;
    case kImageApplicationProject:
        dc.SetPen(wxPen(kIconOutline));
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(1, 2, 13, 11);
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawLine(3, 5, 6, 5);
        gear(dc);
        break;
    case kImageFolder:
        folder(dc, false);
        break;
    case kImageSourceFile:
        page(dc);
        letterJ(dc);
        break;
    case kImageOtherFile:
        page(dc);
        lines(dc);
        break;
    case kImageBroken: {
        page(dc);
        dc.SetPen(wxPen(wxColour(200, 30, 30), 2));
        wxPoint tear[] = {{3, 8}, {6, 6}, {9, 9}, {13, 7}};
        dc.DrawLines(4, tear);
        break;
    }
    case kImageOpenFolder:
        folder(dc, true);
        break;
    case kImageSourceWarning:
    case kImageSourceWarning2:
        page(dc);
        letterJ(dc);
        warning(dc);
        break;
    case kImageArchive:
        dc.SetPen(wxPen(kIconOutline));
        dc.SetBrush(wxBrush(wxColour(170, 120, 60)));
        dc.DrawRectangle(2, 3, 12, 11);
        dc.SetPen(wxPen(wxColour(240, 220, 120)));
        dc.DrawLine(8, 3, 8, 14);
        break;
    case kImageAppletProject:
        window(dc, wxColour(60, 150, 90));
        gear(dc);
        break;
    case kImageWebProject:
        dc.SetPen(wxPen(kJavaBlue));
        dc.SetBrush(wxBrush(wxColour(120, 180, 240)));
        dc.DrawCircle(7, 7, 6);
        dc.DrawLine(1, 7, 13, 7);
        gear(dc);
        break;
    // An index without a picture of its own gets the blank page rather than an empty bitmap.
    case kImageBlankPage:
    default:
        page(dc);
        break;
    }
}

} // namespace

// The list is allocated with new and not kept here: the caller takes it over.
wxImageList* makeProjectTreeImages(const std::vector<wxColour>& solidColours) {
    auto* images = new wxImageList(kIconSize, kIconSize, true, kProjectTreeImageCount);
    for (int index = 0; index < kProjectTreeImageCount; ++index) {
        wxBitmap bitmap(kIconSize, kIconSize, 24);
        {
            // The block ends the DC's life before Add: a bitmap still selected into a memory DC
            // must not be used elsewhere.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(kTransparent));
            dc.Clear();
            // A short list covers the first images alone: with 3 colours, 0 to 2 are solid and 3
            // onwards are drawn.
            if (static_cast<std::size_t>(index) < solidColours.size()) {
                dc.SetPen(wxPen(solidColours[static_cast<std::size_t>(index)]));
                dc.SetBrush(wxBrush(solidColours[static_cast<std::size_t>(index)]));
                dc.DrawRectangle(0, 0, kIconSize, kIconSize);
            } else {
                drawImage(dc, index);
            }
        }
        // Add numbers the images in the order they come, which keeps this loop's index equal to
        // the image's number in the list.
        images->Add(bitmap, kTransparent);
    }
    return images;
}

} // namespace talvor
