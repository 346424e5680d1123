#include "shell/wx/CQuixGuiApp.h"

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/BoundedXml.h"
#include "core/LogLine.h"
#include "core/Logger.h"
#include "core/PathUtils.h"
#include "core/UiLanguageSelector.h"
#include "core/Version.h"
#include "dialogs/AboutInformation.h"
#include "dialogs/wx/CSplashDlg.h"
#include "dialogs/wx/DlgAboutBox.h"
#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/CssEditorView.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/HtmlEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/JavaScriptEditorView.h"
#include "editors/wx/JspEditorView.h"
#include "editors/wx/XmlEditorView.h"
#include "platform/Clock.h"
#include "platform/ExitDeadline.h"
#include "platform/ProfileStore.h"
#include "platform/PumpHook.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/UserFolders.h"
#include "platform/wx/WxUiPoster.h"
#include "project/files/FileTypesXml.h"
#include "project/model/AdmCompiler.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/output/OutputSink.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/PlatformDesktopIntegration.h"
#include "shell/RecoveryJournal.h"
#include "shell/RecoveryStore.h"
#include "shell/SampleInstaller.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/BrowserPages.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DisplayLossHandler.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/DynamicMenus.h"
#include "shell/wx/PostingUserReporter.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/ShellContext.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/AccessibleWindows.h"
#include "ui/wx/CMessageBoxDialog.h"
#include "ui/wx/ChooserCompletion.h"
#include "ui/wx/FrameFirstShow.h"
#include "ui/wx/FramePlacement.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/HiddenFocusGuard.h"
#include "ui/wx/MenuBarPress.h"
#include "ui/wx/ScrollIndicatorGuard.h"
#include "ui/wx/TreePageKeys.h"
#include "ui/wx/WxUserPrompter.h"

#include <tinyxml.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/resource.h>
#include <unistd.h>

namespace talvor {

namespace {

// After the desktop asks the program to end: the time each step of the end has (the frame's close,
// the package index's stop...), and the time the whole end has at most.
constexpr std::chrono::milliseconds kEndStep{1800};
constexpr std::chrono::seconds kEndCap{8};

} // namespace

CQuixGuiApp::CQuixGuiApp(StartupArguments arguments, platform::SingleInstance* instance,
                         std::chrono::steady_clock::time_point started)
    : arguments_(std::move(arguments)), phases_(started), instance_(instance), started_(started),
      recentWorkspaces_("My Recent Workspaces", "Workspace"), recentFiles_("My Recent Files", "File") {}

CQuixGuiApp::~CQuixGuiApp() = default;

std::string CQuixGuiApp::dataFolder() {
    const std::filesystem::path exe = getModuleFolder();
    for (const std::filesystem::path& candidate : {exe / "data", exe / "../share/talvor/data"}) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) {
            return candidate.lexically_normal().string();
        }
    }
    return (exe / "data").string();
}

void CQuixGuiApp::step(const char* name) {
    phases_.end(name);
    TLOG_INFO(logcat::GuiConsistency,
              "start-up: " << name << " done at " << phases_.phases().back().endMs << " ms");
}

wxLayoutDirection CQuixGuiApp::GetLayoutDirection() const {
    return layoutDirectionOf(wxUILocale::GetCurrent());
}

wxLayoutDirection CQuixGuiApp::layoutDirectionOf(const wxUILocale& locale) {
    // The program sets no locale of the toolkit's, so its answer is the "C" locale's: the toolkit
    // finds that in its table of every language, which it builds on the first question (10 M
    // instructions of the start, for the frame's first window).
    if (locale.GetName() == "C")
        return wxLayout_LeftToRight;
    return locale.GetLayoutDirection();
}

