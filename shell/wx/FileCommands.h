#pragma once

#include "dialogs/FileTemplateCatalog.h"
#include "project/workspace/DocumentHost.h"
#include "ui/CommandRegistry.h"
#include "ui/UiState.h"

#include <map>
#include <string>
#include <vector>

class wxAuiMDIChildFrame;

// The main frame's File commands: new documents (the New File wizard and the toolbar's untitled
// documents), Save, Save As and Close of the tree's selection or the active document, Save All and
// Close All. The wizards' commands are WizardCommands'.
namespace talvor {

class AdmBase;
class CMainFrame;
class CSharedDocTemplate;
struct ShellContext;

class FileCommands : public CommandArea {
public:
    FileCommands(CMainFrame& frame, ShellContext& context);

    // Saves what is modified: the workspace (not an untitled one before a build), its projects and
    // the modified documents; documents without a path only when a build asks (it asks for their
    // names). False when a save failed or was cancelled: a build waiting on it does not start; the
    // names of what was not saved then go to `unsaved` when given.
    bool saveAll(bool beforeBuild, std::vector<std::string>* unsaved = nullptr);
    // Save: the tree's selected item while the tree has the focus, else the active document.
    void saveCurrentItem();
    void saveAs();
    void closeCurrentItem();
    // Opens an untitled document of the kind, titled "UntitledN" (N counted per document template)
    // and the extension, holding the text
    // (as one undo action); 0 when no editor could be made.
    DocumentHost::DocumentId newUntitledDocument(NewDocumentKind kind, const std::string& extension,
                                                 const std::string& templateText = {});
    // OK of the New File wizard.
    DocumentHost::DocumentId newFromTemplate(const FileTemplate* chosen);
    void runNewFileDialog();

    // What the File commands read: the focus, the tree's selection, the active document.
    void fillState(UiState& state) const;
    void setTemplateRoot(std::string root) { templateRoot_ = std::move(root); }
    DocumentHost::DocumentId activeDocument() const;

private:
    // The window in front when it shows a page (a web page or the start page) rather than an editor.
    wxAuiMDIChildFrame* activePage() const;
    bool treeHasFocus() const;
    AdmBase* selectedTreeItem() const;
    DocumentHost::DocumentId documentOfItem(const AdmBase& item) const;

    CMainFrame& frame_;
    ShellContext& context_;
    std::string templateRoot_;
    // The untitled documents each template made so far.
    std::map<const CSharedDocTemplate*, int> untitledCounts_;
};

} // namespace talvor
