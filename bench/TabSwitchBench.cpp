// Tab switches among ten open 5,000-line Java documents in the real main frame (a workspace open,
// the properties and outline panes linked): 20 switches, each from the activation until the view and
// the properties pane have painted, p50 and p95; beside bare AUI MDI children holding bare styled
// text controls with the same texts. Back to a file closed since (opened, caret placed, painted)
// beside the document registry's open of the same file alone. Runs on an X display (xvfb-run -a);
// figures as ratios, never asserted.
//
//   xvfb-run -a ./build/bench/bench/bench-tab-switch

#include "GeneratedJava.h"
#include "QuietPrompter.h"
#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/LanguageTemplates.h"
#include "panes/wx/PanProperties.h"
#include "platform/ProfileStore.h"
#include "platform/wx/WxUiPoster.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/ViewWindowCommands.h"
#include "ui/CommandRegistry.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDocuments = 10;
constexpr int kLines = 5000;
constexpr int kSwitches = 20;
constexpr int kBackRounds = 5;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pump() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
}

// Events and idle work until nothing is left or the time is up (the views colour in idle slices).
void settle(int milliseconds) {
    const Clock::time_point start = Clock::now();
    do {
        pump();
        if (!wxTheApp->ProcessIdle())
            break;
    } while (millisSince(start) < milliseconds);
    pump();
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

// Ten children in the order of a switch sequence that never activates the active one again.
int switchTarget(int step) {
    return (step * 3 + 1) % kDocuments;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "bench-tab-switch needs an X display: run it under xvfb-run -a\n");
        return 1;
    }
    const fs::path folder = fs::temp_directory_path() / ("talvor-bench-tabs-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path samples = fs::path(TALVOR_SOURCE_DIR) / "data/samples/Hello";
    fs::copy(samples, folder / "Hello", fs::copy_options::recursive);
    const std::string text = generateJava(kLines);
    std::vector<std::string> paths;
    for (int i = 0; i < kDocuments; ++i) {
        paths.push_back((folder / "Hello/src" / ("Source" + std::to_string(i) + ".java")).string());
        std::ofstream(paths.back(), std::ios::binary) << text;
    }

    // The frame as the application object makes it.
    bench::QuietPrompter prompter;
    CGlobalSetting settings{(folder / "settings.xml").string()};
    ProjectModelRoot model;
    platform::ProfileStore profile((folder / "profile.ini").string());
    ProjectServices services(model.profiles(), prompter);
    RecentList recentWorkspaces("My Recent Workspaces", "Workspace");
    RecentList recentFiles("My Recent Files", "File");
    CommandRegistry commands;
    OpenDocumentRegistry documents(prompter);
    platform::WxUiPoster ui;
    ProjectTools tools(services, prompter, ui,
                       [&model] { return dynamic_cast<AdmWorkspace*>(model.workspace()); });
    ShellContext context{settings,  model,    services, profile, recentWorkspaces, recentFiles, commands,
                         documents, prompter, ui,       tools};
    services.documents = &documents;
    EditorServices editorServices(documents, prompter);
    auto* manager = new wxDocManager;
    auto* frame = new CMainFrame(manager, context, LayoutFile((folder / "NormalLayout.xml").string()));
    if (!frame->create()) {
        std::fprintf(stderr, "the main frame could not be made\n");
        return 1;
    }
    frame->SetSize(0, 0, 1000, 700);
    wxTheApp->SetTopWindow(frame);
    editorServices.settings = &settings;
    editorServices.shell = frame;
    editorServices.commands = &commands;
    editorServices.navigation = &frame->viewCommands().history();
    LanguageTemplates::add(*manager, editorServices);
    BrowserDocTemplate::addTemplates(*manager);
    EditorTemplates::addGeneric(*manager, editorServices);
    EditorDocOpener opener(*manager);
    documents.setOpener(&opener);
    frame->Show();
    settle(500);
    if (!frame->openWorkspaceFile((folder / "Hello/Hello.cws").string())) {
        std::fprintf(stderr, "the workspace did not open\n");
        return 1;
    }
    settle(500);
    for (const auto id : documents.documents())
        documents.close(id);
    for (const std::string& path : paths)
        frame->openPath(path);
    settle(20000); // colouring and the first syntax checks done

    ViewWindowCommands& views = frame->viewCommands();
    std::vector<CChildFrame*> children = views.childFrames();
    std::vector<double> ours;
    for (int step = 0; step < kSwitches; ++step) {
        CChildFrame* child = children[static_cast<std::size_t>(switchTarget(step))];
        const Clock::time_point start = Clock::now();
        child->Activate();
        pump();
        if (GenericEditorView* view = child->editorView())
            view->control().Update();
        if (wxWindow* properties = frame->properties())
            properties->Update();
        ours.push_back(millisSince(start));
        settle(300); // the idle work a switch starts is not part of the next one
    }

    // The peer: bare MDI children with bare controls of the same text.
    auto* bareFrame = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1000, 700));
    std::vector<wxAuiMDIChildFrame*> bareChildren;
    std::vector<wxStyledTextCtrl*> bareControls;
    for (int i = 0; i < kDocuments; ++i) {
        auto* child = new wxAuiMDIChildFrame(bareFrame, wxID_ANY, "Source" + std::to_string(i) + ".java");
        auto* control = new wxStyledTextCtrl(child);
        control->AppendTextRaw(text.data(), static_cast<int>(text.size()));
        bareChildren.push_back(child);
        bareControls.push_back(control);
    }
    bareFrame->Show();
    settle(2000);
    std::vector<double> bare;
    for (int step = 0; step < kSwitches; ++step) {
        const std::size_t target = static_cast<std::size_t>(switchTarget(step));
        const Clock::time_point start = Clock::now();
        bareChildren[target]->Activate();
        pump();
        bareControls[target]->Update();
        bare.push_back(millisSince(start));
        settle(300);
    }
    // The children leave their notebook one by one: the parent's own teardown of them crashes.
    for (wxAuiMDIChildFrame* child : bareChildren)
        child->Destroy();
    settle(500);
    bareFrame->Destroy();
    settle(500);

    std::printf("Tab switches among %d open %d-line Java documents, %d switches, activation to painted:\n",
                kDocuments, kLines, kSwitches);
    const double oursP50 = percentile(ours, 0.5);
    const double oursP95 = percentile(ours, 0.95);
    const double bareP50 = percentile(bare, 0.5);
    const double bareP95 = percentile(bare, 0.95);
    std::printf("  main frame (view, ruler, properties pane) p50 %.2f ms, p95 %.2f ms\n", oursP50, oursP95);
    std::printf("  bare AUI MDI children with bare controls   p50 %.2f ms, p95 %.2f ms\n", bareP50, bareP95);
    std::printf("  ratio p50 %.2f, p95 %.2f\n", oursP50 / bareP50, oursP95 / bareP95);

    // Back to a file closed since it was recorded: opened again, caret placed, painted.
    NavigationHistory& history = views.history();
    const std::string& backPath = paths[0];
    std::vector<double> back;
    std::vector<double> openAlone;
    for (int round = 0; round < kBackRounds; ++round) {
        const DocumentHost::DocumentId recorded = documents.findOpen(backPath);
        if (recorded == 0 || documents.editor(recorded) == nullptr) {
            std::fprintf(stderr, "the file to record is not open\n");
            break;
        }
        documents.editor(recorded)->activate();
        settle(300);
        GenericEditorView* view = views.activeView();
        if (view == nullptr || view->GetDocument() == nullptr) {
            std::fprintf(stderr, "no active view to record\n");
            break;
        }
        view->control().GotoLine(3000);
        history.addNavigationEntry(-1);
        views.childFrames()[1]->Activate();
        settle(300);
        documents.close(documents.findOpen(backPath));
        settle(300);
        if (documents.findOpen(backPath) != 0)
            std::fprintf(stderr, "the file did not close\n");

        Clock::time_point start = Clock::now();
        const bool went = history.navigateBack(1, true);
        pump();
        GenericEditorView* reopened = views.activeView();
        if (reopened != nullptr)
            reopened->control().Update();
        back.push_back(millisSince(start));
        if (!went || reopened == nullptr || reopened->control().GetCurrentLine() != 3000 ||
            documents.findOpen(backPath) == 0)
            std::fprintf(stderr, "Back did not reach line 3000 of the closed file\n");
        settle(2000);
        documents.close(documents.findOpen(backPath));
        history.clear();
        settle(300);

        start = Clock::now();
        documents.open(backPath, "", nullptr);
        pump();
        openAlone.push_back(millisSince(start));
        settle(2000);
    }
    if (!back.empty()) {
        const double backP50 = percentile(back, 0.5);
        const double openP50 = percentile(openAlone, 0.5);
        std::printf(
            "Back to a closed %d-line file (median of %d): %.1f ms; the registry's open alone %.1f ms; "
            "ratio %.2f\n",
            kLines, static_cast<int>(back.size()), backP50, openP50, backP50 / openP50);
    }

    for (const auto id : documents.documents())
        documents.setModified(id, false);
    frame->Close(true);
    settle(500);
    wxTheApp->SetTopWindow(nullptr);
    delete manager;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    wxEntryCleanup();
    return 0;
}
