/*
 * Draws the small pictures of the class, tag and package trees in memory, from tables that give
 * each picture a fill colour and a shape. looksOf() turns a strip into its table and length, and
 * the count, the colour lookup and the image list are built on it, so an index means the same
 * picture in each. The order of a table's entries is therefore part of what callers rely on.
 */
#include "panes/wx/OutlineImages.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace talvor {

namespace {

constexpr int kSize = 16;
const wxColour kOutline(60, 60, 60);

struct Look {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    // 0 square (classes, projects, packages), 1 circle (methods, tags), 2 diamond (fields), 3 bar
    // (groups, the library).
    int shape;
};

constexpr Look kClassView[] = {{210, 120, 0, 0},  {220, 30, 30, 1}, {230, 200, 0, 1}, {30, 160, 60, 1},
                               {150, 30, 150, 2}, {0, 170, 200, 2}, {40, 70, 220, 2}, {150, 110, 200, 3}};
constexpr Look kTagView[] = {{180, 60, 140, 1}};
constexpr Look kPackagePane[] = {
    {120, 80, 30, 0}, {230, 150, 40, 0}, {60, 120, 180, 3}, {250, 40, 120, 0}, {170, 170, 170, 0}};

std::pair<const Look*, int> looksOf(OutlineStrip strip) {
    switch (strip) {
    case OutlineStrip::ClassView:
        return {kClassView, static_cast<int>(std::size(kClassView))};
    case OutlineStrip::TagView:
        return {kTagView, static_cast<int>(std::size(kTagView))};
    case OutlineStrip::PackagePane:
        return {kPackagePane, static_cast<int>(std::size(kPackagePane))};
    }
    // Reached for a value that is none of the enumerators: with a count of 0, no caller reads
    // through the null pointer.
    return {nullptr, 0};
}

wxBitmap draw(const Look& look) {
    wxBitmap bitmap(kSize, kSize, 24);
    {
        // The inner block ends the DC's life early: the bitmap has to be out of the DC before the
        // mask is made from it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(kOutline));
        dc.SetBrush(wxBrush(wxColour(look.red, look.green, look.blue)));
        switch (look.shape) {
        case 0:
            dc.DrawRectangle(1, 1, 14, 14);
            break;
        case 1:
            dc.DrawEllipse(1, 1, 14, 14);
            break;
        case 2: {
            const wxPoint diamond[] = {{8, 0}, {15, 8}, {8, 15}, {1, 8}};
            dc.DrawPolygon(4, diamond);
            break;
        }
        default:
            dc.DrawRectangle(1, 4, 14, 8);
            break;
        }
    }
    // White turns transparent, so a fill of pure white would vanish; the bitmap takes over the
    // mask.
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}

} // namespace

int outlineImageCount(OutlineStrip strip) {
    return looksOf(strip).second;
}

wxColour outlineImageColour(OutlineStrip strip, int index) {
    const auto [looks, count] = looksOf(strip);
    if (index < 0 || index >= count)
        return *wxBLACK;
    return wxColour(looks[index].red, looks[index].green, looks[index].blue);
}

// Nothing here keeps the list, so the caller has to delete it or hand it to an owner.
wxImageList* makeOutlineImages(OutlineStrip strip) {
    const auto [looks, count] = looksOf(strip);
    auto* images = new wxImageList(kSize, kSize, true, count);
    for (int i = 0; i < count; ++i)
        images->Add(draw(looks[i]));
    return images;
}

} // namespace talvor