bool CQuixGuiApp::Initialize(int& argc, wxChar** argv) {
    // The program draws nothing with GL, but the toolkit probes the display's GL visuals when it
    // opens it, which loads the GL driver (under a virtual display the software one, over 40 MB of
    // libraries and tens of milliseconds). A choice of the user's own stays; programs started from
    // here do not inherit ours.
    const bool ours = std::getenv("GDK_GL") == nullptr && setenv("GDK_GL", "disable", 0) == 0;
    const bool initialized = wxApp::Initialize(argc, argv);
    if (ours)
        unsetenv("GDK_GL");
    return initialized;
}

bool CQuixGuiApp::OnInit() {
    step("toolkit");
    SetAppName("talvor");
    SetAppDisplayName(kProductName);
    // The toolkit's own debug lines ("window ... lost focus even though it didn't have it") tell a
    // user nothing; its warnings and errors still reach the error stream.
    wxLog::SetComponentLevel("wx", wxLOG_Info);
    HiddenFocusGuard::install();
    ScrollIndicatorGuard::install();
    // Waits on this thread let posted calls through, and nothing else: no command runs inside a wait.
    platform::setMainThread();
    platform::installPumpHook([] {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            loop->YieldFor(wxEVT_CATEGORY_THREAD);
        }
    });
    prompter_ = std::make_unique<WxUserPrompter>();
    ui_ = std::make_unique<platform::WxUiPoster>();
    commands_ = std::make_unique<CommandRegistry>();
    reporter_ = std::make_unique<PostingUserReporter>();
    setUserReporter(reporter_.get());

    profile_ = std::make_unique<platform::ProfileStore>(platform::ProfileStore::defaultPath());
    language_ = std::make_unique<UiLanguageSelector>(*profile_, UiLanguageSelector::defaultLanguageFolder(),
                                                     UiLanguageSelector::defaultBaseName());
    language_->loadStartupLanguage();
    recentWorkspaces_.read(*profile_);
    recentFiles_.read(*profile_);
    step("profile and language");

    CGlobalSetting& settings = CGlobalSetting::getInstance();
    settings.load();
    step("settings");
    // The stored flag arrives inverted: true unless the last run ended in maximized edit. From here
    // on it says what the frame shows: the normal layout until the mode of the last run is restored.
    const bool maximizedAtExit = !settings.isFullScreenMode;
    settings.isFullScreenMode = false;

    model_ = std::make_unique<ProjectModelRoot>();
    // The JDK's classes are read once the window has shown: nothing of the first screen needs them.
    BootstrapLoader::global().hold();
    loadProfiles();

    services_ = std::make_unique<ProjectServices>(model_->profiles(), *prompter_);
    services_->ui = ui_.get();
    // Help pages, addresses and the trash go through the desktop.
    platform::DesktopProgram program;
    program.executable = wxStandardPaths::Get().GetExecutablePath().utf8_string();
    desktop_ = std::make_unique<PlatformDesktopIntegration>(program);
    services_->desktop = desktop_.get();
    setHelpDesktop(desktop_.get());
    services_->addRecentWorkspace = [this](const std::string& path) { recentWorkspaces_.add(path); };
    services_->activateProfiles = [this](AdmCompiler* jdk, AdmServer* server) {
        activateJdkAndServerProfiles(model_->profiles(), jdk, server);
    };
    documents_ = std::make_unique<OpenDocumentRegistry>(*prompter_);
    // A closed editor's file, with its project, goes first in File > Recent Files, and the list is
    // written at once: a session that never reaches its exit keeps it too.
    documents_->setClosedListener([this](const std::string& path, const std::string& project) {
        recentFiles_.add(project.empty() ? path : path + ";" + project);
        if (!recentFiles_.write(*profile_))
            TLOG_WARNING(logcat::GuiConsistency, "recent files not written: " << profile_->lastError());
    });
    services_->documents = documents_.get();
    recovery_ = std::make_unique<RecoveryStore>(RecoveryStore::defaultFolders());
    journal_ = std::make_unique<RecoveryJournal>(*documents_, *recovery_,
                                                 [] { return platform::monotonicMilliseconds(); });
    tools_ = std::make_unique<ProjectTools>(
        *services_, *prompter_, *ui_, [this] { return dynamic_cast<AdmWorkspace*>(model_->workspace()); });
    context_ = std::make_unique<ShellContext>(ShellContext{settings, *model_, *services_, *profile_,
                                                           recentWorkspaces_, recentFiles_, *commands_,
                                                           *documents_, *prompter_, *ui_, *tools_});
    context_->takeSettings();
    step("services");

    createTemplates();
    step("document templates");

    frame_ = new CMainFrame(docManager_.get(), *context_, LayoutFile(LayoutFile::defaultPath()));
    step("frame window");
    frame_->setStartPhase([this](const char* name) { step(name); });
    if (!frame_->create()) {
        TLOG_ERROR(logcat::GuiConsistency, "the main frame could not be made");
        frame_->Destroy();
        frame_ = nullptr;
        return false;
    }
    SetTopWindow(frame_);
    // A class-path archive that cannot be read, and the like: a line in the Build pane.
    reporter_->setNoticeSink([this](const std::string& text) {
        tools_->output().append(OutputPane::Build, text + "\n", TextKind::Notice);
    });
    AccessibleWindows::install();
    ChooserCompletion::install();
    TreePageKeys::install();
    frame_->dynamicMenus().setLanguages(language_.get());
    editorServices_->shell = frame_;
    editorServices_->panes = frame_;
    editorServices_->navigation = &frame_->documentWindows().history();
    commands_->add(kAboutCommand, this, [this] { showAbout(); });
    step("main frame");

    if (!arguments_.bench) {
        CSplashDlg::showSplashScreen();
        // A press on the menu bar closes the splash like any other, and opens no menu behind it.
        if (wxMenuBar* bar = frame_->GetMenuBar())
            MenuBarPress::watch(*bar, &CSplashDlg::takeMenuBarPress);
    }
    // The mode of the last run comes back first: opening a workspace then leaves it, as always.
    if (maximizedAtExit) {
        frame_->setMaximizedEdit(true);
    }
    tellUnwritableSettingsFolder();
    openStartupDocuments();
    frame_->setStartPhase(nullptr);
    step("documents");
    applyPlacement();
    FrameFirstShow::prepare(*frame_);
    frame_->Freeze();
    frozenAtShow_ = true;
    frame_->Show();
    shownAt_ = std::chrono::steady_clock::now();
    step("show");
    watchFirstPaint();
    if (instance_ != nullptr) {
        instance_->listen([this](platform::HandOver handOver) {
            CallAfter([this, paths = std::move(handOver.paths), dropped = handOver.dropped] {
                if (frame_ != nullptr && !ending_) {
                    frame_->receiveHandOver(paths, dropped);
                }
            });
        });
    }
    // The desktop session ends (or Ctrl+C in the terminal): the program ends as File > Exit does,
    // asking nothing, within two seconds whatever it was doing.
    deadline_ = std::make_unique<platform::ExitDeadline>([this] {
        static bool extended = false;
        if (!kept_ && !extended) {
            // The unsaved text is not kept yet: the UI thread is busy, and gets a little longer.
            extended = true;
            deadline_->arm(platform::ExitDeadline::Clock::now() + std::chrono::seconds(3));
            return;
        }
        static const char message[] = "talvor: the program did not end in time; ended now\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(kept_ ? 0 : 1);
    });
    signals_ = std::make_unique<platform::TerminationSignals>([this](int signal) {
        // From now on a later start waits for this one to go instead of handing its paths over.
        if (instance_ != nullptr)
            instance_->refuseHandOvers();
        if (!deadline_->armed()) {
            // Each step of the end has its time (a busy machine slows every step alike); only a step
            // that does not end, or an end past the cap, is cut short.
            const auto now = platform::ExitDeadline::Clock::now();
            endCap_ = now + kEndCap;
            deadline_->arm(now + kEndStep);
        }
        CallAfter([this, signal] {
            TLOG_INFO(logcat::GuiConsistency, "signal " << signal << ": the session ends");
            endSession();
        });
    });
    frame_->setEndStep([this](const char* name) { endStepDone(name); });
    DisplayLossHandler::install([this] { keepForNextStart(); });
    journalTimer_.Bind(wxEVT_TIMER, &CQuixGuiApp::onJournalTimer, this);
    endTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { finishEnding(); });
    Bind(wxEVT_IDLE, &CQuixGuiApp::onIdleBeforeReady, this);
    return true;
}

