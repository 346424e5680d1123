#include "GuiTestSupport.h"

#include "dialogs/wx/CSplashDlg.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/splash.h>
#include <wx/utils.h>

#include <vector>

namespace talvor {

namespace {

using talvor::CSplashDlg;

TEST(SplashTest, ClosesOnItsTimer) {
    CSplashDlg::showSplashScreen(150);
    ASSERT_TRUE(CSplashDlg::isShown());
    for (int i = 0; i < 100 && CSplashDlg::isShown(); ++i) {
        guitest::settle();
        wxMilliSleep(20);
    }
    EXPECT_FALSE(CSplashDlg::isShown());
}

TEST(SplashTest, APressClosesItAndAReleaseOrMoveDoesNot) {
    CSplashDlg::showSplashScreen(600000);
    guitest::settle();
    for (wxEventType passive :
         std::vector<wxEventType>{wxEVT_KEY_UP, wxEVT_MOTION, wxEVT_LEFT_UP, wxEVT_MOUSEWHEEL}) {
        wxKeyEvent key(passive);
        wxMouseEvent mouse(passive);
        const wxEvent& event = passive == wxEVT_KEY_UP ? static_cast<const wxEvent&>(key) : mouse;
        EXPECT_FALSE(CSplashDlg::preTranslateAppMessage(event));
        EXPECT_TRUE(CSplashDlg::isShown());
    }
    for (wxEventType press : std::vector<wxEventType>{wxEVT_LEFT_DOWN, wxEVT_KEY_DOWN}) {
        CSplashDlg::showSplashScreen(600000);
        wxKeyEvent key(press);
        wxMouseEvent mouse(press);
        const wxEvent& event = press == wxEVT_KEY_DOWN ? static_cast<const wxEvent&>(key) : mouse;
        EXPECT_TRUE(CSplashDlg::preTranslateAppMessage(event));
        EXPECT_FALSE(CSplashDlg::isShown());
        guitest::settle();
    }
    // With no splash up, presses pass untouched.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    EXPECT_FALSE(CSplashDlg::preTranslateAppMessage(click));
}

// Its timer closes it and the window goes at a later idle call, which a busy start delays. From the
// close on it takes no press: one on the menu bar meanwhile opens the menu, as the user meant.
TEST(SplashTest, ASplashItsTimerClosedTakesNoPressBeforeItIsDeleted) {
    // The main window is up behind it, as when the program starts.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "behind");
    frame->Show();
    CSplashDlg::showSplashScreen(600000);
    guitest::settle();
    wxSplashScreen* splash = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxSplashScreen*>(window); found != nullptr && found->IsShown())
            splash = found;
    ASSERT_NE(splash, nullptr);
    splash->Close(true); // what its timer does; no idle call follows yet
    EXPECT_FALSE(CSplashDlg::isShown());
    EXPECT_FALSE(CSplashDlg::takeMenuBarPress());
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    EXPECT_FALSE(CSplashDlg::preTranslateAppMessage(click));
    guitest::settle();
    EXPECT_FALSE(CSplashDlg::isShown());

    // One still up takes the press on the menu bar and goes.
    CSplashDlg::showSplashScreen(600000);
    guitest::settle();
    EXPECT_TRUE(CSplashDlg::takeMenuBarPress());
    EXPECT_FALSE(CSplashDlg::isShown());
    guitest::settle();
    frame->Destroy();
    guitest::settle();
}

} // namespace

} // namespace talvor
