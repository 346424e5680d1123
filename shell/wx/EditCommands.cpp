/*
 * Sends Copy, Paste, Cut, Delete and Select All to whatever has the keyboard focus: an editor,
 * another text box or the project tree. Each command asks editFocus for the current focus, both to
 * run and to tell whether it is enabled, and EditRouting chooses the target from the answer. The
 * three targets are made once and reused; editFocus points the editor and text box targets at the
 * focused control just before they are used.
 */
#include "shell/wx/EditCommands.h"

#include "editors/wx/GenericEditorView.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "project/wx/SearchResultsView.h"
#include "resources/CommandId.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/PaneGroups.h"
#include "ui/CommandIds.h"
#include "ui/wx/ClipboardWatch.h"
#include "ui/wx/FocusedTextBox.h"

#include <wx/stc/stc.h>
#include <wx/textctrl.h>

namespace talvor {

namespace {

// The window itself counts as within; a null window is within nothing.
bool isWithin(wxWindow* window, wxWindow* ancestor) {
    for (wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

// The focused editor view's control.
class EditCommands::EditorTarget : public EditTarget {
public:
    // Null until editFocus sets it. It is not owned and may outlive its control, so use the target
    // only right after editFocus has returned it.
    wxStyledTextCtrl* control = nullptr;
    void runEdit(EditCommand command) override {
        switch (command) {
        case EditCommand::Copy:
            control->Copy();
            break;
        case EditCommand::Cut:
            control->Cut();
            break;
        case EditCommand::Paste:
            control->Paste();
            break;
        case EditCommand::Delete:
            control->Clear();
            break;
        case EditCommand::SelectAll:
            control->SelectAll();
            break;
        }
    }
    bool canEdit(EditCommand command) const override {
        const bool selection = control->GetSelectionStart() != control->GetSelectionEnd();
        switch (command) {
        case EditCommand::Copy:
            return selection;
        case EditCommand::Cut:
            return selection && !control->GetReadOnly();
        // Compares the selection's start, not the caret, with the length. In a text of length 10,
        // a bare caret at 10 has nothing after it and disables Delete, while a selection from 4 to
        // 10 starts at 4 and enables it.
        case EditCommand::Delete:
            // Without a selection Delete takes the character after the caret.
            return !control->GetReadOnly() && control->GetLength() > 0 &&
                   control->GetSelectionStart() != control->GetLength();
        case EditCommand::Paste:
            return !control->GetReadOnly() && ClipboardWatch::hasText();
        case EditCommand::SelectAll:
            return true;
        }
        return false;
    }
};

// A text box other than an editor view: an output pane's text, a tree's label editor, a field.
class EditCommands::TextBoxTarget : public EditTarget {
public:
    // Set by editFocus before each use, under the same rule as the editor target's control.
    wxTextEntryBase* text = nullptr;
    void runEdit(EditCommand command) override {
        switch (command) {
        case EditCommand::Copy:
            text->Copy();
            break;
        case EditCommand::Cut:
            text->Cut();
            break;
        case EditCommand::Paste:
            text->Paste();
            break;
        case EditCommand::Delete:
            text->RemoveSelection();
            break;
        case EditCommand::SelectAll:
            text->SetSelection(0, text->GetLastPosition());
            break;
        }
    }
    bool canEdit(EditCommand command) const override {
        switch (command) {
        case EditCommand::Copy:
            return text->CanCopy();
        // Delete shares Cut's answer because RemoveSelection, like Cut, needs a selection in an
        // editable box; unlike in an editor, it takes no character after the caret.
        case EditCommand::Cut:
        case EditCommand::Delete:
            return text->CanCut();
        case EditCommand::Paste:
            // The box's own answer asks the clipboard's owner on every idle call (a round trip
            // that took up to 230 ms while a build wrote to the focused output pane).
            return text->IsEditable() && ClipboardWatch::hasText();
        case EditCommand::SelectAll:
            return true;
        }
        return false;
    }
};

// The project tree: Copy and Paste through its clipboard of items, Cut and Delete as the pane's own
// commands, each enabled by the pane's rule.
class EditCommands::TreeTarget : public TreeClipboardTarget {
public:
    TreeTarget(CMainFrame& frame, PanProjectManager& pane) : frame_(frame), pane_(pane) {}
    // A copy clears the cut flag itself: the clipboard no longer holds the cut items.
    void copyToClipboard() override { pane_.copyToClipboard(false); }
    void clearCutFlag() override {}
    void pasteFromClipboard() override { pane_.pasteFromClipboard(); }
    // Cut and Delete run the same command ids whose state canEdit asks for, so the Edit menu
    // follows the tree's own rules.
    void cutSelection() override { run(kCmdCut); }
    void deleteSelection() override { run(kCmdDelete); }
    bool canEdit(EditCommand command) const override {
        // Fetched at each call because the frame may have no project commands; then Copy, Cut,
        // Paste, Delete and Select All are all disabled, and run does nothing.
        ProjectTreeCommands* commands = frame_.projectCommands();
        if (commands == nullptr)
            return false;
        switch (command) {
        case EditCommand::Copy:
            return commands->state(kCmdCopy).enabled;
        case EditCommand::Cut:
            return commands->state(kCmdCut).enabled;
        case EditCommand::Paste:
            return commands->state(kCmdPaste).enabled;
        case EditCommand::Delete:
            return commands->state(kCmdDelete).enabled;
        case EditCommand::SelectAll:
            return true;
        }
        return false;
    }

private:
    void run(unsigned command) {
        if (ProjectTreeCommands* commands = frame_.projectCommands())
            commands->run(command);
    }

    CMainFrame& frame_;
    PanProjectManager& pane_;
};

EditCommands::EditCommands(CMainFrame& frame, CommandRegistry& commands, PanProjectManager* projectManager,
                           DocumentWindows& windows)
    : CommandArea(commands), frame_(frame), projectManager_(projectManager), windows_(windows),
      editorTarget_(std::make_unique<EditorTarget>()), textBoxTarget_(std::make_unique<TextBoxTarget>()) {
    // Without a project manager pane there is no tree target, and editFocus never reports the
    // tree.
    if (projectManager_ != nullptr)
        treeTarget_ = std::make_unique<TreeTarget>(frame_, *projectManager_);
    const std::pair<unsigned, EditCommand> edits[] = {
        {resources::kCmdCopy, EditCommand::Copy},
        {resources::kCmdPaste, EditCommand::Paste},
        {resources::kCmdCut, EditCommand::Cut},
        {resources::kCmdDelete, EditCommand::Delete},
        {resources::kCmdSelectAll, EditCommand::SelectAll},
    };
    for (const auto& [command, edit] : edits) {
        // A plain copy, since older language standards don't let a lambda capture a structured
        // binding. It is captured by value because the table is gone when the constructor returns.
        const EditCommand e = edit;
        addCommand(
            command, [this, e] { EditRouting::run(editFocus(), e); },
            [this, e](const UiState&) {
                return CommandState{EditRouting::isEnabled(editFocus(), e), false, {}};
            });
    }
}

EditCommands::~EditCommands() = default;

// Tries the focused window as an editor, then as a text box, then as part of the tree; the first
// match wins. The targets in the result belong to this object and are changed by the next call, so
// the result must not be kept.
EditFocus EditCommands::editFocus() {
    EditFocus focus;
    wxWindow* focused = wxWindow::FindFocus();
    GenericEditorView* active = windows_.activeView();
    if (active != nullptr)
        editorTarget_->control = &active->control();
    // Filled in even when the focus is elsewhere or nowhere, so the routing still knows the active
    // editor.
    focus.activeView = active != nullptr ? editorTarget_.get() : nullptr;
    if (focused == nullptr)
        return focus;
    if (auto* control = dynamic_cast<wxStyledTextCtrl*>(focused)) {
        // Only a text control inside an editor child frame counts as an editor; one elsewhere goes
        // on to the tests below.
        for (CChildFrame* child : windows_.childFrames())
            if (isWithin(control, child)) {
                focus.kind = EditFocusKind::Editor;
                // Replaces the active view's control set above. Both `activeView` and `text` point
                // to this one target, so from here both act on the focused control.
                editorTarget_->control = control;
                focus.text = editorTarget_.get();
                return focus;
            }
    }
    // Any other text box takes its own edits, also one inside the tree (its label editor).
    if (auto* text = dynamic_cast<wxTextEntryBase*>(FocusedTextBox::get())) {
        focus.kind = EditFocusKind::TextBox;
        textBoxTarget_->text = text;
        focus.text = textBoxTarget_.get();
        return focus;
    }
    // Must come after the text box test: the tree's label editor lies within the tree too, and its
    // edits would otherwise go to the project items.
    if (projectManager_ != nullptr && treeTarget_ != nullptr && isWithin(focused, &projectManager_->tree())) {
        focus.kind = EditFocusKind::ProjectTree;
        focus.tree = treeTarget_.get();
    }
    return focus;
}

// Accepts a text control only inside the outputs pane, but a search results view wherever it
// stands. Null means that the focus is on neither.
wxTextEntryBase* EditCommands::focusedOutputEdit() const {
    wxWindow* focused = wxWindow::FindFocus();
    if (focused == nullptr)
        return nullptr;
    wxWindow* outputs = frame_.panes().paneWindow(pane::kOutputs);
    if (auto* text = dynamic_cast<wxTextCtrl*>(focused);
        text != nullptr && outputs != nullptr && isWithin(text, outputs))
        return text;
    if (auto* results = dynamic_cast<SearchResultsView*>(focused))
        return results;
    return nullptr;
}

} // namespace talvor
