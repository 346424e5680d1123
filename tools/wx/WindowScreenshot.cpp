/*
 * Copies what the screen shows at the place of a window's client area into a bitmap and writes
 * that as PNG.
 */
#include "tools/wx/WindowScreenshot.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

namespace talvor {

bool saveWindowScreenshot(wxWindow& window, const std::string& pngPath) {
    window.Update();
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size.x, size.y);
    {
        // The inner scope ends the memory DC's hold on the bitmap before the bitmap is converted.
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    wxInitAllImageHandlers();
    return bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(pngPath), wxBITMAP_TYPE_PNG);
}

} // namespace talvor
