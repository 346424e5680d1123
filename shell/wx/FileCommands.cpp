/*
 * Carries out the File commands and reports the state their enabling rules read. Save, Save As and
 * Close first ask whether the project tree has the focus and then work on its selection; otherwise
 * they turn to the document or page in front. Files selected in the tree are matched to open
 * documents by path, and documents are handled by registry id, where 0 stands for none. New
 * documents, whether blank or made from a template, all pass through newUntitledDocument, which
 * numbers, fills, titles and activates them.
 */
#include "shell/wx/FileCommands.h"

#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "dialogs/wx/DlgNewFile.h"
#include "editing/TextModel.h"
#include "editors/EditorDocument.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/DocumentChildFrame.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorDocOpener.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/PanProperties.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/CommandId.h"
#include "shell/FrameCommandRules.h"
#include "shell/wx/CBrowserDoc.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ShellContext.h"

#include <filesystem>

namespace talvor {

namespace {

using TreeKind = UiState::TreeItem::Kind;

// "Main.JAVA" gives ".java", and a name without a dot gives an empty string. The cast to unsigned
// char is needed because tolower is undefined for negative char values, which bytes of non-ASCII
// names can be.
std::string lowerExtension(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

} // namespace

// Registers each command with its action and the FrameCommandRules rule for the same id. The
// actions capture this, so they may run only while this object lives. Both New File commands open
// the same dialog.
FileCommands::FileCommands(CMainFrame& frame, ShellContext& context)
    : CommandArea(context.commands), frame_(frame), context_(context),
      templateRoot_(FileTemplateCatalog::defaultRoot()) {
    const auto rule = &FrameCommandRules::update;
    addCommand(
        resources::kCmdNewFileFromTemplate, [this] { runNewFileDialog(); },
        rule(resources::kCmdNewFileFromTemplate));
    addCommand(
        resources::kCmdNewFile, [this] { runNewFileDialog(); }, rule(resources::kCmdNewFile));
    addCommand(
        resources::kCmdNewJavaSource, [this] { newUntitledDocument(NewDocumentKind::Java, ".java"); },
        rule(resources::kCmdNewJavaSource));
    addCommand(
        resources::kCmdNewTextDocument, [this] { newUntitledDocument(NewDocumentKind::Text, ".txt"); },
        rule(resources::kCmdNewTextDocument));
    addCommand(
        resources::kCmdNewHtmlFile, [this] { newUntitledDocument(NewDocumentKind::Html, ".html"); },
        rule(resources::kCmdNewHtmlFile));
    addCommand(
        resources::kCmdSave, [this] { saveCurrentItem(); }, rule(resources::kCmdSave));
    addCommand(
        resources::kCmdSaveAs, [this] { saveAs(); }, rule(resources::kCmdSaveAs));
    addCommand(
        resources::kCmdClose, [this] { closeCurrentItem(); }, rule(resources::kCmdClose));
    addCommand(
        resources::kCmdSaveAll, [this] { saveAll(false); }, rule(resources::kCmdSaveAll));
    addCommand(
        resources::kCmdCloseAll, [this] { frame_.closeWorkspace(); }, rule(resources::kCmdCloseAll));
}

// Climbs from the focused window through its parents, since the focus may sit in a control inside
// the pane rather than on the pane itself. False when no window has the focus or there is no tree
// pane.
bool FileCommands::treeHasFocus() const {
    PanProjectManager* tree = frame_.projectManager();
    for (wxWindow* focus = wxWindow::FindFocus(); focus != nullptr && tree != nullptr;
         focus = focus->GetParent()) {
        if (focus == tree) {
            return true;
        }
    }
    return false;
}

// Null without a tree pane, without an open workspace or with nothing selected, so callers must
// check the result.
AdmBase* FileCommands::selectedTreeItem() const {
    PanProjectManager* tree = frame_.projectManager();
    return tree != nullptr && frame_.workspace() != nullptr ? tree->getSelectedItem() : nullptr;
}

// Null also when the window in front is an ordinary editor, which lets callers try this first and
// activeDocument next.
wxAuiMDIChildFrame* FileCommands::activePage() const {
    auto* child = dynamic_cast<DocumentChildFrame*>(frame_.GetActiveChild());
    return child != nullptr && dynamic_cast<CBrowserDoc*>(child->GetDocument()) != nullptr ? child : nullptr;
}

DocumentHost::DocumentId FileCommands::activeDocument() const {
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        if (context_.documents.isActive(id)) {
            return id;
        }
    }
    return 0;
}

// An item without a path is answered with 0 at once, so an empty path is never looked up among the
// open documents.
DocumentHost::DocumentId FileCommands::documentOfItem(const AdmBase& item) const {
    return item.getPath().empty() ? 0 : context_.documents.findOpen(item.getPath());
}

// The modified flags are only ever raised here, and parts that don't apply are left untouched. The
// caller must therefore pass a freshly made state, or values from an earlier call would remain.
void FileCommands::fillState(UiState& state) const {
    OpenDocumentRegistry& documents = context_.documents;
    for (DocumentHost::DocumentId id : documents.documents()) {
        state.anyDocumentModified = state.anyDocumentModified || documents.isModified(id);
    }
    if (wxAuiMDIChildFrame* page = activePage()) {
        // A web page or the start page: no editor document, but a window Close closes all the same.
        state.document.kind = UiState::ActiveDocument::Kind::Browser;
        state.document.title = page->GetTitle().utf8_string();
    } else if (const DocumentHost::DocumentId id = activeDocument()) {
        UiState::ActiveDocument& doc = state.document;
        const DocumentHost::Kind kind = documents.kind(id);
        doc.kind = kind == DocumentHost::Kind::Editor    ? UiState::ActiveDocument::Kind::Editor
                   : kind == DocumentHost::Kind::Browser ? UiState::ActiveDocument::Kind::Browser
                                                         : UiState::ActiveDocument::Kind::None;
        doc.title = documents.title(id);
        const std::string path = documents.path(id);
        doc.hasPath = !path.empty();
        // An untitled document has no path, so its title decides: "Untitled1.java" counts as Java
        // before it is first saved.
        doc.isJava = lowerExtension(path.empty() ? doc.title : path) == ".java";
        bool projectItem = false;
        // A document can be linked to several project items; one source file among them, or one
        // that belongs to a project, is enough to set the flag.
        for (const AdmFile* item : documents.linkedItems(id)) {
            doc.hasJavaSourceItem = doc.hasJavaSourceItem || item->getKind() == AdmFile::kSourceFile;
            projectItem = projectItem || item->getProject() != nullptr;
        }
        // A named file that no project holds; an untitled document is a new file, not a loose one.
        doc.looseFile = !projectItem && !path.empty();
    }
    if (AdmWorkspace* workspace = frame_.workspace()) {
        state.workspaceModified = workspace->isModified();
        for (const auto& project : workspace->getProjects()) {
            state.projectsModified = state.projectsModified || project->isModified();
        }
    }
    // Without the focus in the tree, the selection is not reported even if an item is still
    // highlighted, matching how Save and Close choose their target.
    if (!treeHasFocus()) {
        return;
    }
    state.focus = UiState::Focus::ProjectTree;
    AdmBase* item = selectedTreeItem();
    if (item == nullptr) {
        return;
    }
    UiState::TreeItem& selection = state.treeSelection;
    selection.fileName = item->getFileName();
    if (auto* workspace = dynamic_cast<AdmWorkspace*>(item)) {
        selection.kind = TreeKind::Workspace;
        selection.modified = workspace->isModified();
    } else if (auto* project = dynamic_cast<AdmProject*>(item)) {
        selection.kind = TreeKind::Project;
        selection.modified = project->isModified();
    } else if (dynamic_cast<AdmFolder*>(item) != nullptr) {
        selection.kind = TreeKind::Folder;
    } else if (dynamic_cast<AdmFile*>(item) != nullptr) {
        selection.kind = TreeKind::File;
        // A file item has no modified state of its own here: it is that of its open document, and
        // a file that isn't open counts as unmodified.
        const DocumentHost::DocumentId open = documentOfItem(*item);
        selection.hasOpenDocument = open != 0;
        selection.modified = open != 0 && documents.isModified(open);
    } else {
        selection.kind = TreeKind::Other;
    }
}

// Goes through the workspace, then its projects, then the editor documents. A failure is noted and
// the rest are still tried, so one call can collect several names in unsaved. Items skipped on
// purpose are not failures and leave the result true.
bool FileCommands::saveAll(bool beforeBuild, std::vector<std::string>* unsaved) {
    AdmWorkspace* workspace = frame_.workspace();
    if (workspace == nullptr) {
        return true;
    }
    bool saved = true;
    const auto notSaved = [&](const std::string& name) {
        saved = false;
        if (unsaved != nullptr) {
            unsaved->push_back(name);
        }
    };
    // The tests run left to right, so save is reached only for a modified workspace that is not
    // excluded. An untitled workspace before a build is passed over and not reported as unsaved.
    if (workspace->isModified() && !(beforeBuild && workspace->isUntitled()) && !workspace->save(false)) {
        notSaved(workspace->getFileName());
    }
    for (const auto& project : workspace->getProjects()) {
        if (project->isModified() && !project->save(false)) {
            notSaved(project->getFileName());
        }
    }
    OpenDocumentRegistry& documents = context_.documents;
    for (DocumentHost::DocumentId id : documents.documents()) {
        if (documents.kind(id) != DocumentHost::Kind::Editor || !documents.isModified(id)) {
            continue;
        }
        // Save All leaves unnamed documents alone; a build asks for their names.
        if (!beforeBuild && documents.path(id).empty()) {
            continue;
        }
        // A build does not write back a file another program deleted: the user was told, and
        // decides with an explicit save.
        if (beforeBuild && documents.goneFromDisk(id)) {
            continue;
        }
        // Before a build this also reaches modified documents without a path. If such a save does
        // not go through, the title stands in the list, as there is no path to name.
        if (!documents.save(id, false)) {
            TLOG_WARNING(logcat::GuiConsistency, "not saved: " << documents.title(id));
            notSaved(documents.title(id));
        }
    }
    return saved;
}

// With the focus in the tree, a container or file item settles the matter, even when the file has
// no open document and nothing is saved. Only an empty selection or another kind of item falls
// through to the active document.
void FileCommands::saveCurrentItem() {
    OpenDocumentRegistry& documents = context_.documents;
    if (treeHasFocus()) {
        AdmBase* item = selectedTreeItem();
        // A dynamic_cast of a null pointer gives null, so an empty selection needs no test of its
        // own here.
        if (auto* container = dynamic_cast<AdmContainer*>(item)) {
            container->save(false);
            return;
        }
        if (item != nullptr && dynamic_cast<AdmFile*>(item) != nullptr) {
            if (const DocumentHost::DocumentId open = documentOfItem(*item)) {
                documents.save(open, false);
            }
            return;
        }
    }
    const DocumentHost::DocumentId id = activeDocument();
    if (id != 0 && documents.save(id, false)) {
        if (AdmFile* item = documents.item(id)) {
            frame_.showProperties(item);
        }
    }
}

// Chooses its target as saveCurrentItem does, but passes true to save, which asks for a new name.
void FileCommands::saveAs() {
    if (treeHasFocus()) {
        AdmBase* item = selectedTreeItem();
        if (auto* container = dynamic_cast<AdmContainer*>(item)) {
            // The tree is rebuilt only after a save that succeeded, so that it can show the
            // container's new name.
            if (container->save(true) && frame_.projectManager() != nullptr) {
                frame_.projectManager()->refreshTree(frame_.workspace());
            }
            return;
        }
        if (item != nullptr && dynamic_cast<AdmFile*>(item) != nullptr) {
            if (const DocumentHost::DocumentId open = documentOfItem(*item)) {
                context_.documents.save(open, true);
            }
            return;
        }
    }
    if (const DocumentHost::DocumentId id = activeDocument()) {
        context_.documents.save(id, true);
    }
}

// Stricter than Save: once the tree has the focus and a selection, the active document is never
// closed. A selected project or folder therefore closes nothing. Only an empty selection goes on
// to the page or document in front.
void FileCommands::closeCurrentItem() {
    OpenDocumentRegistry& documents = context_.documents;
    if (treeHasFocus()) {
        if (AdmBase* item = selectedTreeItem()) {
            if (dynamic_cast<AdmWorkspace*>(item) != nullptr) {
                frame_.closeWorkspace();
            } else if (dynamic_cast<AdmFile*>(item) != nullptr) {
                // The document asks about itself alone ("Save file: ... ?") as it closes.
                if (const DocumentHost::DocumentId open = documentOfItem(*item); open != 0) {
                    documents.close(open);
                }
            }
            return;
        }
    }
    // Pages come first because they are closed as windows, while editor documents are closed
    // through the registry by id.
    if (wxAuiMDIChildFrame* page = activePage()) {
        page->Close();
    } else if (const DocumentHost::DocumentId id = activeDocument()) {
        documents.close(id);
    }
}

// The template is found through a sample file name for the kind, then the document is made,
// started, filled, titled and activated in that order. Each failure on the way returns 0.
DocumentHost::DocumentId FileCommands::newUntitledDocument(NewDocumentKind kind, const std::string& extension,
                                                           const std::string& templateText) {
    wxDocManager* manager = frame_.GetDocumentManager();
    if (manager == nullptr) {
        return 0;
    }
    EditorDocOpener opener(*manager);
    CSharedDocTemplate* documentTemplate = opener.templateFor(FileTemplateCatalog::sampleNameFor(kind));
    if (documentTemplate == nullptr) {
        return 0;
    }
    // The count is raised before the document exists, so a failed attempt uses up its number.
    // Kinds that share a template share the count: after "Untitled1.txt" the next could be
    // "Untitled2.html".
    const std::string title = "Untitled" + std::to_string(++untitledCounts_[documentTemplate]);
    auto* doc = wxDynamicCast(documentTemplate->CreateDocument(wxEmptyString, wxDOC_NEW), EditorDoc);
    if (doc == nullptr) {
        return 0;
    }
    // Creating a document through a wxWidgets template does not start it; wxDocManager normally
    // makes this call, so here it is made by hand. A document that refuses is closed again rather
    // than left half made.
    if (!doc->OnNewDocument()) {
        doc->closeNow();
        return 0;
    }
    if (!templateText.empty()) {
        TextModel& text = doc->document().text();
        // The group makes the whole inserted text one undo step. The template is expanded with the
        // bare title, so it sees "Untitled3" and not "Untitled3.java".
        text.beginUndoGroup();
        text.insertText(0, FileTemplateCatalog::expandFileTemplate(templateText, title,
                                                                   FileTemplateCatalog::currentFileDate()));
        text.endUndoGroup();
    }
    // The title is set on both the wxWidgets document and the editor document inside it, as each
    // keeps its own. It comes after OnNewDocument, whose standard version assigns a title itself.
    doc->SetTitle(wxString::FromUTF8(title + extension));
    doc->document().setTitle(title + extension);
    doc->activate();
    TLOG_INFO(logcat::GuiConsistency, "new document: " << title + extension);
    return context_.documents.idOf(*doc);
}

// No chosen template means a plain text document without an extension, titled for example
// "Untitled1".
DocumentHost::DocumentId FileCommands::newFromTemplate(const FileTemplate* chosen) {
    if (chosen == nullptr) {
        return newUntitledDocument(NewDocumentKind::Text, "");
    }
    return newUntitledDocument(FileTemplateCatalog::kindFor(chosen->extension), chosen->extension,
                               FileTemplateCatalog::readText(*chosen));
}

void FileCommands::runNewFileDialog() {
    // The catalog is built from templateRoot_ on each run, so a root set with setTemplateRoot
    // applies the next time the dialog opens.
    DlgNewFile dialog(&frame_, FileTemplateCatalog(templateRoot_),
                      [this](const FileTemplate* chosen) { newFromTemplate(chosen); });
    dialog.ShowModal();
}

} // namespace talvor
