#include "GuiTestSupport.h"

#include "dialogs/wx/CSplashDlg.h"

#include <gtest/gtest.h>

#include <wx/event.h>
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

} // namespace

} // namespace talvor
