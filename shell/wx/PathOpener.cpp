/*
 * Brings paths, output locations and recovered copies into the main frame's editors. openPath
 * sorts a path into workspace, class file or ordinary document, and a hand-over sends its paths
 * through it one by one; output locations and recovered files go to the document host directly. A
 * path that cannot be opened is told to the user, whereas an output location that leads to no file
 * is dropped without a word.
 */
#include "shell/wx/PathOpener.h"

#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "dialogs/FileTemplateCatalog.h"
#include "editing/TextModel.h"
#include "editors/EditorDocument.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "shell/ClassFileStub.h"
#include "shell/PathOpenRules.h"
#include "shell/RecoveryOffer.h"
#include "shell/StartupArguments.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/FrameWorkspace.h"
#include "shell/wx/ShellContext.h"
#include "ui/wx/CMessageBoxDialog.h"

#include <wx/frame.h>

#include <filesystem>

namespace talvor {

// The file commands come as a function, not a pointer: they are asked for at each use and may be
// null then.
PathOpener::PathOpener(wxFrame& frame, ShellContext& context, FrameWorkspace& workspace,
                       std::function<FileCommands*()> files)
    : frame_(frame), context_(context), workspace_(workspace), files_(std::move(files)) {}

// The order of the tests matters: the name is checked before any other rule sees it, and workspace
// files leave before the regular-file test. True means that something was opened or, for a class
// file, that its document was already there.
bool PathOpener::openPath(const std::string& path) {
    if (const std::string why = PathOpenRules::nameNotUtf8Text(path); !why.empty()) {
        TLOG_WARNING(logcat::GuiConsistency, why);
        context_.prompter.inform(why, PromptIcon::Error);
        return false;
    }
    if (PathOpenRules::isWorkspaceFile(path)) {
        return workspace_.open(path);
    }
    // The rule may give back another path than the one passed in, so the steps below use only this
    // result.
    const std::string file = PathOpenRules::documentPath(path, &PathOpenRules::isRegularFile);
    if (!PathOpenRules::isRegularFile(file)) {
        context_.prompter.inform(PathOpenRules::notOpenedText(file, {}), PromptIcon::Error);
        return false;
    }
    if (PathOpenRules::isClassFile(file)) {
        // A class file that cannot be turned into source gives id 0, and openClassFile has told
        // the user by then.
        return openClassFile(file) != 0;
    }
    const DocumentHost::DocumentId id = context_.documents.open(file, "", nullptr);
    if (id != 0) {
        TLOG_INFO(logcat::GuiConsistency, "document opened: " << file);
    }
    return id != 0;
}

void PathOpener::openOutputLocation(const OutputLocation& location) {
    std::string path;
    AdmWorkspace* open = workspace_.workspace();
    if (location.belowSourceRoot) {
        // A stack frame: the class's source in one of the projects, the active one first.
        std::vector<AdmProject*> projects;
        if (open != nullptr) {
            if (open->getActiveProject() != nullptr) {
                projects.push_back(open->getActiveProject());
            }
            // The active project comes up a second time here, which does no harm: with projects A
            // and B and B active, the list is B, A, B, and the first match wins.
            for (const auto& project : open->getProjects()) {
                projects.push_back(project.get());
            }
        }
        for (AdmProject* project : projects) {
            for (const auto& root : project->getSourceRoots()) {
                const std::string candidate =
                    (std::filesystem::path(root->getPath()) / location.path).string();
                // The first file found is kept. The loops run on after it, but the empty test
                // comes first and spares the remaining candidates the file check.
                if (path.empty() && PathOpenRules::isRegularFile(candidate)) {
                    path = candidate;
                }
            }
        }
    } else if (std::filesystem::path(location.path).is_absolute()) {
        path = location.path;
    } else if (open != nullptr && open->getActiveProject() != nullptr) {
        // A tool ran in its project's folder.
        path = (std::filesystem::path(open->getActiveProject()->getProjectFolder()) / location.path).string();
    }
    // Catches a stack frame found in no source root, a relative path without an active project,
    // and a file that is gone.
    if (path.empty() || !PathOpenRules::isRegularFile(path)) {
        return;
    }
    const DocumentHost::DocumentId id = context_.documents.open(path, "", nullptr);
    OpenEditor* editor = context_.documents.editor(id);
    if (editor == nullptr) {
        return;
    }
    // The line as it is now, moved by the lines typed or deleted since the command started.
    editor->gotoReportedLine(location.line - 1, location.commandStartMs);
    editor->activate();
}

// Returns the id of the document showing the class's source, or 0 on failure. The document is made
// in memory under a name derived from the path, and that name is also how a later call finds it
// again.
DocumentHost::DocumentId PathOpener::openClassFile(const std::string& path) {
    // The index the class's types resolve in: the active project's, else the shared one.
    AdmWorkspace* open = workspace_.workspace();
    AdmProject* project = open != nullptr ? open->getActiveProject() : nullptr;
    PackageManager& index = project != nullptr ? project->getPackageManager() : PackageManager::shared();
    const std::string name = ClassFileStub::documentName(path);
    // A document already open under the name is brought forward and returned, without reading the
    // class file again.
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        if (context_.documents.title(id) == name) {
            if (OpenEditor* editor = context_.documents.editor(id)) {
                editor->activate();
            }
            return id;
        }
    }
    std::string error;
    const std::optional<std::string> source = ClassFileStub::sourceOf(path, index, &error);
    if (!source) {
        context_.prompter.inform(error, PromptIcon::Error);
        return 0;
    }
    const DocumentHost::DocumentId id = context_.documents.openFromMemory(*source, name);
    auto* doc = dynamic_cast<EditorDoc*>(context_.documents.editor(id));
    if (doc == nullptr || doc->editorView() == nullptr) {
        return 0;
    }
    // Made from the class file: nothing typed there could be saved back into it.
    doc->editorView()->control().SetReadOnly(true);
    TLOG_INFO(logcat::GuiConsistency, "class file opened as source: " << path);
    return id;
}

