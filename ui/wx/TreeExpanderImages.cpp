/*
 * Draws a small filled triangle for each state of a tree's expand button and hands the tree the
 * finished image list. Applying it makes the list at once and again on each system colour change.
 * Both shapes are painted in one colour, blended from the tree's text and background.
 */
#include "ui/wx/TreeExpanderImages.h"

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <array>
#include <cstring>
#include <memory>

namespace talvor {

namespace {

struct Point {
    double x;
    double y;
};

// The theme's arrows in their 16-pixel square (pan-end and pan-down).
constexpr std::array<Point, 3> kCollapsed{{{4.996094, 14}, {11, 8}, {4.996094, 2}}};
constexpr std::array<Point, 3> kExpanded{{{13.996094, 5}, {8, 11}, {1.996094, 5}}};

wxBitmap arrow(const std::array<Point, 3>& points, const wxColour& colour) {
    wxImage image(TreeExpanderImages::kSide, TreeExpanderImages::kSide);
    image.InitAlpha();
    // InitAlpha leaves the image opaque; with alpha cleared, only the arrow shows.
    std::memset(image.GetAlpha(), 0, TreeExpanderImages::kSide * TreeExpanderImages::kSide);
    {
        // The context may write to the image only when destroyed, so this scope closes before the
        // bitmap is made.
        std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(image));
        // The icon's centre on the square's.
        const double shift = (TreeExpanderImages::kSide - 16) / 2.0;
        // Here the shift is (9 - 16) / 2 = -3.5, so the tip at (11, 8) lands on (7.5, 4.5).
        wxGraphicsPath path = context->CreatePath();
        path.MoveToPoint(points[0].x + shift, points[0].y + shift);
        for (std::size_t i = 1; i < points.size(); ++i)
            path.AddLineToPoint(points[i].x + shift, points[i].y + shift);
        path.CloseSubpath();
        context->SetBrush(wxBrush(colour));
        context->FillPath(path);
    }
    return wxBitmap(image);
}

// The 5 rounds to nearest: text 0 on background 255 gives 770 / 10 = 77.
unsigned char mix(unsigned char text, unsigned char background) {
    return static_cast<unsigned char>((text * 7 + background * 3 + 5) / 10);
}

} // namespace

wxImageList* TreeExpanderImages::create(const wxColour& text, const wxColour& background) {
    const wxColour colour(mix(text.Red(), background.Red()), mix(text.Green(), background.Green()),
                          mix(text.Blue(), background.Blue()));
    auto* images = new wxImageList(kSide, kSide, true, 4);
    const wxBitmap collapsed = arrow(kCollapsed, colour);
    const wxBitmap expanded = arrow(kExpanded, colour);
    // The stock button is the same in a selected row.
    for (const wxBitmap* bitmap : {&collapsed, &collapsed, &expanded, &expanded})
        images->Add(*bitmap);
    return images;
}

void TreeExpanderImages::apply(wxTreeCtrl& tree) {
    const auto draw = [&tree] {
        // The tree owns an assigned list and frees the one it replaces.
        tree.AssignButtonsImageList(create(tree.GetForegroundColour(), tree.GetBackgroundColour()));
    };
    draw();
    tree.Bind(wxEVT_SYS_COLOUR_CHANGED, [draw](wxSysColourChangedEvent& event) {
        event.Skip();
        draw();
    });
}

} // namespace talvor
