#pragma once

// Rectangles of anchored controls and dialog units, in plain integers: the arithmetic of the dialog
// base, headless so that tables test it without a window.
namespace talvor {

struct UiRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const UiRect&) const = default;

    static UiRect fromSize(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
};

// What each edge of a placed control does when the client size changes by dx, dy.
enum AnchorFlag : int {
    kKeepLeft = 1,   // without it the left edge moves by dx
    kKeepTop = 2,    // without it the top edge moves by dy
    kMoveRight = 4,  // the right edge moves by dx
    kMoveBottom = 8, // the bottom edge moves by dy
};

// The dialog's base units: the pixels of 4 horizontal and of 8 vertical dialog units (the font's
// average character width and its height).
struct DluBase {
    int x = 4;
    int y = 8;
};

// The rectangle after the client size changed by dx, dy. A plain difference per edge, so changes
// add up over several steps and the way back restores the rectangle exactly.
UiRect applyAnchors(const UiRect& rect, int flags, int dx, int dy);

// The dialog-unit rectangle in pixels. Each corner is converted, not the size, so that controls
// sharing an edge in dialog units share it in pixels too.
UiRect dluToPixels(const UiRect& dlu, DluBase base);

// a * b / c rounded to the nearest integer, halves away from zero; 0 when c is 0.
int mulDiv(int a, int b, int c);

} // namespace talvor
