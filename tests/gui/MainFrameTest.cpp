// The main frame in this process: its panes, bars and layouts, closed and made again as a restart
// makes it.
#include "MainFrameFixture.h"

#include "editors/OpenDocumentRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/wx/WxUiPoster.h"
#include "project/ScriptedPrompter.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/wx/OutputsView.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/CQuixGuiApp.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/ProjectTools.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"

#include <gtest/gtest.h>

#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uilocale.h>

#include <fstream>
#include <sstream>

namespace talvor {

namespace {

using namespace talvor;
namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using MainFrameTest = MainFrameFixture;

// The program lays its windows out in the direction the toolkit gives its locale, the "C" one
// it keeps (answered without the toolkit's language table) and any other the system offers.
TEST(ApplicationLayoutTest, TheDirectionIsTheToolkitsForEachLocale) {
    std::vector<wxUILocale> locales{wxUILocale::GetCurrent()};
    for (const char* tag : {"en-US", "de-DE", "ar-EG", "he-IL", "fa-IR"})
        if (wxUILocale locale = wxUILocale::FromTag(tag); locale.IsSupported())
            locales.push_back(locale);
    for (const wxUILocale& locale : locales) {
        SCOPED_TRACE(locale.GetName().utf8_string());
        EXPECT_EQ(CQuixGuiApp::layoutDirectionOf(locale), locale.GetLayoutDirection());
    }
    EXPECT_EQ(wxUILocale::GetCurrent().GetName(), "C");
}

TEST_F(MainFrameTest, AFirstStartShowsTheDefaultArrangementBarsAndStatusFields) {
    CMainFrame& frame = newFrame();
    EXPECT_EQ(frame.GetStatusBar()->GetFieldsCount(), CMainFrame::kStatusFieldCount);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(CMainFrame::kConnectionField), "Connected to: -");
    // The fields fit the bar at the default width and at a narrow one: the message field keeps room
    // for its texts, and the last field ends inside the bar.
    for (const int width : {1000, 640}) {
        frame.SetSize(width, 700);
        guitest::settle();
        wxStatusBar& status = *frame.GetStatusBar();
        wxRect message;
        wxRect last;
        ASSERT_TRUE(status.GetFieldRect(CMainFrame::kMessageField, message));
        ASSERT_TRUE(status.GetFieldRect(CMainFrame::kScrollField, last));
        EXPECT_GE(message.width, status.GetClientSize().x / 5) << width;
        EXPECT_LE(last.GetRight(), status.GetClientSize().x) << width;
    }
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuCount(), 9u);
    ASSERT_NE(bar->FindItem(windowIdOfCommand(33170)), nullptr);
    // Maximized edit is a checked entry of the Window menu, and works from it.
    wxCommandEvent toggle(wxEVT_MENU, windowIdOfCommand(33170));
    frame.ProcessWindowEvent(toggle);
    EXPECT_TRUE(frame.isMaximizedEdit());
    frame.ProcessWindowEvent(toggle);
    EXPECT_FALSE(frame.isMaximizedEdit());
    const DockLayout layout = frame.panes().capture();
    for (int id : DockLayout::paneIds()) {
        EXPECT_EQ(frame.panes().isShown(id), id != pane::kProperties) << id;
        EXPECT_EQ(frame.panes().isInSideBar(id), id == pane::kProperties) << id;
    }
    // The properties' edge tab slides the pane out and back; showing it docks it.
    PaneGroups& panes = frame.panes();
    for (int round = 0; round < 2; ++round) {
        panes.slideOut(pane::kProperties);
        guitest::settle();
        EXPECT_EQ(panes.slidOut(), pane::kProperties);
        EXPECT_TRUE(panes.paneWindow(pane::kProperties)->IsShownOnScreen());
        panes.slideOut(pane::kProperties);
        EXPECT_EQ(panes.slidOut(), 0);
        EXPECT_FALSE(panes.paneWindow(pane::kProperties)->IsShown());
    }
    panes.slideOut(pane::kProperties);
    panes.showPane(pane::kProperties);
    guitest::settle();
    EXPECT_EQ(panes.slidOut(), 0);
    EXPECT_TRUE(panes.isShown(pane::kProperties));
    EXPECT_FALSE(panes.isInSideBar(pane::kProperties));
    EXPECT_FALSE(panes.capture().find(pane::kProperties)->sideBar);
    panes.hidePane(pane::kProperties);
    EXPECT_EQ(layout.find(pane::kOutline)->group, pane::kProjectManager);
    EXPECT_EQ(layout.find(pane::kSearch)->group, pane::kOutputs);
    closeFrame(frame);
    EXPECT_NE(readFile(layoutPath()).find("<NormalSetting>"), std::string::npos);
    EXPECT_NE(readFile(layoutPath()).find("<RunSetting>"), std::string::npos);
}

