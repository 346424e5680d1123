/*
 * Builds the editor environment a benchmark runs in and takes it down again in a fixed order. The
 * constructor makes a temporary folder, wires workspace, settings, registry, services and
 * templates together, then shows the frame. The destructor goes from documents to frame to
 * manager, because wxWidgets puts off deleting windows until idle time. settle() runs that idle
 * work between the steps that depend on it.
 */
#include "bench/EditorBenchHost.h"

#include "editors/wx/EditorTemplates.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmSource.h"

#include <wx/app.h>

#include <string>
#include <system_error>

#include <unistd.h>

namespace talvor {

namespace bench {

namespace fs = std::filesystem;

namespace {

fs::path madeFolder(const std::string& name) {
    // With folderName "talvor-bench-editor" and process id 4242 the folder is
    // "talvor-bench-editor-4242", so benchmarks running at once keep apart.
    const fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// What is pending, then the idle work it leaves (closed frames go at idle time).
void settle() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

} // namespace

EditorBenchHost::EditorBenchHost(const Options& options)
    : folder_(madeFolder(options.folderName)), projectServices_(profiles_, prompter_),
      settings_(options.settingsFile ? (folder_ / "settings.xml").string() : std::string()),
      registry_(prompter_), services_(registry_, prompter_), manager_(new wxDocManager),
      frame_(new ParentFrame(manager_, nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 700))),
      opener_(*manager_) {
    if (options.workspace) {
        workspace_ = std::make_unique<AdmWorkspace>(projectServices_);
        workspace_->setFullPath((folder_ / "bench.cws").string());
        registry_.setWorkspace(workspace_.get());
    }
    services_.settings = &settings_;
    wxTheApp->SetTopWindow(frame_);
    if (options.addTemplates)
        options.addTemplates(*manager_, services_);
    EditorTemplates::addGeneric(*manager_, services_);
    registry_.setOpener(&opener_);
    frame_->Show();
    settle();
}

void EditorBenchHost::addProject(const fs::path& sourceRoot) {
    auto project = std::unique_ptr<AdmProject>(new AdmAppProject(projectServices_));
    project->setFullPath((folder_ / "bench.cpj").string());
    project->addSourceRoot(sourceRoot.string());
    project->setOutputPath((folder_ / "classes").string());
    // The project is new, so its front root is the one just added.
    project->getSourceRoots().front()->loadFromDisk();
    workspace_->addProject(project, true);
}

EditorBenchHost::~EditorBenchHost() {
    // What a benchmark linked to the registry after this host was made is gone already.
    registry_.setPaneLinks(nullptr);
    // A forced close overrides a refusal but can still ask about unsaved changes, so the modified
    // marks are cleared first.
    for (const DocumentHost::DocumentId id : registry_.documents())
        registry_.setModified(id, false);
    manager_->CloseDocuments(true);
    // The documents' frames go at idle time: before the manager goes.
    settle();
    frame_->Destroy();
    settle();
    wxTheApp->SetTopWindow(nullptr);
    registry_.setOpener(nullptr);
    delete manager_;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

} // namespace bench

} // namespace talvor
