/*
 * Opens, reuses, writes and closes the start page and the web pages among the notebook's tabs.
 * Both kinds look for an open window of the same path first and open a new one only when there is
 * none. New windows come from pageTemplate, which connects the template's callbacks to this object
 * before openPage uses them. The start page is generated from an installed template, the recent
 * lists and the settings, and what the user picks on it comes back through runStartPageCommand.
 */
#include "shell/wx/BrowserPages.h"

#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"
#include "project/settings/CGlobalSetting.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/CBrowserFrm.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/StartPageFrame.h"
#include "ui/DataFolder.h"

#include <wx/aui/auibook.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <fstream>

namespace talvor {

BrowserPages::BrowserPages(CMainFrame& frame, ShellContext& context, DocumentWindows& windows)
    : CommandArea(context.commands), frame_(frame), context_(context), windows_(windows) {
    addCommand(resources::kCmdStartPage, [this] { showStartPage(); });
}

// Walks the tabs from the last to the first, so that a page leaving the notebook does not shift
// the indexes still to be visited. Close(true) tells a window that it may not refuse.
void BrowserPages::closePages() {
    if (wxAuiNotebook* notebook = windows_.notebook())
        for (size_t page = notebook->GetPageCount(); page-- > 0;)
            if (wxWindow* window = notebook->GetPage(page);
                dynamic_cast<StartPageFrame*>(window) != nullptr ||
                dynamic_cast<CBrowserFrm*>(window) != nullptr)
                window->Close(true);
}

std::string BrowserPages::startPagePath() {
    return (platform::UserFolders::config() / "StartPage" / "start.htm").string();
}

// Only an unreadable template or a failed write of the page gives false. The folder and image
// steps report into an error code that does not decide the result, so a page without its images
// still counts as written.
bool BrowserPages::generateStartPage(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(dataFolder()) / "StartPage";
    // Logs the reason, shows it in the status bar and returns false, so that a failing step can
    // leave with a single return.
    const auto fail = [this](const std::string& why) {
        TLOG_WARNING(logcat::GuiConsistency, "start page: " << why);
        frame_.GetStatusBar()->SetStatusText(wxString::FromUTF8(why), CMainFrame::kMessageField);
        return false;
    };
    // Binary mode keeps the template's bytes and line ends as they are.
    std::ifstream in(source / "startTemplate.htm", std::ios::binary);
    if (!in)
        return fail(loadResourceString(resources::IDS_STARTPAGE_TEMPLATE_NOT_FOUND));
    const std::string pageTemplate((std::istreambuf_iterator<char>(in)), {});
    StartPageSettings settings;
    settings.maxRecentFiles = context_.settings.maxRecentFile;
    settings.maxRecentWorkspaces = context_.settings.maxRecentWorkspace;
    settings.showStartUpPage = context_.settings.showStartUpPage;
    const std::string page = StartPage::generateStartPage(pageTemplate, context_.recentFiles.entries(),
                                                          context_.recentWorkspaces.entries(), settings);
    std::error_code error;
    const fs::path target(path);
    // Creating the images folder creates the page's own folder on the way, so this has to come
    // before the copies and before the page is written.
    fs::create_directories(target.parent_path() / "images", error);
    // The page's images lie beside it, copied from the installed ones.
    for (const char* image : {"space.gif", "img08.gif"})
        fs::copy_file(source / "images" / image, target.parent_path() / "images" / image,
                      fs::copy_options::overwrite_existing, error);
    std::string writeError;
    if (!platform::writeFileSafely(target.string(), page, &writeError))
        return fail(writeError);
    return true;
}

// The callbacks are set anew on each call and capture this object, so they may be called only
// while it lives. The writer and the command runner are set for the start page alone.
BrowserDocTemplate* BrowserPages::pageTemplate(int id) {
    wxDocManager* manager = frame_.GetDocumentManager();
    BrowserDocTemplate* pages = manager != nullptr ? BrowserDocTemplate::find(*manager, id) : nullptr;
    if (pages == nullptr)
        return nullptr;
    // The pages reach the status bar's progress, the start page's writer and its commands.
    pages->busy = [this](bool loading) { frame_.statusBar().showProgress(loading ? 1 : 10, 10, -1); };
    // The setting is read when the callback is called, not here, so a change applies to the next
    // page that asks.
    pages->toolbarShown = [this] { return context_.settings.showChildFrameToolbar; };
    if (id == BrowserDocTemplate::kStartPage) {
        pages->generate = [this](const std::string& target) {
            // The result is kept first, so that the page leaves the recent files whether or not
            // the write succeeded.
            const bool written = generateStartPage(target);
            // The page itself is no recent file.
            context_.recentFiles.remove(target);
            return written;
        };
        pages->run = [this](const StartPageCommand& command) { runStartPageCommand(command); };
    }
    return pages;
}

bool BrowserPages::showStartPage() {
    const std::string path = startPagePath();
    bool shown = false;
    if (wxAuiNotebook* notebook = windows_.notebook())
        for (size_t page = notebook->GetPageCount(); page-- > 0 && !shown;)
            if (auto* start = dynamic_cast<StartPageFrame*>(notebook->GetPage(page));
                start != nullptr && start->path() == path) {
                start->Activate();
                shown = true;
            }
    // Fetched even when an open page was found, which connects the callbacks again; writing and
    // opening are then skipped.
    BrowserDocTemplate* pages = pageTemplate(BrowserDocTemplate::kStartPage);
    if (!shown && pages != nullptr && generateStartPage(path)) {
        shown = pages->openPage(path) != nullptr;
        TLOG_INFO(logcat::GuiConsistency, "start page " << (shown ? "opened: " : "not opened: ") << path);
    }
    // The page itself is no recent file.
    context_.recentFiles.remove(path);
    return shown;
}

// The path is compared as UTF-8 text with the document's file name, so a different spelling of the
// same file opens a second window.
CBrowserFrm* BrowserPages::openInBrowser(const std::string& path) {
    // An open page of the same file is loaded afresh in place.
    if (wxAuiNotebook* notebook = windows_.notebook())
        for (size_t page = notebook->GetPageCount(); page-- > 0;)
            if (auto* browser = dynamic_cast<CBrowserFrm*>(notebook->GetPage(page));
                browser != nullptr && browser->GetDocument() != nullptr &&
                browser->GetDocument()->GetFilename().utf8_string() == path) {
                browser->Activate();
                browser->refreshPage();
                return browser;
            }
    BrowserDocTemplate* pages = pageTemplate(BrowserDocTemplate::kBrowserPage);
    wxDocument* document = pages != nullptr ? pages->openPage(path) : nullptr;
    if (document == nullptr)
        return nullptr;
    TLOG_INFO(logcat::GuiConsistency, "page opened: " << path);
    // The caller gets the window, not the document, by way of the first view that the template
    // created. The cast gives null for a frame of another class.
    return dynamic_cast<CBrowserFrm*>(document->GetFirstView()->GetFrame());
}

// Commands without an argument go through the command registry, as if picked from a menu. Opening
// a particular file or project calls the frame directly, because the registry is given only a
// command id.
void BrowserPages::runStartPageCommand(const StartPageCommand& command) {
    using Kind = StartPageCommand::Kind;
    switch (command.kind) {
    case Kind::DoNotShowStartUpPage:
        context_.settings.showStartUpPage = false;
        context_.prompter.inform(loadResourceString(resources::IDS_STARTUP_PAGE_WILL_NOT_APPEAR),
                                 PromptIcon::Information);
        break;
    case Kind::ShowStartUpPage:
        // Only the setting changes here; the page takes the new value the next time it is
        // generated.
        context_.settings.showStartUpPage = true;
        break;
    case Kind::FileOpenExisting:
        context_.commands.execute(resources::kCmdOpen);
        break;
    case Kind::ProjectOpenExisting:
        context_.commands.execute(resources::kCmdOpenWorkspace);
        break;
    case Kind::FileNew:
        context_.commands.execute(resources::kCmdNewFileFromTemplate);
        break;
    case Kind::ProjectNew:
        context_.commands.execute(resources::kCmdNewProject);
        break;
    case Kind::OpenFile:
        // As from File > Recent Files: the file leaves the list while it is open and comes back
        // on top when its document closes.
        frame_.openPath(command.argument);
        context_.recentFiles.remove(command.argument);
        break;
    case Kind::OpenProject:
        // The open workspace closes with its prompts first; a cancel there keeps it.
        if (frame_.closeWorkspace())
            frame_.openWorkspaceFile(command.argument);
        break;
    case Kind::None:
        break;
    }
}

} // namespace talvor
