#include "GuiTestSupport.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>

namespace guitest {

void settle() {
    for (int round = 0; round < 20; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        bool busy = false;
        if (loop != nullptr) {
            while (loop->Pending()) {
                loop->Dispatch();
                busy = true;
            }
        }
        busy = wxTheApp->ProcessIdle() || busy;
        wxYield();
        if (!busy && round > 2)
            break;
        wxMilliSleep(10);
    }
}

wxImage capture(wxWindow& window) {
    window.Update();
    settle();
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

std::string keepScreenshot(const wxImage& image, const std::string& name) {
    static const bool handlers = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)handlers;
    const std::string path = std::string(TALVOR_GUI_OUTPUT_DIR) + "/" + name + ".png";
    image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return path;
}

namespace {
bool near(const unsigned char* pixel, const wxColour& colour, int tolerance) {
    return std::abs(pixel[0] - colour.Red()) <= tolerance &&
           std::abs(pixel[1] - colour.Green()) <= tolerance &&
           std::abs(pixel[2] - colour.Blue()) <= tolerance;
}

template <typename Visit>
void scan(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance, Visit visit) {
    const wxRect clipped = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    const unsigned char* data = image.GetData();
    for (int y = clipped.GetTop(); y <= clipped.GetBottom(); ++y)
        for (int x = clipped.GetLeft(); x <= clipped.GetRight(); ++x)
            if (near(data + 3 * (y * image.GetWidth() + x), colour, tolerance))
                visit(x, y);
}
} // namespace

int countPixels(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance) {
    int count = 0;
    scan(image, colour, area, tolerance, [&](int, int) { ++count; });
    return count;
}

wxRect boundsOf(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance) {
    wxRect bounds;
    bool any = false;
    scan(image, colour, area, tolerance, [&](int x, int y) {
        if (!any) {
            bounds = wxRect(x, y, 1, 1);
            any = true;
        } else {
            bounds.Union(wxRect(x, y, 1, 1));
        }
    });
    return bounds;
}

} // namespace guitest
