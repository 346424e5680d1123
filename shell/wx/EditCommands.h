#pragma once

#include "shell/EditRouting.h"
#include "ui/CommandRegistry.h"

#include <memory>

class wxTextEntryBase;

// Copy, Cut, Paste, Delete and Select All of the Edit menu, sent where the keyboard focus is: the
// focused editor view's control, any other text box, or the project tree. UI thread only.
namespace talvor {

class CMainFrame;
class DocumentWindows;
class PanProjectManager;

class EditCommands : public CommandArea {
public:
    EditCommands(CMainFrame& frame, CommandRegistry& commands, PanProjectManager* projectManager,
                 DocumentWindows& windows);
    ~EditCommands() override;

    // Where the Edit commands go now.
    EditFocus editFocus();
    // The text of the output pane (a tab of Outputs, or the search results) that has the keyboard
    // focus; null when none has.
    wxTextEntryBase* focusedOutputEdit() const;

private:
    class EditorTarget;
    class TextBoxTarget;
    class TreeTarget;

    CMainFrame& frame_;
    PanProjectManager* projectManager_;
    DocumentWindows& windows_;
    std::unique_ptr<EditorTarget> editorTarget_;
    std::unique_ptr<TextBoxTarget> textBoxTarget_;
    std::unique_ptr<TreeTarget> treeTarget_;
};

} // namespace talvor
