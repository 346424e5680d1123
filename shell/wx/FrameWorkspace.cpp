#include "shell/wx/FrameWorkspace.h"

#include "core/BoundedXml.h"
#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "editors/OpenDocumentRegistry.h"
#include "platform/Clock.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "shell/PathOpenRules.h"
#include "shell/RecentList.h"
#include "shell/wx/FrameLayouts.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/ShellContext.h"
#include "ui/wx/BusyWindowPaint.h"
#include "ui/wx/ChosenPaths.h"
#include "ui/wx/DlgProgressBar.h"

#include <tinyxml.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/utils.h>

namespace talvor {

namespace {

// The release waits in steps of this length for the programs to end, and after the progress's own
// steps some more (a stopped program is killed after its grace time).
constexpr std::uint64_t kReleaseStepMs = 200;
constexpr int kReleaseExtraSteps = 25;

} // namespace

FrameWorkspace::FrameWorkspace(wxWindow& parent, ShellContext& context, FrameLayouts& layouts, Hooks hooks)
    : parent_(parent), context_(context), layouts_(layouts), hooks_(std::move(hooks)) {}

AdmWorkspace* FrameWorkspace::workspace() const {
    return dynamic_cast<AdmWorkspace*>(context_.model.workspace());
}

bool FrameWorkspace::readable(const std::string& path) {
    // A file that is not there or holds no XML is refused before the open workspace closes for it.
    TiXmlDocument document;
    const XmlLoadResult loaded =
        PathOpenRules::isRegularFile(path) ? loadXmlFile(path, document) : XmlLoadResult{};
    if (PathOpenRules::isRegularFile(path) && loaded.loaded()) {
        return true;
    }
    context_.prompter.inform(PathOpenRules::notOpenedText(path, loaded.error), PromptIcon::Error);
    return false;
}

std::unique_ptr<AdmProject> FrameWorkspace::openProject(const std::string& path) {
    std::string error;
    bool answered = false;
    std::unique_ptr<AdmProject> project = PathOpenRules::isRegularFile(path)
                                              ? openProjectFile(path, context_.services, &error, &answered)
                                              : nullptr;
    // A newer file was refused, an older one declined: the user has heard of it already.
    if (project == nullptr && !answered)
        context_.prompter.inform(PathOpenRules::notOpenedText(path, error), PromptIcon::Error);
    return project;
}

bool FrameWorkspace::agreesToClose() {
    // A workspace with something to lose (changes, or a file of its own) goes only when the user
    // agrees; with saveBeforeExit on, its close saves without asking.
    const AdmWorkspace* open = workspace();
    if (open == nullptr || context_.settings.saveBeforeExit ||
        (!open->isModified() && !PathOpenRules::isRegularFile(open->getPath())))
        return true;
    return context_.prompter.ask(loadResourceString(resources::IDS_CLOSE_CURRENT_WORKSPACE),
                                 PromptButtons::OkCancel, PromptIcon::Question) == PromptAnswer::Ok;
}

bool FrameWorkspace::open(const std::string& requested) {
    const std::string path = PathOpenRules::workspaceFileFor(requested);
    if (!readable(path)) {
        return false;
    }
    if (!agreesToClose() || !close(true)) {
        return false;
    }
    if (layouts_.isMaximizedEdit()) {
        layouts_.setMaximizedEdit(false);
    }
    auto opened = std::make_unique<AdmWorkspace>(context_.services);
    if (PathOpenRules::isProjectFile(path)) {
        std::unique_ptr<AdmProject> project = openProject(path);
        if (project == nullptr) {
            return false;
        }
        if (!opened->addProject(project, true)) {
            return false;
        }
        // The project only opened: nothing of the new workspace is changed yet.
        opened->setModified(false);
    } else {
        opened->setFullPath(path);
        if (!PathOpenRules::isRegularFile(path) || !opened->load()) {
            context_.prompter.inform(PathOpenRules::notOpenedText(path, opened->getLoadError()),
                                     PromptIcon::Error);
            return false;
        }
    }
    AdmWorkspace* shown = opened.get();
    context_.model.setWorkspace(std::move(opened));
    hooks_.show(shown);
    TLOG_INFO(logcat::GuiConsistency, "workspace opened: " << path);
    hooks_.phaseEnded("workspace open");
    if (!shown->isUntitled()) {
        shown->loadWorkspaceInfo();
        hooks_.phaseEnded("editor creation");
        hooks_.documentsOpened();
        context_.recentWorkspaces.add(path);
        for (DocumentHost::DocumentId id : context_.documents.documents()) {
            TLOG_INFO(logcat::GuiConsistency, "document opened: " << context_.documents.path(id));
        }
    }
    return true;
}

bool FrameWorkspace::close(bool ask) {
    AdmWorkspace* open = workspace();
    if (open == nullptr) {
        return true;
    }
    if (ask ? !open->closeWithPrompts() : !open->closeNow()) {
        if (ask) {
            return false;
        }
        TLOG_WARNING(logcat::GuiConsistency, "the workspace's interface file was not written");
    }
    if (!open->isUntitled()) {
        context_.recentWorkspaces.add(open->getPath());
    }
    // A compile of one of its projects stops: its end must not reach a project that is gone.
    for (const auto& project : open->getProjects()) {
        context_.tools.builder().forgetProject(*project);
    }
    stopProjectPrograms();
    // The prompts settled every document; the workspace's editors go with it.
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        context_.documents.close(id);
    }
    hooks_.show(nullptr);
    context_.model.setWorkspace(nullptr);
    // What the panes said was about the workspace that went.
    for (const OutputPane pane : {OutputPane::Build, OutputPane::Run, OutputPane::Ant}) {
        context_.tools.output().clear(pane);
    }
    hooks_.closed();
    return true;
}

