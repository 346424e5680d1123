/*
 * Sets up the real main frame for benchmarks, feeds it generated Java sources and takes it down
 * again. SampleSources writes the files to disk, and FrameProgram owns the models and registries
 * the frame works on. The calls build on each other: makeFrame() fills the manager and frame
 * pointers, openSources() uses the frame, and close() ends both. The free functions at the end
 * stand in for keyboard focus and pick percentiles from measured values.
 */
#include "FrameProgram.h"

#include "GeneratedJava.h"
#include "editors/wx/EditorDocOpener.h"
#include "editors/wx/EditorTemplates.h"
#include "editors/wx/LanguageTemplates.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/PaneGroups.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/window.h>

#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace talvor {

namespace bench {

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The process id in the folder name keeps runs going on at the same time apart. The text is
// generated once and written to every file, so the files differ only in name.
SampleSources::SampleSources(const std::string& name, int count, int lines)
    : folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
      text(generateJava(lines)) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::filesystem::path(TALVOR_BENCH_SOURCE_DIR) / "../data/samples/Hello",
                          folder / "Hello", std::filesystem::copy_options::recursive);
    for (int i = 0; i < count; ++i) {
        paths.push_back((folder / "Hello/src" / ("Source" + std::to_string(i) + ".java")).string());
        std::ofstream(paths.back(), std::ios::binary) << text;
    }
}

SampleSources::~SampleSources() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

FrameProgram::FrameProgram(const std::filesystem::path& folder)
    : profile((folder / "profile.ini").string()), services(model.profiles(), prompter),
      recentWorkspaces("My Recent Workspaces", "Workspace"), recentFiles("My Recent Files", "File"),
      documents(prompter), tools(services, prompter, ui, [this] { return workspace(); }),
      context{settings,  model,    services, profile, recentWorkspaces, recentFiles, commands,
              documents, prompter, ui,       tools},
      editorServices(documents, prompter) {
    // Set in the body because `documents` is declared after `services` and so is constructed
    // later.
    services.documents = &documents;
}

// `opener` is the last member and is destroyed first, so the registry must let go of it before
// that.
FrameProgram::~FrameProgram() {
    documents.setOpener(nullptr);
}

CMainFrame* FrameProgram::makeFrame(const std::filesystem::path& layoutFolder) {
    manager = new wxDocManager;
    frame = new CMainFrame(manager, context, LayoutFile((layoutFolder / "NormalLayout.xml").string()));
    if (!frame->create())
        return nullptr;
    frame->SetSize(0, 0, 1000, 700);
    wxTheApp->SetTopWindow(frame);
    editorServices.settings = &settings;
    editorServices.shell = frame;
    editorServices.panes = frame;
    editorServices.commands = &commands;
    editorServices.navigation = &frame->documentWindows().history();
    LanguageTemplates::add(*manager, editorServices);
    BrowserDocTemplate::addTemplates(*manager);
    EditorTemplates::addGeneric(*manager, editorServices);
    opener = std::make_unique<EditorDocOpener>(*manager);
    documents.setOpener(opener.get());
    return frame;
}

std::vector<CChildFrame*> FrameProgram::openSources(const SampleSources& sources,
                                                    const std::function<void(double)>& settle) {
    frame->panes().showPane(pane::kProperties);
    frame->Show();
    settle(300);
    if (!frame->openWorkspaceFile((sources.folder / "Hello/Hello.cws").string()))
        return {};
    settle(300);
    for (const auto id : documents.documents())
        documents.close(id);
    for (const std::string& path : sources.paths)
        frame->openPath(path);
    settle(500);
    return frame->documentWindows().childFrames();
}

void FrameProgram::close() {
    // Clearing the modified flags leaves nothing to ask about saving when the frame closes.
    for (const auto id : documents.documents())
        documents.setModified(id, false);
    if (AdmWorkspace* open = workspace())
        open->setModified(false);
    if (frame != nullptr)
        frame->Close(true);
    // wxWidgets defers deleting a closed frame to idle time: the queued events and one idle pass
    // run before the manager is deleted.
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
    wxTheApp->SetTopWindow(nullptr);
    delete manager;
    manager = nullptr;
    frame = nullptr;
    documents.setOpener(nullptr);
}

void focus(wxWindow& window) {
    wxFocusEvent event(wxEVT_SET_FOCUS, window.GetId());
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

// Takes the values by copy, so sorting leaves the caller's order alone. The index is rounded to
// the nearest: for ten values, share 0.5 gives 0.5 * 9 + 0.5 = 5, the sixth smallest.
double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace bench

} // namespace talvor
