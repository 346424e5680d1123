/*
 * Fills a table from command ids to a run function and an optional enabled test, then uses it in
 * two ways. registerCommands copies it into the program's registry with the view as owner, while
 * runCommand and commandEnabled answer from it directly. The tests read the state of the text, the
 * control and the marks each time they are asked, so nothing has to be told when a selection
 * changes. The context menu asks the same table, so a menu item and a registered command follow
 * one rule. addCommands has to come before registerCommands, which passes on only what the table
 * holds at that moment.
 */
#include "editors/wx/GenericEditorView.h"

#include "core/ResourceStrings.h"
#include "editors/EditorShell.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/FocusedTextBox.h"

#include <wx/menu.h>

// The editing commands of every editor (ids of the command table), registered with the program's
// registry while the view is in front, and the context menus of the text and of the margins.
namespace talvor {

// The assignment replaces an entry already stored under the id, so a later call can redefine a
// command. An empty enabled function means that the command has no condition.
void GenericEditorView::addCommand(unsigned id, std::function<void()> run, std::function<bool()> enabled) {
    commands_[id] = Command{std::move(run), std::move(enabled)};
}

// An id that is not in the table counts as disabled, so a menu item without a command here is
// greyed.
bool GenericEditorView::commandEnabled(unsigned id) const {
    const auto it = commands_.find(id);
    return it != commands_.end() && (!it->second.enabled || it->second.enabled());
}

// The result tells whether the view knows the command, not whether it ran: a known but disabled
// command does nothing and still gives true.
bool GenericEditorView::runCommand(unsigned id) {
    const auto it = commands_.find(id);
    if (it == commands_.end())
        return false;
    if (!it->second.enabled || it->second.enabled())
        it->second.run();
    return true;
}

void GenericEditorView::registerCommands(bool active) {
    // Services are asked for only once there is a document. Without a document or a registry
    // nothing is added, and nothing is removed either.
    CommandRegistry* registry = editorDoc() != nullptr ? services().commands : nullptr;
    if (registry == nullptr)
        return;
    // Removal comes before the test of active, so one line serves both a view that leaves the
    // front and one that registers again. A second call with true therefore starts from no entries
    // of this view.
    registry->removeOwner(this);
    if (!active)
        return;
    for (const auto& [id, command] : commands_) {
        CommandRegistry::Update update;
        // A command without a condition hands over an empty update function, not one that answers
        // true.
        if (command.enabled)
            update = [enabled = command.enabled](const UiState&) {
                // The test is captured by copy and no longer depends on the table entry. What the
                // test itself refers to, such as the control or the marks, still has to live as
                // long as the registration.
                return CommandState{enabled(), false, {}};
            };
        registry->add(id, this, command.run, update);
    }
}

// The functions stored here keep references to the editor commands object and the control, or the
// view's pointer. Both objects must exist before this call and must not be replaced while the
// table or the registry can still run a command.
void GenericEditorView::addCommands() {
    using C = EditorCommands::Case;
    EditorCommands& e = *editorCommands_;
    EditorControl& c = control();
    const auto text = [&e] { return e.hasText(); };
    const auto selection = [&e] { return e.hasSelection(); };
    // Keys typed in another text box (a field, a tree's label editor) are that box's: the commands
    // that change this text by a key of theirs leave it alone then.
    const auto ownSelection = [&e, &c] { return e.hasSelection() && !FocusedTextBox::otherThan(c); };
    addCommand(
        resources::kCmdSelectWord, [&e] { e.selectWord(); }, text);
    addCommand(
        resources::kCmdSelectLine, [&e] { e.selectLine(); }, text);
    // No test is passed, so this one stays enabled even in an empty text, unlike the selection
    // commands around it.
    addCommand(resources::kCmdSelectToClosestBraces, [&e] { e.selectToClosestBraces(); });
    addCommand(
        resources::kCmdSelectToPreviousFoldingEdge, [&e] { e.selectToFoldEdge(true); }, text);
    addCommand(
        resources::kCmdSelectToNextFoldingEdge, [&e] { e.selectToFoldEdge(false); }, text);
    addCommand(
        resources::kCmdDuplicateLine, [&e] { e.duplicateLine(); }, text);
    addCommand(
        resources::kCmdDuplicateSelection, [&e] { e.duplicateSelection(); }, selection);
    // Both ids get the same action and the same test, so they are enabled and disabled together.
    for (const unsigned id : {resources::kCmdUpperCase, resources::kCmdUpperCaseContext})
        addCommand(
            id, [&e] { e.changeCase(C::Upper); }, ownSelection);
    for (const unsigned id : {resources::kCmdLowerCase, resources::kCmdLowerCaseContext})
        addCommand(
            id, [&e] { e.changeCase(C::Lower); }, ownSelection);
    for (const unsigned id : {resources::kCmdCapitalize, resources::kCmdCapitalizeContext})
        addCommand(
            id, [&e] { e.changeCase(C::Capitalise); }, ownSelection);
    // Two ids lead to the same call, but only this one asks for a selection; the button's id has
    // no condition.
    addCommand(
        resources::kCmdIncreaseIndent, [&e] { e.increaseIndent(true); }, selection);
    addCommand(resources::kCmdIncreaseIndentButton, [&e] { e.increaseIndent(true); });
    addCommand(
        resources::kCmdDecreaseIndent, [&e] { e.decreaseIndent(); }, ownSelection);
    addCommand(resources::kCmdDecreaseIndentButton, [&e] { e.decreaseIndent(); });
    addCommand(
        resources::kCmdToggleFold, [&e] { e.toggleFold(); }, text);
    addCommand(
        resources::kCmdExpandAll, [&e] { e.expandAll(); }, text);
    addCommand(
        resources::kCmdCollapseAll, [&e] { e.collapseAll(); }, text);
    addCommand(
        resources::kCmdGoToLine, [this] { gotoLineDialog(); }, text);
    // A last change at position 0 is a real place to go to, so the test is >= 0; setUp puts -1
    // there for no change yet.
    addCommand(
        resources::kCmdGoToLastChanged, [&e] { e.gotoLastChanged(); },
        [this] { return marks_.lastChangePos >= 0; });
    // In the marks -1 stands for no match. Position 0 can hold a brace, so a test for non-zero
    // would miss one at the start of the text.
    addCommand(
        resources::kCmdGoToMatchingBrace, [&e] { e.gotoMatchingBrace(); },
        [this] { return marks_.bracePos != -1; });
    addCommand(
        resources::kCmdGoToMatchingTag, [&e] { e.gotoMatchingTag(); },
        [this] { return marks_.tagRange1Start != -1; });
    addCommand(resources::kCmdGoToLeftMatchingBrace, [&e] { e.gotoLeftBrace(); });
    addCommand(resources::kCmdGoToRightMatchingBrace, [&e] { e.gotoRightBrace(); });
    addCommand(resources::kCmdPreviousFoldingEdge, [&e] { e.moveToFoldEdge(true); });
    addCommand(resources::kCmdNextFoldingEdge, [&e] { e.moveToFoldEdge(false); });
    addCommand(resources::kCmdPreviousParagraph, [this] { paragraphUp(); });
    addCommand(resources::kCmdNextParagraph, [this] { paragraphDown(); });
    // The document is looked up on each call and not captured, so a view without one just reports
    // the command as disabled.
    const auto canBookmark = [this] {
        EditorDoc* doc = editorDoc();
        return doc != nullptr && services().registry.canToggleBookmark(doc->id());
    };
    // The control counts lines from 0 and toggleBookmarkAt takes them from 1: a caret on the first
    // line gives 0 + 1 = 1.
    for (const unsigned id : {resources::kCmdToggleBookmark, resources::kCmdToggleBookmarkContext})
        addCommand(
            id, [this, &c] { toggleBookmarkAt(c.LineFromPosition(c.GetCurrentPos()) + 1); }, canBookmark);
    // With a shell the frame's command is run in place of a direct change here; without one the
    // view switches its own margin.
    addCommand(resources::kCmdToggleLineNumberContext, [this] {
        if (services().shell != nullptr)
            services().shell->runFrameCommand(resources::kCmdLineNumber);
        else
            showLineNumbers(!showLineNumbers_);
    });
    // Ctrl+Z and Ctrl+Y in another text box (a field, a label editor) are that box's own.
    addCommand(
        resources::kCmdUndo, [&c] { c.Undo(); },
        [&c] { return c.CanUndo() && !FocusedTextBox::otherThan(c); });
    addCommand(
        resources::kCmdRedo, [&c] { c.Redo(); },
        [&c] { return c.CanRedo() && !FocusedTextBox::otherThan(c); });
    addCommand(
        resources::kCmdEditCut, [&c] { c.Cut(); }, selection);
    addCommand(
        resources::kCmdEditCopy, [&c] { c.Copy(); }, selection);
    addCommand(
        resources::kCmdEditPaste, [&c] { c.Paste(); }, [&c] { return c.CanPaste(); });
    // With nothing selected, Clear deletes the character after the caret, so no selection is
    // needed, but there must be something behind the caret. In a text of length 10 a caret at 10
    // disables it, while a selection from 4 to 10 starts at 4 and keeps it enabled.
    addCommand(
        resources::kCmdEditClear, [&c] { c.Clear(); },
        [&c] { return c.GetLength() > 0 && c.GetSelectionStart() != c.GetLength(); });
}

// The line counts from 1. Without a document the call does nothing.
void GenericEditorView::toggleBookmarkAt(int line) {
    if (EditorDoc* doc = editorDoc())
        services().registry.toggleBookmark(doc->id(), line);
}

void GenericEditorView::gotoLineDialog() {
    EditorShell* shell = services().shell;
    if (shell == nullptr)
        return;
    EditorControl& c = control();
    std::string prompt = loadResourceString(resources::IDS_PLEASE_ENTER_LINE_NUMBER_1);
    // Only the first %d is replaced, and by hand, so another percent sign in the text stays as it
    // is. With 120 lines the place reads 120; a prompt without %d is shown unchanged.
    if (const std::size_t at = prompt.find("%d"); at != std::string::npos)
        prompt.replace(at, 2, std::to_string(c.GetLineCount()));
    // The shell gets the caret's line counted from 1 and the number of lines. An empty answer
    // leaves the caret where it is.
    const std::optional<int> line =
        shell->askLineNumber(c.LineFromPosition(c.GetCurrentPos()) + 1, c.GetLineCount(), prompt);
    if (line)
        editorCommands_->gotoLine(*line);
    // The keys go to the text again, as before the dialog.
    c.SetFocus();
}

// The point is in the control's own coordinates and decides between the text menu and the margin
// menu. In both branches the caret is moved before the items are appended, because each item reads
// its enabled state at that moment.
std::unique_ptr<wxMenu> GenericEditorView::buildContextMenu(const wxPoint& point) {
    EditorControl& c = control();
    const int position = c.PositionFromPoint(point);
    contextLine_ = c.LineFromPosition(position);
    int margins = 0;
    // The widths of margins 0 to 2 add up to the border between margins and text. Widths of 40, 16
    // and 14 give 70, so x = 69 gets the margin menu and x = 70 the text menu.
    for (int margin = 0; margin < 3; ++margin)
        margins += c.GetMarginWidth(margin);
    auto menu = std::make_unique<wxMenu>();
    auto item = [&](unsigned id, unsigned text) {
        menu->Append(windowIdOfCommand(id), wxString::FromUTF8(loadResourceString(text)));
        menu->Enable(windowIdOfCommand(id), commandEnabled(id));
    };
    if (point.x >= margins) {
        const int start = c.GetSelectionStart();
        const int end = c.GetSelectionEnd();
        // A click inside the selection keeps it, so that Cut and Copy have it to work on; a click
        // elsewhere moves the caret and drops it. With 10 to 20 selected, both ends and 15 keep it
        // and 21 does not.
        if (position < start || position > end || start == end)
            c.GotoPos(position);
        item(resources::kCmdEditCut, resources::IDS_CUT_33410);
        item(resources::kCmdEditCopy, resources::IDS_COPY_33411);
        item(resources::kCmdEditPaste, resources::IDS_PASTE_33413);
        appendContextMenuItems(*menu);
    } else {
        // The bookmark command works on the caret's line, so the caret has to go to the clicked
        // line before the menu can act on it.
        c.GotoPos(position);
        appendMarginContextMenuItems(*menu);
        item(resources::kCmdToggleBookmarkContext, resources::IDS_CONTEXT_TOGGLE_BOOKMARK);
        menu->AppendSeparator();
        item(resources::kCmdToggleLineNumberContext, resources::IDS_CONTEXT_TOGGLE_LINE_NUMBER);
    }
    return menu;
}

void GenericEditorView::showContextMenu(const wxPoint& point) {
    std::unique_ptr<wxMenu> menu = buildContextMenu(point);
    // PopupMenu returns only when the menu has closed, so the local pointer owns the menu for long
    // enough and deletes it afterwards.
    control().PopupMenu(menu.get(), point);
}

} // namespace talvor
