#include "editors/wx/GenericEditorView.h"

#include "core/ResourceStrings.h"
#include "editors/EditorShell.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "resources/StringTable.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/FocusedTextBox.h"

#include <wx/menu.h>

// The editing commands of every editor (ids of the command table), registered with the program's
// registry while the view is in front, and the context menus of the text and of the margins.
namespace talvor {

void GenericEditorView::addCommand(unsigned id, std::function<void()> run, std::function<bool()> enabled) {
    commands_[id] = Command{std::move(run), std::move(enabled)};
}

bool GenericEditorView::commandEnabled(unsigned id) const {
    const auto it = commands_.find(id);
    return it != commands_.end() && (!it->second.enabled || it->second.enabled());
}

bool GenericEditorView::runCommand(unsigned id) {
    const auto it = commands_.find(id);
    if (it == commands_.end())
        return false;
    if (!it->second.enabled || it->second.enabled())
        it->second.run();
    return true;
}

void GenericEditorView::registerCommands(bool active) {
    CommandRegistry* registry = editorDoc() != nullptr ? services().commands : nullptr;
    if (registry == nullptr)
        return;
    registry->removeOwner(this);
    if (!active)
        return;
    for (const auto& [id, command] : commands_) {
        CommandRegistry::Update update;
        if (command.enabled)
            update = [enabled = command.enabled](const UiState&) {
                return CommandState{enabled(), false, {}};
            };
        registry->add(id, this, command.run, update);
    }
}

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
        33006, [&e] { e.selectWord(); }, text);
    addCommand(
        32775, [&e] { e.selectLine(); }, text);
    addCommand(32777, [&e] { e.selectToClosestBraces(); });
    addCommand(
        33407, [&e] { e.selectToFoldEdge(true); }, text);
    addCommand(
        33408, [&e] { e.selectToFoldEdge(false); }, text);
    addCommand(
        32779, [&e] { e.duplicateLine(); }, text);
    addCommand(
        33010, [&e] { e.duplicateSelection(); }, selection);
    for (const unsigned id : {32940u, 33233u})
        addCommand(
            id, [&e] { e.changeCase(C::Upper); }, ownSelection);
    for (const unsigned id : {32941u, 33234u})
        addCommand(
            id, [&e] { e.changeCase(C::Lower); }, ownSelection);
    for (const unsigned id : {32942u, 33235u})
        addCommand(
            id, [&e] { e.changeCase(C::Capitalise); }, ownSelection);
    addCommand(
        33012, [&e] { e.increaseIndent(true); }, selection);
    addCommand(33230, [&e] { e.increaseIndent(true); });
    addCommand(
        33013, [&e] { e.decreaseIndent(); }, ownSelection);
    addCommand(33229, [&e] { e.decreaseIndent(); });
    addCommand(
        32987, [&e] { e.toggleFold(); }, text);
    addCommand(
        32988, [&e] { e.expandAll(); }, text);
    addCommand(
        32989, [&e] { e.collapseAll(); }, text);
    addCommand(
        32995, [this] { gotoLineDialog(); }, text);
    addCommand(
        33011, [&e] { e.gotoLastChanged(); }, [this] { return marks_.lastChangePos >= 0; });
    addCommand(
        32951, [&e] { e.gotoMatchingBrace(); }, [this] { return marks_.bracePos != -1; });
    addCommand(
        32952, [&e] { e.gotoMatchingTag(); }, [this] { return marks_.tagRange1Start != -1; });
    addCommand(33387, [&e] { e.gotoLeftBrace(); });
    addCommand(33388, [&e] { e.gotoRightBrace(); });
    addCommand(33393, [&e] { e.moveToFoldEdge(true); });
    addCommand(33394, [&e] { e.moveToFoldEdge(false); });
    addCommand(33395, [this] { paragraphUp(); });
    addCommand(33389, [this] { paragraphDown(); });
    const auto canBookmark = [this] {
        EditorDoc* doc = editorDoc();
        return doc != nullptr && services().registry.canToggleBookmark(doc->id());
    };
    for (const unsigned id : {32996u, 33186u})
        addCommand(
            id, [this, &c] { toggleBookmarkAt(c.LineFromPosition(c.GetCurrentPos()) + 1); }, canBookmark);
    addCommand(33189, [this] {
        if (services().shell != nullptr)
            services().shell->runFrameCommand(32943);
        else
            showLineNumbers(!showLineNumbers_);
    });
    // Ctrl+Z and Ctrl+Y in another text box (a field, a label editor) are that box's own.
    addCommand(
        57643, [&c] { c.Undo(); }, [&c] { return c.CanUndo() && !FocusedTextBox::otherThan(c); });
    addCommand(
        57644, [&c] { c.Redo(); }, [&c] { return c.CanRedo() && !FocusedTextBox::otherThan(c); });
    addCommand(
        57635, [&c] { c.Cut(); }, selection);
    addCommand(
        57634, [&c] { c.Copy(); }, selection);
    addCommand(
        57637, [&c] { c.Paste(); }, [&c] { return c.CanPaste(); });
    addCommand(
        57632, [&c] { c.Clear(); },
        [&c] { return c.GetLength() > 0 && c.GetSelectionStart() != c.GetLength(); });
}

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
    if (const std::size_t at = prompt.find("%d"); at != std::string::npos)
        prompt.replace(at, 2, std::to_string(c.GetLineCount()));
    const std::optional<int> line =
        shell->askLineNumber(c.LineFromPosition(c.GetCurrentPos()) + 1, c.GetLineCount(), prompt);
    if (line)
        editorCommands_->gotoLine(*line);
    // The keys go to the text again, as before the dialog.
    c.SetFocus();
}

std::unique_ptr<wxMenu> GenericEditorView::buildContextMenu(const wxPoint& point) {
    EditorControl& c = control();
    const int position = c.PositionFromPoint(point);
    contextLine_ = c.LineFromPosition(position);
    int margins = 0;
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
        if (position < start || position > end || start == end)
            c.GotoPos(position);
        item(57635, resources::IDS_CUT_33410);
        item(57634, resources::IDS_COPY_33411);
        item(57637, resources::IDS_PASTE_33413);
        appendContextMenuItems(*menu);
    } else {
        c.GotoPos(position);
        appendMarginContextMenuItems(*menu);
        item(33186, resources::IDS_CONTEXT_TOGGLE_BOOKMARK);
        menu->AppendSeparator();
        item(33189, resources::IDS_CONTEXT_TOGGLE_LINE_NUMBER);
    }
    return menu;
}

void GenericEditorView::showContextMenu(const wxPoint& point) {
    std::unique_ptr<wxMenu> menu = buildContextMenu(point);
    control().PopupMenu(menu.get(), point);
}

} // namespace talvor
