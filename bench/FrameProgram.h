#pragma once

#include "QuietPrompter.h"
#include "editors/EditorServices.h"
#include "editors/OpenDocumentRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/wx/WxUiPoster.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/RecentList.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/ShellContext.h"
#include "ui/CommandRegistry.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxDocManager;
class wxWindow;

namespace talvor {

class CChildFrame;
class CMainFrame;
class EditorDocOpener;

namespace bench {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start);

// The sample workspace copied into a fresh temporary folder (removed again at the end), with `count`
// generated Java files of `lines` lines each in its source folder.
struct SampleSources {
    SampleSources(const std::string& name, int count, int lines);
    ~SampleSources();
    SampleSources(const SampleSources&) = delete;
    SampleSources& operator=(const SampleSources&) = delete;

    std::filesystem::path folder;
    std::string text; // each file's text
    std::vector<std::string> paths;
};

// What the program's start makes for the main frame, with the editor templates: the real frame of
// the benchmarks that measure it, without the application object.
struct FrameProgram {
    explicit FrameProgram(const std::filesystem::path& folder);
    ~FrameProgram();
    FrameProgram(const FrameProgram&) = delete;
    FrameProgram& operator=(const FrameProgram&) = delete;

    // Makes the frame (1000 x 700 at the origin) with the editor templates; null when it could not be made.
    CMainFrame* makeFrame(const std::filesystem::path& layoutFolder);
    // Closes the frame without asking, then the document manager.
    void close();
    AdmWorkspace* workspace() { return dynamic_cast<AdmWorkspace*>(model.workspace()); }
    // Shows the frame with the properties pane, opens the sample workspace and then the generated
    // files in place of its documents, `settle(ms)` running the loop after each step; answers the
    // files' child frames, none when the workspace did not open.
    std::vector<CChildFrame*> openSources(const SampleSources& sources,
                                          const std::function<void(double)>& settle);

    CGlobalSetting settings{std::string()};
    ProjectModelRoot model;
    QuietPrompter prompter;
    platform::ProfileStore profile;
    ProjectServices services;
    RecentList recentWorkspaces;
    RecentList recentFiles;
    CommandRegistry commands;
    OpenDocumentRegistry documents;
    platform::WxUiPoster ui;
    ProjectTools tools;
    ShellContext context;
    EditorServices editorServices;
    wxDocManager* manager = nullptr;
    CMainFrame* frame = nullptr;
    std::unique_ptr<EditorDocOpener> opener;
};

// Xvfb has no window manager to give the activated control the keyboard focus: the event it would
// deliver.
void focus(wxWindow& window);

// The value `share` of the way up the sorted values (0.5 the median, 1 the largest); 0 for none.
double percentile(std::vector<double> values, double share);

} // namespace bench

} // namespace talvor