TEST_F(MainFrameTest, AMovedGroupTheRunLayoutAndMaximizedEditSurviveARestart) {
    {
        CMainFrame& frame = newFrame();
        // The user docks the outputs on the right and shows the properties.
        DockLayout moved = frame.panes().capture();
        for (int id : {pane::kOutputs, pane::kSearch, pane::kBookmarks}) {
            moved.find(id)->side = DockSide::Right;
        }
        moved.find(pane::kProperties)->shown = true;
        moved.find(pane::kProperties)->sideBar = false;
        moved.setPerspective("");
        frame.panes().apply(moved);
        guitest::settle();
        closeFrame(frame);
    }
    {
        CMainFrame& frame = newFrame();
        const DockLayout layout = frame.panes().capture();
        EXPECT_EQ(layout.find(pane::kOutputs)->side, DockSide::Right);
        EXPECT_TRUE(frame.panes().isShown(pane::kProperties));

        // A run switches to its own arrangement and back.
        frame.loadDockingLayout(DockLayout::kRun);
        EXPECT_EQ(frame.layoutId(), DockLayout::kRun);
        EXPECT_FALSE(frame.panes().isShown(pane::kSearch));
        EXPECT_FALSE(frame.panes().isShown(pane::kProperties));
        frame.loadDockingLayout(DockLayout::kNormal);
        EXPECT_TRUE(frame.panes().isShown(pane::kProperties));
        EXPECT_EQ(frame.panes().capture().find(pane::kOutputs)->side, DockSide::Right);

        // Maximized edit puts every open pane into the side bars, and closing in it leaves the
        // stored layout alone.
        frame.setMaximizedEdit(true);
        for (int id : DockLayout::paneIds()) {
            EXPECT_FALSE(frame.panes().isShown(id)) << id;
            EXPECT_EQ(frame.panes().isInSideBar(id), frame.panes().capture().find(id)->shown) << id;
        }
        EXPECT_TRUE(frame.panes().isInSideBar(pane::kProjectManager));
        EXPECT_TRUE(settings.isFullScreenMode);
        const std::string before = readFile(layoutPath());
        closeFrame(frame);
        EXPECT_EQ(readFile(layoutPath()), before);
    }
    {
        CMainFrame& frame = newFrame();
        EXPECT_TRUE(frame.panes().isShown(pane::kProperties));
        EXPECT_EQ(frame.panes().capture().find(pane::kOutputs)->side, DockSide::Right);
        closeFrame(frame);
    }
}

TEST_F(MainFrameTest, BuildProjectOfTheSampleWritesTheBuildPane) {
    TALVOR_REQUIRE_JDK();
    createDefaultJdkProfile(model.profiles(), settings);
    settings.promptForBuild = false;
    tools.builder().setPromptForBuild(false);
    fs::copy(fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello", folder.path() / "Hello",
             fs::copy_options::recursive);
    CMainFrame& frame = newFrame();
    // A ".cwi" opens the workspace beside it.
    ASSERT_TRUE(frame.openWorkspaceFile((folder.path() / "Hello/Hello.cwi").string()));
    ASSERT_NE(frameWorkspace(), nullptr);
    ASSERT_TRUE(commands.execute(33198));
    auto* outputs = dynamic_cast<OutputsView*>(frame.panes().paneWindow(pane::kOutputs));
    ASSERT_NE(outputs, nullptr);
    for (int i = 0; i < 300 && !fs::exists(folder.path() / "Hello/output/classes/Hello.class"); ++i) {
        guitest::settle();
        wxMilliSleep(100);
    }
    for (int i = 0; i < 100 && outputs->shownText(OutputPane::Build).find(">Build Process Completed") ==
                                   std::string::npos;
         ++i) {
        guitest::settle();
        wxMilliSleep(100);
    }
    const std::string shown = outputs->shownText(OutputPane::Build);
    EXPECT_TRUE(fs::exists(folder.path() / "Hello/output/classes/Hello.class")) << shown;
    EXPECT_NE(shown.find("javac"), std::string::npos) << shown;
    EXPECT_NE(shown.find(">Build Process Completed"), std::string::npos) << shown;
    EXPECT_EQ(shown, tools.host().pane(OutputPane::Build).text());
    closeFrame(frame);
}

} // namespace

} // namespace talvor