// Paths are opened in the order given, so with two readable workspaces the second replaces the
// first. The window is restored and raised beforehand, so prompts on the way appear over a visible
// frame.
void PathOpener::receiveHandOver(const std::vector<std::string>& paths, std::size_t dropped) {
    if (frame_.IsIconized()) {
        frame_.Iconize(false);
    }
    frame_.Show();
    frame_.Raise();
    TLOG_INFO(logcat::GuiConsistency, "hand-over of " << paths.size() << " paths");
    for (const std::string& path : paths) {
        // A workspace handed over replaces the open one after its prompts; one that cannot be read
        // leaves it open.
        if (PathOpenRules::isWorkspaceFile(path)) {
            // Tested before the close below, because by the time openPath tried the file the old
            // workspace would already be gone.
            if (!workspace_.readable(PathOpenRules::workspaceFileFor(path))) {
                continue;
            }
            workspace_.close(true);
        }
        openPath(path);
    }
    // Told last, once for the whole hand-over, after the prompts of the single paths.
    tellPathsNotOpened(dropped);
}

void PathOpener::tellPathsNotOpened(std::size_t dropped) {
    if (dropped == 0) {
        return;
    }
    TLOG_WARNING(logcat::GuiConsistency,
                 dropped << " paths beyond the first " << StartupArguments::kMaxPaths << " not opened");
    context_.prompter.inform(
        formatResourceString(resources::IDS_PATHS_NOT_OPENED,
                             {std::to_string(dropped), std::to_string(StartupArguments::kMaxPaths)}),
        PromptIcon::Exclamation);
}

// The store is emptied on every way out but one. Nothing to offer, Yes and No all clear it; only a
// question that could not be answered keeps the copies.
void PathOpener::offerRecoveredDocuments(RecoveryStore& store) {
    const std::vector<RecoveryOffer::Entry> offered = RecoveryOffer::of(store.read());
    if (offered.empty()) {
        store.clear();
        return;
    }
    const PromptAnswer answer =
        context_.prompter.ask(RecoveryOffer::question(offered), PromptButtons::YesNo, PromptIcon::Question);
    // Not answered: the program is ending again before the user could. The copies wait.
    if (CMessageBoxDialog::refusing())
        return;
    if (answer == PromptAnswer::Yes) {
        for (const RecoveryOffer::Entry& entry : offered) {
            reopenRecovered(entry);
        }
    }
    // Comes after the loop, so the copies stay in the store until each entry has had its turn. A
    // No reaches this line too and discards them.
    store.clear();
}

// Gets an editor first, then puts the kept text into it. A file still there is opened from its
// path; otherwise a new untitled document takes its place. Without file commands the id stays 0,
// which ends in the error message below.
void PathOpener::reopenRecovered(const RecoveryOffer::Entry& entry) {
    const RecoveryStore::Document& document = entry.document;
    DocumentHost::DocumentId id = 0;
    FileCommands* files = files_();
    if (entry.state == RecoveryOffer::FileState::Unchanged ||
        entry.state == RecoveryOffer::FileState::Changed) {
        id = context_.documents.open(document.path, "", nullptr);
    } else if (files != nullptr) {
        // Taken from the title, dot included: "Main.java" gives ".java", and a title without a dot
        // gives an empty extension. It chooses the kind of the new document.
        const std::string extension = std::filesystem::path(document.title).extension().string();
        id = files->newUntitledDocument(FileTemplateCatalog::kindFor(extension), extension);
        // A file deleted since keeps its name: Save writes it there again.
        if (id != 0 && entry.state == RecoveryOffer::FileState::Gone) {
            context_.documents.setPath(id, document.path);
        }
    }
    OpenEditor* editor = context_.documents.editor(id);
    if (editor == nullptr) {
        context_.prompter.inform(
            formatMessageString(loadResourceString(resources::IDS_ERROR_1_NOT_FOUND), {document.path}),
            PromptIcon::Error);
        return;
    }
    // The kept text replaces the file's as one change, which Undo takes back.
    TextModel& shown = editor->document().text();
    // Without the group, the delete and the insert would be two steps, and a single Undo would
    // leave the document empty.
    shown.beginUndoGroup();
    shown.deleteRange(0, shown.length());
    shown.insertText(0, document.text);
    shown.endUndoGroup();
    // Its edits are edits of the file as it was then: a save asks before it writes over a change
    // another program made since.
    if (document.stamp && entry.state != RecoveryOffer::FileState::Gone) {
        // Left out for a deleted file, which has nothing on disk to compare with, and for a copy
        // kept without a stamp.
        editor->document().setRecordedStamp(*document.stamp);
    }
}

} // namespace talvor
