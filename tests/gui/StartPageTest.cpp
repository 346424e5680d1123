// The start page inside the real main frame: written from the recent lists, its links running
// their commands, one window however often it is asked for.
#include "EditorFrameFixture.h"

#include "shell/wx/StartPageFrame.h"

#include "project/workspace/AdmWorkspace.h"

#include <wx/html/htmlwin.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

std::vector<std::string> linkNames(LinkHtmlWindow& page) {
    std::vector<std::string> names;
    for (const LinkHtmlWindow::Link& link : page.links())
        names.push_back(link.text.utf8_string());
    return names;
}

// Every link the page can show, whatever the recent lists hold, is reached with Tab (Shift+Tab goes
// back, both round the page), framed in the link colour while it has the focus, and followed with
// Enter as a click follows it.
TEST_F(StartPageTest, EveryLinkIsReachedWithTabAndFollowedWithEnter) {
    namespace fs = std::filesystem;
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    // A second workspace, its name of many words and longer than a recent file's would be shown.
    const std::string longName = "A workspace whose name runs well past thirty characters";
    fs::copy(folder.path() / "Hello", folder.path() / "Other", fs::copy_options::recursive);
    fs::rename(folder.path() / "Other/Hello.cws", folder.path() / ("Other/" + longName + ".cws"));
    const std::string other = (folder.path() / ("Other/" + longName + ".cws")).string();
    const std::string hello = (folder.path() / "Hello/Hello.cws").string();

    settings.maxRecentWorkspace = 4;
    const std::vector<std::string> many = {"/w/One.cws", "/w/Two.cws", "/w/Three.cws", "/w/Four.cws", other};
    struct Case {
        const char* what;
        std::vector<std::string> workspaces; // added in this order, the last one first in the list
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"no recent workspace", {}, {}},
        {"one", {hello}, {"Hello.cws"}},
        {"more than the page shows", many, {longName + ".cws", "Four.cws", "Three.cws", "Two.cws"}},
    };
    pick(33111);
    auto* start = dynamic_cast<StartPageFrame*>(frame->GetActiveChild());
    ASSERT_NE(start, nullptr);
    LinkHtmlWindow& page = start->html();
    for (const Case& c : cases) {
        // Copies: removing changes the lists.
        for (RecentList* list : {&recentFiles, &recentWorkspaces})
            for (const std::string& entry : std::vector<std::string>(list->entries()))
                list->remove(entry);
        for (const std::string& entry : c.workspaces)
            recentWorkspaces.add(entry);
        start->refreshPage();
        guitest::settle();
        std::vector<std::string> expected = {"Open a file...", "New file..."};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        for (const char* name : {"Open a workspace or project...", "New project...",
                                 "[x] Show this page at start-up", "[ ] Do not show it"})
            expected.push_back(name);
        ASSERT_EQ(linkNames(page), expected) << c.what;
        for (const LinkHtmlWindow::Link& link : page.links())
            EXPECT_FALSE(link.rect.IsEmpty()) << c.what << ": " << link.text;

        // Tab from the first link to the last and round; Shift+Tab back.
        page.SetFocus();
        guitest::settle();
        EXPECT_EQ(page.focusedLink(), -1) << "a new page has no focused link";
        const int count = static_cast<int>(expected.size());
        for (int i = 0; i <= count; ++i) {
            guitest::pressKey(page, WXK_TAB);
            EXPECT_EQ(page.focusedLink(), i % count) << c.what;
        }
        guitest::pressKey(page, WXK_TAB, wxMOD_SHIFT);
        EXPECT_EQ(page.focusedLink(), count - 1) << c.what;
        guitest::pressKey(page, WXK_TAB, wxMOD_SHIFT);
        EXPECT_EQ(page.focusedLink(), count - 2) << c.what;
    }

    // The focused link is framed in the page's link colour: more of it around the link than before.
    const wxColour link(0x1A, 0x4C, 0x99);
    page.focusLink(-1);
    guitest::settle();
    const std::vector<LinkHtmlWindow::Link> links = page.links();
    const wxRect around = wxRect(links[1].rect).Inflate(4, 3);
    const int unframed = guitest::countPixels(guitest::capture(page), link, around, 30);
    page.focusLink(1);
    guitest::settle();
    const wxImage framed = guitest::capture(page);
    guitest::keepScreenshot(framed, "start-page-focused-link");
    EXPECT_GT(guitest::countPixels(framed, link, around, 30), unframed + links[1].rect.width);

    // Enter on "New project..." runs its command; on a recent workspace, opens it.
    std::vector<unsigned> ran;
    const int owner = 0;
    commands.add(32982u, &owner, [&ran] { ran.push_back(32982u); });
    const auto indexOf = [&](const std::string& name) {
        const std::vector<std::string> names = linkNames(page);
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    page.focusLink(indexOf("New project..."));
    guitest::pressKey(page, WXK_RETURN);
    EXPECT_TRUE(ran.empty()) << "followed after the key's event";
    guitest::settle();
    EXPECT_EQ(ran, std::vector<unsigned>{32982u});
    commands.removeOwner(&owner);

    const int longLink = indexOf(longName + ".cws");
    EXPECT_EQ(page.links()[static_cast<std::size_t>(longLink)].description, wxString::FromUTF8(other));
    EXPECT_EQ(page.links()[static_cast<std::size_t>(indexOf("New project..."))].description, "");
    page.focusLink(longLink);
    guitest::pressKey(page, WXK_RETURN);
    guitest::settle();
    ASSERT_NE(frameWorkspace(), nullptr);
    EXPECT_EQ(frameWorkspace()->getPath(), other);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace talvor