void FrameWorkspace::stopProjectPrograms() {
    ToolRunner& runner = context_.tools.runner();
    const auto running = [&runner] {
        return runner.isRunning(OutputPane::Run) || runner.isRunning(OutputPane::Ant);
    };
    if (!running())
        return;
    // A program of the workspace still runs: it and its reader stop here, and what it still said
    // reaches the Run pane before the pane is emptied, never the next workspace's.
    runner.stop(OutputPane::Run);
    runner.stop(OutputPane::Ant);
    TLOG_INFO(logcat::GuiConsistency, "closing project: its programs are stopped");
    DlgProgressBar progress(&parent_);
    progress.setMessage(wxString::FromUTF8(loadResourceString(resources::IDS_CLOSING_PROJECT)));
    BusyWindowPaint::show(progress);
    const auto stillRunning = [&running] {
        // The program's output and end reach the UI thread as posted calls: the wait lets them run
        // (and only them: no input is read meanwhile).
        const std::uint64_t until = platform::monotonicMilliseconds() + kReleaseStepMs;
        while (running() && platform::monotonicMilliseconds() < until) {
            wxTheApp->ProcessPendingEvents();
            wxMilliSleep(10);
        }
        return running();
    };
    progress.runReleaseSteps(stillRunning);
    // A program that outlived the steps (its stop ends in a kill) is waited for a while more.
    for (int step = 0; step < kReleaseExtraSteps && running(); ++step)
        stillRunning();
    if (running())
        TLOG_WARNING(logcat::GuiConsistency, "closing project: a program did not end in time");
}

int FrameWorkspace::addExistingProjects(const std::vector<std::string>& paths) {
    AdmWorkspace* open = workspace();
    if (open == nullptr) {
        return 0;
    }
    int added = 0;
    for (const std::string& path : paths) {
        std::unique_ptr<AdmProject> project = openProject(path);
        if (project == nullptr) {
            continue;
        }
        // The workspace refuses a name it has, and says so.
        if (open->addProject(project, true)) {
            ++added;
        }
    }
    if (added > 0) {
        hooks_.show(open);
    }
    return added;
}

void FrameWorkspace::addExistingProjects() {
    if (workspace() == nullptr) {
        return;
    }
    wxFileDialog dialog(&parent_, wxString::FromUTF8(loadResourceString(resources::IDS_ADD_EXISTING_PROJECT)),
                        wxString::FromUTF8(context_.settings.getDefaultFolder()), wxEmptyString,
                        "Text Files (*.cpj)|*.cpj", wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    addExistingProjects(chosenPaths(dialog));
}

bool FrameWorkspace::addProject(std::unique_ptr<AdmProject>& project) {
    AdmWorkspace* open = workspace();
    if (open == nullptr || !open->addProject(project, true)) {
        project.reset();
        return false;
    }
    if (open->isUntitled() && open->getProjects().size() < 2) {
        open->setModified(false);
    }
    hooks_.show(open);
    return true;
}

bool FrameWorkspace::closeAllDocuments(bool quiet) {
    if (quiet) {
        // Their changes were kept apart: the documents close without a question.
        for (DocumentHost::DocumentId id : context_.documents.documents()) {
            context_.documents.close(id);
        }
        return true;
    }
    std::vector<DocumentHost::DocumentId> modified;
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        if (context_.documents.isModified(id)) {
            modified.push_back(id);
        }
    }
    if (!context_.documents.saveModifiedWithDialog(modified)) {
        return false;
    }
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        context_.documents.close(id);
    }
    return true;
}

void FrameWorkspace::saveQuietly() {
    if (AdmWorkspace* open = workspace()) {
        if (!open->isUntitled() && open->isModified() && !open->save(false)) {
            TLOG_ERROR(logcat::GuiConsistency, "workspace not saved: " << open->getPath());
        }
        for (const auto& project : open->getProjects()) {
            if (project->isModified() && !project->save(false)) {
                TLOG_ERROR(logcat::GuiConsistency, "project not saved: " << project->getPath());
            }
        }
    }
}

} // namespace talvor
