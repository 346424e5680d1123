// The start page inside the real main frame: written from the recent lists, its links running
// their commands, one window however often it is asked for.
#include "EditorFrameFixture.h"

#include "shell/wx/StartPageFrame.h"

#include <wx/html/htmlwin.h>

namespace talvor {
namespace {

using StartPageTest = EditorFrameFixture;

int startPages(CMainFrame& frame) {
    int count = 0;
    for (size_t page = 0; page < frame.GetNotebook()->GetPageCount(); ++page)
        if (dynamic_cast<StartPageFrame*>(frame.GetNotebook()->GetPage(page)) != nullptr)
            ++count;
    return count;
}

TEST_F(StartPageTest, ThePageListsTheRecentEntriesAndItsLinksRunTheirCommands) {
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    for (const char* name : {"Gamma", "Beta", "Alpha"})
        recentFiles.add(source(name));
    recentWorkspaces.add((folder.path() / "Hello/Hello.cws").string());
    settings.maxRecentFile = 2;
    pick(33111);
    ASSERT_EQ(startPages(*frame), 1);
    auto* start = dynamic_cast<StartPageFrame*>(frame->GetActiveChild());
    ASSERT_NE(start, nullptr);
    const std::string shown = start->html().ToText().utf8_string();
    EXPECT_NE(shown.find("Alpha.java"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Beta.java"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Gamma.java"), std::string::npos) << "two recent files at most";
    EXPECT_NE(shown.find("Hello.cws"), std::string::npos) << shown;

    // The links in the page's link colour, one row per entry (two files, one workspace).
    const wxImage image = guitest::capture(start->html());
    guitest::keepScreenshot(image, "start-page");
    const wxColour link(0x1A, 0x4C, 0x99);
    const wxRect all(0, 0, image.GetWidth(), image.GetHeight());
    EXPECT_GT(guitest::countPixels(image, link, all, 30), 50);

    // Asked again: the same window comes to the front.
    pick(33111);
    EXPECT_EQ(startPages(*frame), 1);

    // A file link opens the file.
    start->linkClicked("talvorp://OpenFile|" + source("Beta") + "/");
    guitest::settle();
    ASSERT_NE(frame->viewCommands().activeView(), nullptr);
    EXPECT_EQ(frame->viewCommands().activeView()->GetDocument()->GetFilename().utf8_string(), source("Beta"));

    // The File and workspace links run the frame's commands.
    std::vector<unsigned> ran;
    const int owner = 0;
    for (unsigned id : {33299u, 32983u, 33268u, 32982u})
        commands.add(id, &owner, [&ran, id] { ran.push_back(id); });
    for (const char* command :
         {"FileOpenExisting", "ProjectOpenExisting", "FileNew", "ProjectNew", "Unknown"})
        start->linkClicked(std::string("talvorp://") + command);
    EXPECT_EQ(ran, (std::vector<unsigned>{33299, 32983, 33268, 32982}));
    commands.removeOwner(&owner);

    // Not at start-up any more: said once, and the setting is off.
    prompter.expectMessage("Startup Page will not appear in the future application startup time.\nYou may "
                           "bring it back in <Option>.");
    start->linkClicked("talvorp://donotshowstartuppage");
    EXPECT_FALSE(settings.showStartUpPage);
    EXPECT_TRUE(prompter.done());
    start->linkClicked("talvorp://showstartuppage");
    EXPECT_TRUE(settings.showStartUpPage);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace talvor
