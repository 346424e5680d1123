// Web pages in windows of their own inside the real main frame: the page shown by the web engine,
// its address and tab, one window per file, a blank page for an empty file, Refresh alone on a
// right click, and the status bar's progress from the page's start to its end.
#include "EditorFrameFixture.h"
#include "UiTestSupport.h"

#include "panes/ProjectMenuBuilder.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "panes/wx/WxTreePort.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/BrowserPages.h"
#include "shell/wx/CBrowserFrm.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/OptionsCommand.h"
#include "ui/wx/HelpOpener.h"

#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace talvor {
namespace {

using BrowserPageTest = EditorFrameFixture;

int browserWindows(CMainFrame& frame) {
    int count = 0;
    for (size_t page = 0; page < frame.GetNotebook()->GetPageCount(); ++page)
        if (dynamic_cast<CBrowserFrm*>(frame.GetNotebook()->GetPage(page)) != nullptr)
            ++count;
    return count;
}

// Pumps events until the page has loaded (bounded: a page that never loads fails the test).
bool waitLoaded(CBrowserFrm& page, const wxString& url) {
    for (int i = 0; i < 300; ++i) {
        guitest::settle();
        if (!page.busy() && page.address().GetValue() == url)
            return true;
        wxMilliSleep(50);
    }
    return false;
}

TEST_F(BrowserPageTest, APageShowsInItsOwnWindowWithItsAddressAndRefreshAlone) {
    const fs::path file = folder.path() / "Hello/colour page.html";
    std::ofstream(file) << "<html><head><title>Colour Page</title></head>"
                           "<body style=\"background:#12AB34; margin:0\"></body></html>";
    CBrowserFrm* page = frame->browserPages().openInBrowser(file.string());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->web(), nullptr) << "the web engine is installed by scripts/setup.sh";
    EXPECT_EQ(manager->GetDocuments().GetCount(), 1u);
    EXPECT_EQ(dynamic_cast<BrowserDocTemplate*>(page->GetDocument()->GetDocumentTemplate())->id(),
              BrowserDocTemplate::kBrowserPage);
    const wxString url = wxFileName::FileNameToURL(wxFileName(file.string()));
    ASSERT_TRUE(waitLoaded(*page, url)) << page->address().GetValue();
    EXPECT_FALSE(frame->progress()->IsShown()) << "the bar goes when the page has loaded";
    // The tab names the file; the document carries the page's own title.
    const wxAuiNotebook& tabs = *frame->GetNotebook();
    EXPECT_EQ(tabs.GetPageText(tabs.GetPageIndex(page)), "colour page.html");
    const wxLongLong titled = wxGetLocalTimeMillis() + 15000;
    while (page->GetDocument()->GetTitle() != "Colour Page" && wxGetLocalTimeMillis() < titled) {
        guitest::settle();
        wxMilliSleep(20);
    }
    EXPECT_EQ(page->GetDocument()->GetTitle(), "Colour Page");

    // The page's own colour fills the engine's window.
    wxImage image;
    for (const wxLongLong painted = wxGetLocalTimeMillis() + 15000; wxGetLocalTimeMillis() < painted;) {
        guitest::settle();
        image = guitest::capture(*page->web()->window());
        if (guitest::countPixels(image, wxColour(0x12, 0xAB, 0x34), wxRect(image.GetSize()), 6) >
            image.GetWidth() * image.GetHeight() / 2)
            break;
        wxMilliSleep(50);
    }
    guitest::keepScreenshot(image, "browser-page");
    guitest::keepScreenshot(guitest::capture(*frame), "browser-page-frame");
    EXPECT_GT(guitest::countPixels(image, wxColour(0x12, 0xAB, 0x34), wxRect(image.GetSize()), 6),
              image.GetWidth() * image.GetHeight() * 9 / 10);

    // A right click offers Refresh and nothing of the engine's own.
    EXPECT_FALSE(page->web()->contextMenuEnabled());
    const std::unique_ptr<wxMenu> menu = page->contextMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    EXPECT_EQ(commandOfWindowId(menu->FindItemByPosition(0)->GetId()), CBrowserFrm::kRefresh);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "Refresh");
    // The address box shows, typing in it changes nothing.
    EXPECT_FALSE(page->address().IsEditable());

    // The same file again: the window it has reloads, no second one opens.
    std::ofstream(file) << "<html><body style=\"background:#2244EE; margin:0\"></body></html>";
    EXPECT_EQ(frame->browserPages().openInBrowser(file.string()), page);
    EXPECT_EQ(browserWindows(*frame), 1);
    bool reloaded = false;
    for (int i = 0; i < 100 && !reloaded; ++i) {
        guitest::settle();
        image = guitest::capture(*page->web()->window());
        reloaded = guitest::countPixels(image, wxColour(0x22, 0x44, 0xEE), wxRect(image.GetSize()), 6) >
                   image.GetWidth() * image.GetHeight() / 2;
        wxMilliSleep(50);
    }
    EXPECT_TRUE(reloaded) << guitest::keepScreenshot(image, "browser-page-reloaded");

    // Closing the window ends its document.
    page->Close(true);
    guitest::settle();
    EXPECT_EQ(browserWindows(*frame), 0);
    EXPECT_EQ(manager->GetDocuments().GetCount(), 0u);
}

