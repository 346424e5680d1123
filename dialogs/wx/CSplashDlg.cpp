#include "dialogs/wx/CSplashDlg.h"

#include "core/LogLine.h"
#include "core/Version.h"

#include <wx/dcmemory.h>
#include <wx/splash.h>

namespace talvor {

wxSplashScreen* CSplashDlg::splash_ = nullptr;

wxBitmap CSplashDlg::picture() {
    wxBitmap bitmap(560, 400, 24);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(0, 0, 560, 400), wxColour(0x1E, 0x3A, 0x5F), wxColour(0x3C, 0x78, 0xB4),
                          wxSOUTH);
    dc.SetBrush(wxBrush(wxColour(0xF2, 0xA9, 0x00)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 300, 560, 8);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(34).Bold().Family(wxFONTFAMILY_SWISS));
    dc.DrawText(kProductName, 40, 150);
    dc.SetFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS));
    dc.DrawText(wxString("Java and web IDE  ") + kProductVersion, 44, 215);
    dc.DrawText("Starting...", 44, 330);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void CSplashDlg::showSplashScreen(int periodMs) {
    if (splash_ != nullptr) {
        return;
    }
    splash_ = new wxSplashScreen(picture(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, periodMs, nullptr,
                                 wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP);
    // Closed by its timer or by us: either way the pointer is cleared as the window goes. The timer
    // closes it and the window is deleted at a later idle call, which a busy start delays: from the
    // close on it is gone for the user, and a press meanwhile is the user's own.
    const auto gone = [](wxEvent& event) {
        if (event.GetEventObject() == splash_) {
            splash_ = nullptr;
            TLOG_INFO(logcat::GuiConsistency, "splash closed");
        }
        event.Skip();
    };
    splash_->Bind(wxEVT_CLOSE_WINDOW, gone);
    splash_->Bind(wxEVT_DESTROY, gone);
    splash_->Update();
}

void CSplashDlg::hideSplashScreen() {
    if (splash_ != nullptr) {
        wxSplashScreen* splash = splash_;
        splash_ = nullptr;
        TLOG_INFO(logcat::GuiConsistency, "splash closed");
        splash->Destroy();
    }
}

bool CSplashDlg::isShown() {
    return splash_ != nullptr;
}

bool CSplashDlg::takeMenuBarPress() {
    if (!isShown())
        return false;
    hideSplashScreen();
    return true;
}

bool CSplashDlg::preTranslateAppMessage(const wxEvent& event) {
    if (splash_ == nullptr) {
        return false;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN ||
        type == wxEVT_MIDDLE_DOWN) {
        hideSplashScreen();
        return true;
    }
    return false;
}

} // namespace talvor
