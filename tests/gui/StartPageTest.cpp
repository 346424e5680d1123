// The start page inside the real main frame: written from the recent lists, its links running
// their commands, one window however often it is asked for.
#include "EditorFrameFixture.h"

#include "shell/wx/StartPageFrame.h"
#include "ui/wx/AccessibleWindows.h"

#include "project/workspace/AdmWorkspace.h"

#include <wx/html/htmlwin.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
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
    ASSERT_NE(frame->documentWindows().activeView(), nullptr);
    EXPECT_EQ(frame->documentWindows().activeView()->GetDocument()->GetFilename().utf8_string(),
              source("Beta"));
    // Open, it is no recent file; its closing puts it back.
    EXPECT_EQ(std::count(recentFiles.entries().begin(), recentFiles.entries().end(), source("Beta")), 0);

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

// Every link the page can show, whatever the recent lists hold, is reached with Tab: the page reached
// by the keys gives them to its first link, Tab goes through every link in turn and on out of the
// page past the last, Shift+Tab back and out before the first. A link is framed in the link colour
// while it has the focus, and followed with Enter as a click follows it.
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

        EXPECT_EQ(page.focusedLink(), -1) << "a new page has no focused link";

        // In from the frame's tab strip: on the first link; Tab through the others in order.
        frame->GetNotebook()->SetFocus();
        guitest::settle();
        page.SetFocus();
        guitest::settle();
        const int count = static_cast<int>(expected.size());
        std::vector<int> passed = {page.focusedLink()};
        for (int i = 1; i < count; ++i) {
            guitest::pressKey(page, WXK_TAB);
            passed.push_back(page.focusedLink());
        }
        std::vector<int> inOrder(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            inOrder[static_cast<std::size_t>(i)] = i;
        EXPECT_EQ(passed, inOrder) << c.what;
        // Past the last: out of the page, which keeps no focused link.
        guitest::pressKey(page, WXK_TAB);
        guitest::settle();
        EXPECT_FALSE(page.HasFocus()) << c.what << ": Tab past the last link leaves the page";
        EXPECT_NE(wxWindow::FindFocus(), nullptr) << c.what;
        EXPECT_EQ(page.focusedLink(), -1) << c.what;

        // Shift+Tab goes back link by link, and out before the first.
        page.SetFocus();
        guitest::settle();
        ASSERT_EQ(page.focusedLink(), 0) << c.what;
        page.focusLink(count - 1);
        guitest::pressKey(page, WXK_TAB, wxMOD_SHIFT);
        EXPECT_EQ(page.focusedLink(), count - 2) << c.what;
        page.focusLink(0);
        guitest::pressKey(page, WXK_TAB, wxMOD_SHIFT);
        guitest::settle();
        EXPECT_FALSE(page.HasFocus()) << c.what << ": Shift+Tab before the first link leaves the page";
        EXPECT_EQ(page.focusedLink(), -1) << c.what;
    }

    // The focused link is framed in the page's link colour: more of it around the link than before.
    const wxColour link(0x1A, 0x4C, 0x99);
    page.SetFocus();
    guitest::settle();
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

// The button goes down at the point and up at `up`: off the link, so that it is not followed.
void leftClick(LinkHtmlWindow& page, const wxPoint& at, const wxPoint& up) {
    for (const auto& [type, where] : {std::pair{wxEVT_LEFT_DOWN, at}, std::pair{wxEVT_LEFT_UP, up}}) {
        wxMouseEvent event(type);
        event.SetEventObject(&page);
        event.m_x = where.x;
        event.m_y = where.y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        page.ProcessWindowEvent(event);
    }
    guitest::settle();
}