void CQuixGuiApp::watchFirstPaint() {
    // The window the user looks at first: the editor in front, else the status bar, which paints
    // with every frame (the frame itself is covered by its children and may never paint).
    wxWindow* first =
        frame_->GetStatusBar() != nullptr ? static_cast<wxWindow*>(frame_->GetStatusBar()) : frame_;
    if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame_->GetActiveChild()))
        if (auto* view = dynamic_cast<GenericEditorView*>(child->GetView());
            view != nullptr && view->window())
            first = &view->control();
    first->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        if (!phases_.ended("first paint"))
            step("first paint");
    });
}

void CQuixGuiApp::onIdleBeforeReady(wxIdleEvent& event) {
    event.Skip();
    if (ready_)
        return;
    if (frozenAtShow_) {
        // The show's layout passes are done: the window paints once, laid out.
        frozenAtShow_ = false;
        if (frame_ != nullptr && frame_->IsFrozen())
            frame_->Thaw();
        event.RequestMore();
        return;
    }
    // The first idle once the window painted; a window that never paints (no screen to show it on)
    // is ready a few seconds after it was shown.
    if (!phases_.ended("first paint") &&
        std::chrono::steady_clock::now() - shownAt_ < std::chrono::seconds(3)) {
        event.RequestMore();
        return;
    }
    ready_ = true;
    Unbind(wxEVT_IDLE, &CQuixGuiApp::onIdleBeforeReady, this);
    step("first idle");
    BootstrapLoader::global().release();
    CallAfter([this] { onReady(); });
}