TEST_F(BrowserPageTest, AnEmptyOrMissingFileOpensBlankUnderItsName) {
    const fs::path empty = folder.path() / "Hello/empty.html";
    std::ofstream{empty};
    for (const fs::path& file : {empty, folder.path() / "Hello/gone.html"}) {
        CBrowserFrm* page = frame->browserPages().openInBrowser(file.string());
        ASSERT_NE(page, nullptr) << file;
        for (int i = 0; i < 200 && (page->busy() || page->web()->url() != "about:blank"); ++i) {
            guitest::settle();
            wxMilliSleep(20);
        }
        const wxAuiNotebook& tabs = *frame->GetNotebook();
        EXPECT_EQ(tabs.GetPageText(tabs.GetPageIndex(page)), file.filename().string());
        EXPECT_EQ(page->address().GetValue(), file.string());
        EXPECT_EQ(page->web()->url(), "about:blank");
    }
    EXPECT_EQ(browserWindows(*frame), 2);
}

// F1 on a page is the main frame's help; the engine never gets it. Ctrl+F1 is left to the frame.
TEST_F(BrowserPageTest, F1OnAPageOpensTheFramesHelp) {
    const fs::path file = folder.path() / "Hello/help page.html";
    std::ofstream(file) << "<html><body>text</body></html>";
    CBrowserFrm* page = frame->browserPages().openInBrowser(file.string());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->web(), nullptr);
    uitest::RecordingDesktop desktop;
    setHelpDesktop(&desktop);
    wxKeyEvent withControl(wxEVT_CHAR_HOOK);
    withControl.m_keyCode = WXK_F1;
    withControl.m_controlDown = true;
    withControl.SetEventObject(page->web()->window());
    page->web()->window()->ProcessWindowEvent(withControl);
    EXPECT_TRUE(desktop.opened.empty()) << desktop.opened.front();
    // Pressed where the page has the focus: the key rises from the engine's window.
    uitest::pressKey(*page->web()->window(), WXK_F1);
    guitest::settle();
    setHelpDesktop(nullptr);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_NE(desktop.opened[0].find("help/Welcome.html"), std::string::npos) << desktop.opened[0];
    EXPECT_FALSE(CBrowserFrm::handleKey(*page, WXK_F2, wxMOD_NONE));
}

// View as static page on a page in the project tree opens it in a browser document, not outside.
TEST_F(BrowserPageTest, ViewAsStaticPageFromTheProjectTreeOpensABrowserDocument) {
    const fs::path file = folder.path() / "Hello/src/page.html";
    std::ofstream(file) << "<html><body style=\"background:#3456CD\"></body></html>";
    AdmProject& project = *frameWorkspace()->getActiveProject();
    project.listRootFolders();
    AdmSource& src = *project.getSourceRoots().front();
    auto* item = dynamic_cast<AdmFile*>(src.findChild(file.string()));
    ASSERT_NE(item, nullptr);
    PanProjectManager& pane = *frame->projectManager();
    pane.tree().UnselectAll();
    pane.tree().SelectItem(WxTreePort::itemOf(pane.builder().ensureTreeItem(*item)), true);
    guitest::settle();
    ASSERT_TRUE(frame->projectCommands()->state(kCmdOpenInBrowser).enabled);
    ASSERT_TRUE(frame->projectCommands()->run(kCmdOpenInBrowser));
    guitest::settle();
    EXPECT_EQ(browserWindows(*frame), 1);
}

// A web page's window opens with the editor windows' toolbar setting: with it off the page shows no
// toolbar and fills the window. A later change of the setting reaches the editor windows; an open
// page keeps what it opened with.
TEST_F(BrowserPageTest, APageOpensWithTheEditorWindowsToolbarSetting) {
    const fs::path file = folder.path() / "Hello/plain.html";
    std::ofstream(file) << "<html><body>plain</body></html>";
    const auto toolbarOf = [](wxWindow* window) -> wxWindow* {
        if (auto* page = dynamic_cast<CBrowserFrm*>(window))
            return &page->toolbar();
        if (auto* child = dynamic_cast<CChildFrame*>(window))
            return child->toolbar();
        return nullptr;
    };
    struct Case {
        const char* what;
        bool setting;
    };
    for (const Case& c : {Case{"off", false}, Case{"on", true}}) {
        SCOPED_TRACE(c.what);
        for (const auto id : documents.documents())
            documents.close(id);
        guitest::settle();
        settings.showChildFrameToolbar = c.setting;
        std::vector<wxWindow*> windows;
        windows.push_back(frame->browserPages().openInBrowser(file.string()));
        windows.push_back(open("Alpha") != nullptr ? frame->GetActiveChild() : nullptr);
        guitest::settle();
        for (wxWindow* window : windows) {
            ASSERT_NE(window, nullptr);
            ASSERT_NE(toolbarOf(window), nullptr);
            EXPECT_EQ(toolbarOf(window)->IsShown(), c.setting) << window->GetLabel();
        }
        CBrowserFrm& page = *dynamic_cast<CBrowserFrm*>(windows[0]);
        if (page.web() != nullptr) {
            EXPECT_EQ(page.web()->window()->GetPosition().y == 0, !c.setting) << "the page under its toolbar";
        }

        // Turned the other way in the options: the open windows follow.
        settings.showChildFrameToolbar = !c.setting;
        frame->optionsCommand().applyChildFrameToolbarSetting();
        guitest::settle();
        EXPECT_EQ(toolbarOf(windows[0])->IsShown(), c.setting) << "the page keeps its toolbar";
        EXPECT_EQ(toolbarOf(windows[1])->IsShown(), !c.setting) << "the editor follows";
        documents.close(documents.documents().front());
        guitest::settle();
        windows[0]->Close(true);
        guitest::settle();
    }
    settings.showChildFrameToolbar = true;
}

} // namespace
} // namespace talvor