// A click moves the keyboard focus as Tab does: onto the link under the mouse (from there Tab goes
// on), or onto the page with no link focused when it lands between links; wherever the focus was.
TEST_F(StartPageTest, AClickPutsTheKeyboardFocusWhereItLands) {
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    recentFiles.add(source("Alpha"));
    recentWorkspaces.add((folder.path() / "Hello/Hello.cws").string());
    pick(33111);
    auto* start = dynamic_cast<StartPageFrame*>(frame->GetActiveChild());
    ASSERT_NE(start, nullptr);
    LinkHtmlWindow& page = start->html();
    const std::vector<LinkHtmlWindow::Link> links = page.links();
    ASSERT_GE(links.size(), 6u);
    const wxPoint empty(page.GetClientSize().x - 3, page.GetClientSize().y - 3);
    ASSERT_EQ(page.linkAt(empty), -1);
    const int count = static_cast<int>(links.size());
    for (int i = 0; i < count; ++i) {
        const wxRect rect = links[static_cast<std::size_t>(i)].rect;
        SCOPED_TRACE(links[static_cast<std::size_t>(i)].text.utf8_string());
        // The focus elsewhere first: on the frame's tab strip, or on another link.
        if (i % 2 == 0)
            frame->GetNotebook()->SetFocus();
        else
            page.focusLink((i + 2) % count);
        guitest::settle();
        // On the link's first word, near its start.
        const wxPoint at(rect.x + 3, rect.y + rect.height / 2);
        EXPECT_EQ(page.linkAt(at), i);
        leftClick(page, at, empty);
        EXPECT_TRUE(page.HasFocus());
        EXPECT_EQ(page.focusedLink(), i);
        guitest::pressKey(page, WXK_TAB);
        guitest::settle();
        // On from the link clicked; past the last, out of the page.
        EXPECT_EQ(page.focusedLink(), i + 1 < count ? i + 1 : -1);
        EXPECT_EQ(page.HasFocus(), i + 1 < count);
    }

    // Framed where the click landed.
    const wxColour link(0x1A, 0x4C, 0x99);
    const wxRect first = links[0].rect;
    const wxRect around = wxRect(first).Inflate(4, 3);
    leftClick(page, {first.x + 3, first.y + first.height / 2}, empty);
    const wxImage framed = guitest::capture(page);
    guitest::keepScreenshot(framed, "start-page-clicked-link");
    page.focusLink(-1);
    guitest::settle();
    const int unframed = guitest::countPixels(guitest::capture(page), link, around, 30);
    EXPECT_GT(guitest::countPixels(framed, link, around, 30), unframed + first.width);

    // Between links: the page has the focus, no link has.
    page.focusLink(2);
    frame->GetNotebook()->SetFocus();
    guitest::settle();
    leftClick(page, empty, empty);
    EXPECT_TRUE(page.HasFocus());
    EXPECT_EQ(page.focusedLink(), -1);
    guitest::pressKey(page, WXK_TAB);
    EXPECT_EQ(page.focusedLink(), 0);
    unsetenv("XDG_CONFIG_HOME");
}