void CQuixGuiApp::endStepDone(const char* name) {
    if (deadline_ == nullptr || !deadline_->armed())
        return;
    TLOG_INFO(logcat::GuiConsistency, "the session ends: " << name);
    deadline_->progressed(kEndStep, endCap_);
}

void CQuixGuiApp::endSession() {
    if (!ending_) {
        ending_ = true;
        // No more hand-overs: a later start waits for this one to go, then opens its paths itself.
        if (instance_ != nullptr) {
            instance_->refuseHandOvers();
            instance_->stopListening();
        }
        // Whatever asks from here on is answered as Esc answers, unseen.
        CMessageBoxDialog::setRefusing(true);
        journalTimer_.Stop();
        keepForNextStart();
    }
    finishEnding();
}

void CQuixGuiApp::finishEnding() {
    if (frame_ == nullptr) {
        ExitMainLoop();
        return;
    }
    // Open dialogs go first; the frame closes once their loops have returned. Checked again on a
    // timer, never in a busy loop.
    bool waiting = false;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog == nullptr || !dialog->IsModal())
            continue;
        waiting = true;
        if (auto* box = dynamic_cast<CMessageBoxDialog*>(dialog))
            box->dismiss();
        else
            dialog->EndModal(wxID_CANCEL);
    }
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (active != nullptr && active != GetMainLoop()) {
        // Another nested loop (a popup menu, a wait with progress) is told to return as well.
        if (!waiting)
            active->ScheduleExit();
        waiting = true;
    }
    if (waiting) {
        endTimer_.StartOnce(50);
        return;
    }
    frame_->endSession();
}

