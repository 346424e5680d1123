#include "dialogs/wx/CSplashDlg.h"

#include "core/LogLine.h"
#include "core/Version.h"

#include <wx/app.h>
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
    // Its timer's close waits until the program has read the input already waiting (the idle call
    // comes after it): a press made while the splash showed, which a busy start has not read yet,
    // still meets the splash and is taken as the splash's. From the close on it is gone for the
    // user, and a press is the user's own.
    splash_->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        if (event.GetEventObject() != splash_) {
            event.Skip();
            return;
        }
        wxTheApp->CallAfter([splash = splash_] {
            if (splash_ == splash)
                hideSplashScreen("its time was up");
        });
    });
    splash_->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == splash_) {
            splash_ = nullptr;
            TLOG_INFO(logcat::GuiConsistency, "splash closed");
        }
        event.Skip();
    });
    splash_->Update();
}

void CSplashDlg::hideSplashScreen(const char* why) {
    if (splash_ != nullptr) {
        wxSplashScreen* splash = splash_;
        splash_ = nullptr;
        TLOG_INFO(logcat::GuiConsistency, "splash closed: " << why);
        splash->Destroy();
    }
}

bool CSplashDlg::isShown() {
    return splash_ != nullptr;
}

bool CSplashDlg::takeMenuBarPress() {
    if (!isShown())
        return false;
    hideSplashScreen("a press on the menu bar took it");
    return true;
}

bool CSplashDlg::preTranslateAppMessage(const wxEvent& event) {
    if (splash_ == nullptr) {
        return false;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN ||
        type == wxEVT_MIDDLE_DOWN) {
        hideSplashScreen("a press");
        return true;
    }
    return false;
}

} // namespace talvor