struct CheckRead {
    std::string name;
    bool checked;
    bool operator==(const CheckRead&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CheckRead& read) {
    return out << read.name << (read.checked ? " [checked]" : " [not checked]");
}

// The page's children that a reader reads as check boxes, with their state.
std::vector<CheckRead> checksRead(AtkObject* page) {
    std::vector<CheckRead> checks;
    for (int i = 0; i < atk_object_get_n_accessible_children(page); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(page, i);
        if (atk_object_get_role(child) == ATK_ROLE_CHECK_BOX) {
            AtkStateSet* states = atk_object_ref_state_set(child);
            checks.push_back(
                {atk_object_get_name(child), atk_state_set_contains_state(states, ATK_STATE_CHECKED) != 0});
            g_object_unref(states);
        }
        g_object_unref(child);
    }
    return checks;
}

// The start-up option pair is read as two check boxes by their words, the one set checked, and
// following either reads the new setting at once, the keys staying on the link followed. The page
// itself, focused by a click between links, is read by its title.
TEST_F(StartPageTest, TheOptionPairReadsAsChecksAndThePageByItsTitle) {
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    settings.showStartUpPage = true;
    pick(33111);
    auto* start = dynamic_cast<StartPageFrame*>(frame->GetActiveChild());
    ASSERT_NE(start, nullptr);
    LinkHtmlWindow& page = start->html();
    AccessibleWindows::install();
    AtkObject* object = gtk_widget_get_accessible(page.GetConnectWidget());
    ASSERT_NE(object, nullptr);
    const auto indexOf = [&](const std::string& href) {
        const std::vector<LinkHtmlWindow::Link> links = page.links();
        for (std::size_t i = 0; i < links.size(); ++i)
            if (links[i].href == wxString::FromUTF8(href))
                return static_cast<int>(i);
        return -1;
    };
    struct Case {
        const char* href;
        const char* said; // the message the setting's change tells, if any
        bool shown;
    };
    const std::vector<Case> cases = {
        {"", nullptr, true},
        {"talvorp://donotshowstartuppage",
         "Startup Page will not appear in the future application startup time.\nYou may bring it back in "
         "<Option>.",
         false},
        {"talvorp://showstartuppage", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        if (*c.href != '\0') {
            if (c.said != nullptr)
                prompter.expectMessage(c.said);
            page.SetFocus();
            page.focusLink(indexOf(c.href));
            start->linkClicked(c.href);
            guitest::settle();
            EXPECT_TRUE(prompter.done());
            EXPECT_EQ(page.focusedLink(), indexOf(c.href)) << "the keys stay on the link followed";
        }
        EXPECT_EQ(settings.showStartUpPage, c.shown);
        EXPECT_EQ(checksRead(object), (std::vector<CheckRead>{{"Show this page at start-up", c.shown},
                                                              {"Do not show it", !c.shown}}));
    }

    // A click between links: the page has the keys, read by its title.
    const wxPoint empty(page.GetClientSize().x - 3, page.GetClientSize().y - 3);
    ASSERT_EQ(page.linkAt(empty), -1);
    frame->GetNotebook()->SetFocus();
    guitest::settle();
    leftClick(page, empty, empty);
    EXPECT_TRUE(page.HasFocus());
    EXPECT_EQ(page.focusedLink(), -1);
    EXPECT_STREQ(atk_object_get_name(object), "Start Page");
    unsetenv("XDG_CONFIG_HOME");
}

struct ChildrenHeard {
    std::vector<int> removed;
    std::vector<int> added;
    std::vector<std::string> addedNames;
};

void heardRemoved(AtkObject*, gint index, gpointer, gpointer data) {
    static_cast<ChildrenHeard*>(data)->removed.push_back(index);
}

void heardAdded(AtkObject*, gint index, gpointer child, gpointer data) {
    auto* heard = static_cast<ChildrenHeard*>(data);
    heard->added.push_back(index);
    heard->addedNames.push_back(child != nullptr ? atk_object_get_name(ATK_OBJECT(child)) : "");
}

std::vector<int> downFrom(int count) {
    std::vector<int> indexes;
    for (int i = count - 1; i >= 0; --i)
        indexes.push_back(i);
    return indexes;
}

std::vector<int> upTo(int count) {
    std::vector<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes.push_back(i);
    return indexes;
}

// Whenever the page's links change (refreshed with other recent entries, or with the same number
// of them; a page set, loaded or added to), a listening tool hears every link it knew removed and
// every link now there added, and the links it held answer as defunct.
TEST_F(StartPageTest, ToolsHearTheLinksOfEveryNewPage) {
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    pick(33111);
    auto* start = dynamic_cast<StartPageFrame*>(frame->GetActiveChild());
    ASSERT_NE(start, nullptr);
    LinkHtmlWindow& page = start->html();
    AccessibleWindows::install();
    AtkObject* object = gtk_widget_get_accessible(page.GetConnectWidget());
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(atk_object_get_role(object), ATK_ROLE_DOCUMENT_FRAME);
    ChildrenHeard heard;
    const gulong removedHandler =
        g_signal_connect(object, "children-changed::remove", G_CALLBACK(heardRemoved), &heard);
    const gulong addedHandler =
        g_signal_connect(object, "children-changed::add", G_CALLBACK(heardAdded), &heard);

    const std::string loaded = (folder.path() / "loaded.htm").string();
    std::ofstream(loaded)
        << "<html><body><a href=\"a\">Loaded one</a> <a href=\"b\">Loaded two</a></body></html>";
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"refreshed with a recent workspace more",
         [&] {
             recentWorkspaces.add((folder.path() / "Hello/Hello.cws").string());
             start->refreshPage();
         }},
        {"refreshed with as many entries, another one",
         [&] {
             recentWorkspaces.remove((folder.path() / "Hello/Hello.cws").string());
             recentWorkspaces.add("/w/Other.cws");
             start->refreshPage();
         }},
        {"refreshed without recent entries",
         [&] {
             recentWorkspaces.remove("/w/Other.cws");
             start->refreshPage();
         }},
        {"a page set", [&] { page.SetPage("<p><a href=\"x\">Only link</a></p>"); }},
        {"a page loaded", [&] { page.LoadPage(wxString::FromUTF8(loaded)); }},
        {"text appended", [&] { page.AppendToPage("<p><a href=\"y\">Appended link</a></p>"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What a tool knows: the count and the first link's object.
        const int before = atk_object_get_n_accessible_children(object);
        ASSERT_GT(before, 0);
        AtkObject* held = atk_object_ref_accessible_child(object, 0);
        ASSERT_NE(held, nullptr);
        const std::string heldName = atk_object_get_name(held);
        heard = {};
        c.change();
        guitest::settle();
        // Read as a reader reads them: a check drawn as a link by its words.
        std::vector<std::string> names = linkNames(page);
        for (std::string& name : names)
            if (name.rfind("[x] ", 0) == 0 || name.rfind("[ ] ", 0) == 0)
                name.erase(0, 4);
        const int after = static_cast<int>(names.size());
        EXPECT_EQ(heard.removed, downFrom(before));
        EXPECT_EQ(heard.added, upTo(after));
        EXPECT_EQ(heard.addedNames, names);
        EXPECT_EQ(atk_object_get_n_accessible_children(object), after);
        AtkStateSet* states = atk_object_ref_state_set(held);
        EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT)) << heldName;
        g_object_unref(states);
        g_object_unref(held);
        AtkObject* first = atk_object_ref_accessible_child(object, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(atk_object_get_name(first), names.front());
        g_object_unref(first);
    }
    g_signal_handler_disconnect(object, removedHandler);
    g_signal_handler_disconnect(object, addedHandler);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace talvor