bool CQuixGuiApp::keepForNextStart() {
    bool kept = true;
    std::string error;
    if (journal_ != nullptr && !journal_->keepAll(&error)) {
        TLOG_ERROR(logcat::GuiConsistency, "unsaved documents not kept: " << error);
        std::cerr << "talvor: unsaved text not kept for the next start: " << error << '\n';
        kept = false;
    } else if (recovery_ != nullptr && !recovery_->lastFolder().empty() &&
               recovery_->lastFolder() != RecoveryStore::defaultFolders().front()) {
        TLOG_WARNING(logcat::GuiConsistency,
                     "unsaved documents kept in " << recovery_->lastFolder().string());
    }
    if (frame_ != nullptr)
        frame_->saveWorkspaceQuietly();
    kept_ = true;
    return kept;
}

void CQuixGuiApp::onJournalTimer(wxTimerEvent&) {
    if (ending_ || journal_ == nullptr)
        return;
    const std::string failure = journal_->update();
    // One word per cause: the copy is tried again at the next change.
    if (!failure.empty() && failure != journalFailure_) {
        TLOG_WARNING(logcat::GuiConsistency, "unsaved text not copied for recovery: " << failure);
        if (frame_ != nullptr && frame_->GetStatusBar() != nullptr)
            frame_->SetStatusText(wxString::FromUTF8("Unsaved text not copied for recovery: " + failure), 0);
    }
    journalFailure_ = failure;
}

void CQuixGuiApp::loadProfiles() {
    CGlobalSetting& settings = CGlobalSetting::getInstance();
    ProfileRegistry& profiles = model_->profiles();
    settings.loadCompilers(profiles);
    settings.loadServers(profiles);
    step("profiles");
    TiXmlDocument document;
    const bool read = loadXmlFile(CGlobalSetting::defaultSettingsPath(), document).loaded();
    FileTypesXml::load(model_->fileTypes(), read ? &document : nullptr);
    step("file types");
    AdmCompiler* jdk = profiles.defaultCompiler();
    if (jdk == nullptr) {
        jdk = createDefaultJdkProfile(profiles, settings);
    }
    // The class archives load on the loader's own thread.
    activateJdkAndServerProfiles(profiles, jdk, nullptr);
    step("JDK activation");
}

void CQuixGuiApp::tellUnwritableSettingsFolder() {
    const std::filesystem::path folder = platform::UserFolders::config();
    std::error_code error;
    std::string why;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
        why = "a file stands where the folder should be";
    } else if (std::filesystem::create_directories(folder, error); error) {
        why = error.message();
    } else if (::access(folder.c_str(), W_OK) != 0) {
        why = std::strerror(errno);
    }
    if (why.empty()) {
        return;
    }
    // Every later write there fails on its own: the user hears it once, here, and works on.
    TLOG_WARNING(logcat::GuiConsistency, "settings folder not writable: " << folder.string() << ": " << why);
    prompter_->inform(
        "The settings folder " + folder.string() + " cannot be written: " + why +
            ".\nThis session goes on, but the settings, recent files and window layout changed in "
            "it are not kept.",
        PromptIcon::Exclamation);
}

void CQuixGuiApp::openStartupDocuments() {
    if (arguments_.paths.empty()) {
        if (CGlobalSetting::getInstance().showStartUpPage) {
            frame_->browserPages().showStartPage();
            step("start page");
            openSample();
        }
        return;
    }
    for (const std::string& path : arguments_.paths) {
        frame_->openPath(path);
    }
    frame_->tellPathsNotOpened(arguments_.dropped);
}

void CQuixGuiApp::openSample() {
    const std::string samples = (std::filesystem::path(getUserDataFolder()) / "Samples").string();
    const SampleInstaller::Result sample =
        SampleInstaller::install(std::filesystem::path(dataFolder()) / "samples/Hello", samples);
    if (!sample.error.empty()) {
        TLOG_WARNING(logcat::GuiConsistency, sample.error);
        prompter_->inform(sample.error, PromptIcon::Error);
        return;
    }
    // A first start shows the sample at once; later ones list it among the start page's workspaces.
    if (sample.copied) {
        frame_->openWorkspaceFile(sample.workspace);
    }
}

