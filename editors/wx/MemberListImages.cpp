#include "editors/wx/MemberListImages.h"

#include <wx/bitmap.h>
#include <wx/stc/stc.h>

#include <cstdlib>

namespace talvor {

namespace {

enum class Shape { Square, Diamond, Circle, Folder };

Shape shapeOf(int number) {
    switch (number) {
    case 2:
    case 5:
        return Shape::Square; // private
    case 3:
    case 6:
        return Shape::Diamond; // protected
    case 8:
        return Shape::Folder;
    default:
        return Shape::Circle; // a type, or any other access
    }
}

// Whether pixel (x, y) of a size x size image lies in the shape, with a one-pixel margin.
bool inside(Shape shape, int x, int y, int size) {
    const int last = size - 2;
    if (x < 1 || y < 1 || x > last || y > last)
        return false;
    const int centre2 = size - 1; // twice the centre, so halves stay integers
    const int dx = std::abs(2 * x - centre2);
    const int dy = std::abs(2 * y - centre2);
    switch (shape) {
    case Shape::Square:
        return x >= 2 && y >= 2 && x <= last - 1 && y <= last - 1;
    case Shape::Diamond:
        return dx + dy <= size - 2;
    case Shape::Circle:
        return dx * dx + dy * dy <= (size - 2) * (size - 2);
    case Shape::Folder:
        // A tab on the upper left over a wide body.
        return y >= 4 || (y >= 2 && x <= size / 2);
    }
    return false;
}

} // namespace

wxColour MemberListImages::colour(int number) {
    if (number >= 2 && number <= 4)
        return wxColour(0xFF, 0x4F, 0xFE);
    if (number >= 5 && number <= 7)
        return wxColour(0x32, 0x9F, 0xFF);
    if (number == 1)
        return wxColour(0x2E, 0x8B, 0x57);
    if (number == 8)
        return wxColour(0xC8, 0x8A, 0x20);
    return wxColour();
}

wxImage MemberListImages::image(int number) {
    if (number < kFirst || number > kLast)
        return wxImage();
    const int size = number == 1 || number == 8 ? 16 : 12;
    wxImage drawn(size, size);
    drawn.InitAlpha();
    const wxColour ink = colour(number);
    const Shape shape = shapeOf(number);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool on = inside(shape, x, y, size);
            drawn.SetRGB(x, y, ink.Red(), ink.Green(), ink.Blue());
            drawn.SetAlpha(x, y, on ? 255 : 0);
        }
    }
    return drawn;
}

void MemberListImages::registerAll(wxStyledTextCtrl& control) {
    for (int number = kFirst; number <= kLast; ++number)
        control.RegisterImage(number, wxBitmap(image(number)));
}

} // namespace talvor
