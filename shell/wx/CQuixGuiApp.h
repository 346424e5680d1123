#pragma once

#include "resources/CommandId.h"
#include "shell/RecentList.h"
#include "shell/StartPhases.h"
#include "shell/StartupArguments.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <memory>

class wxDocManager;
class wxUILocale;

namespace talvor::platform {
class ExitDeadline;
class ProfileStore;
class SingleInstance;
class TerminationSignals;
class WxUiPoster;
} // namespace talvor::platform

// The application object: starts the program in a fixed order (the single-instance check and the
// log come before it, in main), owns what lives as long as the program (settings, profiles, the
// project model, the recent lists) and ends it in a fixed order.
namespace talvor {

class CMainFrame;
class CommandRegistry;
class DesktopIntegration;
class EditorDocOpener;
class OpenDocumentRegistry;
class PostingUserReporter;
class ProjectTools;
class RecoveryJournal;
class RecoveryStore;
class WxUserPrompter;
struct EditorServices;
class ProjectModelRoot;
class UiLanguageSelector;
struct ProjectServices;
struct ShellContext;

class CQuixGuiApp : public wxApp {
public:
    // `instance`: the first instance's lock and socket (may be null: no hand-overs are taken).
    CQuixGuiApp(StartupArguments arguments, platform::SingleInstance* instance,
                std::chrono::steady_clock::time_point started);
    ~CQuixGuiApp() override;

    // Starts the toolkit without its GL probe (see the definition).
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    // The direction every window is laid out in: the toolkit's answer for its locale, without
    // the table of every language the toolkit builds for it when that locale is its "C" one.
    wxLayoutDirection GetLayoutDirection() const override;
    static wxLayoutDirection layoutDirectionOf(const wxUILocale& locale);

    CMainFrame* frame() const { return frame_; }
    // "data" beside the executable, else the installed share/talvor/data.
    static std::string dataFolder();

private:
    void loadProfiles();
    void createTemplates();
    // A settings folder that cannot be written is told once, before anything is written there.
    void tellUnwritableSettingsFolder();
    void openStartupDocuments();
    void openSample();
    void applyPlacement();
    void onReady();
    // Under --bench: the memory, once the JDK's classes are indexed (at most 30 s after the start),
    // then the program ends.
    void reportBenchMemory();
    // The start's phase `name` ended: logged, and printed at the first idle under --bench.
    void step(const char* name);
    void watchFirstPaint();
    void onIdleBeforeReady(wxIdleEvent& event);
    void showAbout();
    // SIGTERM, SIGHUP or SIGINT arrived: what is unsaved is kept for the next start at once, then
    // open dialogs are dismissed and the frame closes without questions. The exit deadline ends the
    // process if a loop never returns.
    void endSession();
    // Dismisses what is still open, every 50 ms, until the frame can close.
    void finishEnding();
    // Every modified document's text and the workspace as they are, for the next start; it neither
    // draws nor asks, so it also serves when the display is gone.
    bool keepForNextStart();
    // The frame's turn on the journal of unsaved text.
    void onJournalTimer(wxTimerEvent& event);
    // Help > About.
    static constexpr unsigned kAboutCommand = resources::kCmdAbout;

    StartupArguments arguments_;
    StartPhases phases_;
    bool ready_ = false;
    // The frame draws nothing from its first show until its first idle call: one paint of the laid
    // out window instead of one for each layout pass the show causes.
    bool frozenAtShow_ = false;
    std::chrono::steady_clock::time_point shownAt_;
    platform::SingleInstance* instance_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<platform::ProfileStore> profile_;
    std::unique_ptr<UiLanguageSelector> language_;
    std::unique_ptr<ProjectModelRoot> model_;
    std::unique_ptr<WxUserPrompter> prompter_;
    std::unique_ptr<platform::WxUiPoster> ui_;
    std::unique_ptr<platform::TerminationSignals> signals_;
    std::unique_ptr<platform::ExitDeadline> deadline_;
    // The latest the end may take, however it moves on: set when the signal arms the deadline.
    std::chrono::steady_clock::time_point endCap_{};
    // A step of the ordered end was done: the deadline gives the next one its own time.
    void endStepDone(const char* name);
    std::unique_ptr<RecoveryStore> recovery_;
    std::unique_ptr<RecoveryJournal> journal_;
    wxTimer journalTimer_;
    wxTimer endTimer_;
    std::string journalFailure_;
    // The program ends without questions; the unsaved text was kept.
    bool ending_ = false;
    std::atomic<bool> kept_{false};
    std::unique_ptr<PostingUserReporter> reporter_;
    std::unique_ptr<CommandRegistry> commands_;
    std::unique_ptr<OpenDocumentRegistry> documents_;
    std::unique_ptr<EditorServices> editorServices_;
    std::unique_ptr<EditorDocOpener> opener_;
    std::unique_ptr<ProjectTools> tools_;
    // The desktop's opener and trash, for web runs, help pages and deletes.
    std::unique_ptr<DesktopIntegration> desktop_;
    std::unique_ptr<ProjectServices> services_;
    RecentList recentWorkspaces_;
    RecentList recentFiles_;
    std::unique_ptr<ShellContext> context_;
    std::unique_ptr<wxDocManager> docManager_;
    CMainFrame* frame_ = nullptr;
};

} // namespace talvor