void CQuixGuiApp::applyPlacement() {
    const WindowPlacement& placement = CGlobalSetting::getInstance().startupWindowPlacement;
    const WindowRect& r = placement.normalPosition;
    wxRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (rect.width < 200 || rect.height < 150) {
        return;
    }
    // A rectangle left on a screen that is gone comes back on the primary one.
    if (wxDisplay::GetFromPoint(rect.GetTopLeft()) == wxNOT_FOUND) {
        const wxRect primary = wxDisplay(0u).GetClientArea();
        rect.SetPosition(primary.GetTopLeft());
        wxSize size = rect.GetSize();
        size.DecTo(primary.GetSize());
        rect.SetSize(size);
    }
    FramePlacement::restore(*frame_, rect);
    if (placement.showCmd == 3) {
        frame_->Maximize();
    }
}

void CQuixGuiApp::onReady() {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_)
            .count();
    TLOG_INFO(logcat::GuiConsistency, "ready after " << ms << " ms");
    TLOG_INFO(logcat::GuiConsistency, "start-up phases:\n" << phases_.report());
    if (frame_ != nullptr && !arguments_.bench) {
        frame_->offerRecoveredDocuments(*recovery_);
    }
    // From here on the unsaved text of every document is copied as the typing pauses.
    if (!ending_)
        journalTimer_.Start(static_cast<int>(RecoveryJournal::kUpdateMs));
    if (arguments_.bench) {
        // The time goes out at once; the memory once the JDK's classes are indexed, which their
        // loader does on its own thread after the first idle.
        // The CPU time this thread and the whole process used until now: the work the start did,
        // which the machine's load hardly moves, beside the wall time above.
        timespec thread{};
        timespec process{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
        const auto cpuMs = [](const timespec& used) { return used.tv_sec * 1000.0 + used.tv_nsec / 1e6; };
        std::cout << phases_.report() << "ui-cpu-ms " << cpuMs(thread) << "\nprocess-cpu-ms "
                  << cpuMs(process) << "\nshown-ms " << ms << std::endl;
        reportBenchMemory();
    }
}

void CQuixGuiApp::reportBenchMemory() {
    const bool jdk = !BootstrapLoader::global().getBootstrapClassPath().empty();
    const bool indexed =
        BootstrapLoader::global().loadsStarted() > 0 && PackageManager::core().getCorePackagesReady().isSet();
    if (jdk && !indexed && std::chrono::steady_clock::now() - started_ < std::chrono::seconds(30)) {
        CallAfter([this] {
            wxMilliSleep(10);
            reportBenchMemory();
        });
        return;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_)
            .count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // What the resident set holds now: the heap (anonymous) beside the mapped libraries and files.
    std::ifstream status("/proc/self/status");
    std::string resident;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Rss", 0) == 0 || line.rfind("VmRSS", 0) == 0)
            resident += "memory " + line + "\n";
    std::cout << (jdk ? "jdk-indexed-ms " + std::to_string(ms) + "\n" : std::string()) << resident
              << "peak-rss-kb " << usage.ru_maxrss << std::endl;
    frame_->Close();
}

