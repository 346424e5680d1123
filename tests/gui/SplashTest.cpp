#include "GuiTestSupport.h"

#include "dialogs/wx/CSplashDlg.h"
#include "ui/wx/MenuBarPress.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/splash.h>
#include <wx/uiaction.h>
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

wxSplashScreen* shownSplash() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxSplashScreen*>(window); found != nullptr && found->IsShown())
            return found;
    return nullptr;
}

// Its timer's close waits for the program to read the input already waiting: a press on the menu
// bar made while the splash showed, which a busy start has not read yet when the time is up, is
// still the splash's and opens no menu. Once it has gone, a press is the user's own.
TEST(SplashTest, APressMadeWhileItShowedIsItsOwnThoughItsTimeRunsOutBeforeTheProgramReadsIt) {
    // The main window with its menu bar is up behind it, as when the program starts.
    int opened = 0;
    wxFrame* frame = guitest::frameWithFileMenu("behind", opened);
    wxMenuBar* bar = frame->GetMenuBar();
    MenuBarPress::watch(*bar, &CSplashDlg::takeMenuBarPress);
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame->GetScreenPosition() + wxPoint(12, 8));
    guitest::settle();

    CSplashDlg::showSplashScreen(600000);
    guitest::settle();
    wxSplashScreen* splash = shownSplash();
    ASSERT_NE(splash, nullptr);
    // The press on File reaches a program busy elsewhere, whose splash time runs out before it
    // reads the press; then its loop goes on as ever, the input it has before its idle call.
    mouse.MouseDown();
    wxMilliSleep(200);
    splash->Close(true); // what its timer does
    for (int round = 0; round < 20; ++round) {
        while (wxEventLoopBase::GetActive()->Pending())
            wxEventLoopBase::GetActive()->Dispatch();
        wxMilliSleep(10);
    }
    mouse.MouseUp();
    guitest::settle();
    EXPECT_FALSE(CSplashDlg::isShown());
    EXPECT_EQ(opened, 0) << "the press made while the splash showed opened the menu";

    // A time that runs out with no input waiting closes it; the next press is the user's.
    CSplashDlg::showSplashScreen(600000);
    guitest::settle();
    splash = shownSplash();
    ASSERT_NE(splash, nullptr);
    splash->Close(true);
    guitest::settle();
    EXPECT_FALSE(CSplashDlg::isShown());
    EXPECT_FALSE(CSplashDlg::takeMenuBarPress());
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    EXPECT_FALSE(CSplashDlg::preTranslateAppMessage(click));
    mouse.MouseClick();
    for (int i = 0; i < 20 && opened == 0; ++i)
        guitest::settle();
    EXPECT_EQ(opened, 1);
    mouse.Char(WXK_ESCAPE);
    guitest::settle();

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