void CQuixGuiApp::createTemplates() {
    docManager_ = std::make_unique<wxDocManager>();
    editorServices_ = std::make_unique<EditorServices>(*documents_, *prompter_);
    editorServices_->commands = commands_.get();
    editorServices_->settings = &CGlobalSetting::getInstance();
    struct Kind {
        const char* description;
        const char* filter;
        const char* extensions;
        const char* type;
        wxClassInfo* view;
    };
    // Opened by extension; the page templates are opened directly.
    const Kind kinds[] = {
        {"Plain Text", "*.*", "", "General.Document", wxCLASSINFO(GenericEditorView)},
        {"Java Source Code", "*.java", ".java", "Java.Document", wxCLASSINFO(JavaEditorView)},
        {"XML Document Code", "*.xml", ".xml", "XML.Document", wxCLASSINFO(XmlEditorView)},
        {"HTML Document Code", "*.htm;*.html", ".htm;.html", "HTML.Document", wxCLASSINFO(HtmlEditorView)},
        {"JavaScript Document", "*.js", ".js", "JavaScript.Document", wxCLASSINFO(JavaScriptEditorView)},
        {"CSS Document", "*.css", ".css", "CSS.Document", wxCLASSINFO(CssEditorView)},
        {"Java Servlet Page", "*.jsp", ".jsp", "JSP.Document", wxCLASSINFO(JspEditorView)},
    };
    for (const Kind& kind : kinds) {
        // The web page and the start page come after the Java editor.
        if (&kind == &kinds[2])
            BrowserDocTemplate::addTemplates(*docManager_);
        // The manager owns and deletes its templates.
        new CSharedDocTemplate(docManager_.get(), kind.description, kind.filter, kind.extensions, kind.type,
                               kind.type, wxCLASSINFO(EditorDoc), kind.view, *editorServices_);
    }
    opener_ = std::make_unique<EditorDocOpener>(*docManager_);
    documents_->setOpener(opener_.get());
    TLOG_INFO(logcat::GuiConsistency, "document templates: " << docManager_->GetTemplates().GetCount());
}

void CQuixGuiApp::showAbout() {
    AdmCompiler* jdk = model_->profiles().defaultCompiler();
    DlgAboutBox dialog(frame_, AboutInformation::current(jdk != nullptr ? jdk->getHomePath() : std::string()),
                       defaultLogFilePath().string(), CGlobalSetting::getInstance().getDefaultFolder());
    dialog.ShowModal();
}

int CQuixGuiApp::FilterEvent(wxEvent& event) {
    CSplashDlg::preTranslateAppMessage(event);
    // A dialog never comes up under the splash: the splash goes first.
    if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown() &&
        dynamic_cast<wxDialog*>(event.GetEventObject()) != nullptr) {
        CSplashDlg::hideSplashScreen("a dialog came up");
        // One that comes up while the program ends goes again.
        if (ending_)
            CallAfter([this] { finishEnding(); });
    }
    return Event_Skip;
}

int CQuixGuiApp::OnExit() {
    TLOG_INFO(logcat::GuiConsistency, "start-up: exit");
    journalTimer_.Stop();
    endTimer_.Stop();
    // Every document was saved or its changes declined: nothing waits for the next start. An end
    // without questions keeps what it kept.
    if (!ending_ && journal_ != nullptr)
        journal_->clear();
    signals_.reset();
    if (instance_ != nullptr) {
        instance_->stopListening();
    }
    frame_ = nullptr;
    if (editorServices_ != nullptr) {
        editorServices_->shell = nullptr;
        editorServices_->panes = nullptr;
    }
    setUserReporter(nullptr);
    reporter_->setNoticeSink(nullptr);
    setHelpDesktop(nullptr);
    model_->setWorkspace(nullptr);
    endStepDone("exit: the frame is gone");
    shutdownPackageIndex(10000);
    endStepDone("exit: package index stopped");
    recentWorkspaces_.write(*profile_);
    recentFiles_.write(*profile_);
    std::string error;
    if (!CGlobalSetting::getInstance().saveView(&error)) {
        TLOG_WARNING(logcat::GuiConsistency, "settings not saved: " << error);
    }
    documents_->setOpener(nullptr);
    commands_->removeOwner(this);
    tools_.reset();
    services_.reset();
    desktop_.reset();
    model_.reset();
    CGlobalSetting::removeInstance();
    language_.reset();
    journal_.reset();
    recovery_.reset();
    platform::removePumpHook();
    platform::clearMainThread();
    TLOG_INFO(logcat::GuiConsistency, "exit done");
    // Ended in order; the deadline's thread is joined here.
    deadline_.reset();
    return wxApp::OnExit();
}

} // namespace talvor
