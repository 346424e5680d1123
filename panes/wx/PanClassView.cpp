/*
 * Turns a class tree and its toolbar into one panel whose clicks, menu choices and keypad keys
 * become commands. Tools, the context menu and the keypad keys all end in runCommand, which works
 * on the model under the symbol write mutex and calls the host's actions only after letting it go.
 * A double-click takes its own path through onActivated to the jump. The model draws through a
 * port on the tree control, so the three are built in the order tree, port, model. Tool and menu
 * states both come from OutlineCommands::classViewState, which reads that same model.
 */
#include "panes/wx/PanClassView.h"

#include "core/ResourceStrings.h"
#include "panes/OutlineCommands.h"
#include "panes/wx/OutlineImages.h"
#include "platform/SingleLock.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "symbols/SymbolsLockState.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/CommandArt.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/ToolBarKeys.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace talvor {

PanClassView::PanClassView(wxWindow* parent, bool inPackagePane, wxWindowID id)
    : wxPanel(parent, id), inPackagePane_(inPackagePane) {
    toolbar_ = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
    buildToolbar();
    // Its tools choose what the class tree lists and in which order.
    AccessibleParts::nameToolBar(*toolbar_, inPackagePane ? "Package Classes" : "Outline");
    ToolBarKeys::watch(*toolbar_);
    tree_ = new PackageManagerTreeCtrl(this, kTreeId,
                                       wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    AccessibleParts::nameWindow(*tree_, inPackagePane ? "Classes" : "Outline");
    tree_->AssignImageList(makeOutlineImages(OutlineStrip::ClassView));
    // The model sorts through this callback: it names a node and a comparison, and the tree
    // control reorders that node's children. The lambda uses tree_, so the tree has to exist
    // before the port.
    port_ = std::make_unique<WxTreePort>(*tree_, [this](TreePort::Node node, const auto& compare) {
        tree_->sortChildrenBy(WxTreePort::itemOf(node), compare);
    });
    model_ = std::make_unique<ClassTreeModel>(*port_,
                                              loadResourceString(resources::IDS_NO_VALID_DOCUMENT_SELECTED));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 keeps the toolbar at its own height; the tree, with 1, takes all the remaining
    // space.
    sizer->Add(toolbar_, 0, wxEXPAND);
    sizer->Add(tree_, 1, wxEXPAND);
    SetSizer(sizer);
    tree_->Bind(wxEVT_TREE_ITEM_ACTIVATED, &PanClassView::onActivated, this);
    tree_->Bind(wxEVT_TREE_ITEM_MENU, &PanClassView::onItemMenu, this);
    tree_->Bind(wxEVT_KEY_DOWN, &PanClassView::onKeyDown, this);
    tree_->Bind(wxEVT_KEY_UP, &PanClassView::onKeyUp, this);
    tree_->Bind(wxEVT_SET_FOCUS, &PanClassView::onFocus, this);
    toolbar_->Bind(wxEVT_TOOL, &PanClassView::onTool, this);
    toolbar_->Bind(wxEVT_UPDATE_UI, &PanClassView::onUpdateUI, this);
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { showHelp(); });
    // Before the frame's F1 (Help > Contents), which a key-down of the tree would come after.
    bindHelpKey(*this, "ClassView.html");
    // Comes last because the check states are read from model_, which does not exist when
    // buildToolbar runs.
    syncToolbar();
}

void PanClassView::SetFocus() {
    tree_->SetFocus();
}

// Tools are registered under CommandBars::windowId(row->id), not the command id itself.
// syncToolbar, onUpdateUI and onTool have to go through the same mapping to find them again.
void PanClassView::buildToolbar() {
    for (const CommandRow* row : childRows(kToolbarClassView)) {
        const int toolId = CommandBars::windowId(row->id);
        switch (row->kind) {
        case CommandKind::Separator:
            toolbar_->AddSeparator();
            break;
        case CommandKind::Check:
            toolbar_->AddTool(toolId, CommandBars::labelOf(*row), commandArt(row->id),
                              CommandBars::labelOf(*row), wxITEM_CHECK);
            break;
        default:
            toolbar_->AddTool(toolId, CommandBars::labelOf(*row), commandArt(row->id),
                              CommandBars::labelOf(*row), wxITEM_NORMAL);
            break;
        }
    }
    // wxAuiToolBar lays out its tools in Realize, so it has to follow the last one added.
    toolbar_->Realize();
}

// Copies the model's options into the check tools. ToggleTool sends no tool event, so runCommand
// can call this without starting another command. The states are asked for with kNone, as a
// toolbar command here is judged without a tree item.
void PanClassView::syncToolbar() {
    for (const CommandRow* row : childRows(kToolbarClassView)) {
        if (row->kind == CommandKind::Check)
            toolbar_->ToggleTool(CommandBars::windowId(row->id),
                                 OutlineCommands::classViewState(row->id, *model_, TreePort::kNone).checked);
    }
    toolbar_->Refresh();
}

void PanClassView::onUpdateUI(wxUpdateUIEvent& event) {
    // The tools' states are the view's: answered here, the frame's pass (which knows none of these
    // commands) never greys or unchecks them.
    for (const CommandRow* row : childRows(kToolbarClassView)) {
        // A row with id 0 carries no command and must not be matched against the event's id.
        if (row->id == 0 || CommandBars::windowId(row->id) != event.GetId())
            continue;
        const CommandState state = OutlineCommands::classViewState(row->id, *model_, TreePort::kNone);
        event.Enable(state.enabled);
        if (row->kind == CommandKind::Check)
            event.Check(state.checked);
        return;
    }
    // An id that is not in this toolbar goes on to the handlers further up.
    event.Skip();
}

// The mutex is held for the whole fill, because the model reads symbols that a parse could be
// changing. The call waits until it gets the mutex. A null file comes from PanOutlines::clear.
void PanClassView::refreshFromSourceFile(SourceFileInfo* file) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    model_->fillFromSourceFile(file);
}

void PanClassView::refreshFromPackage(const antlr_improved::RefCount<PackageInfo>& package) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    model_->fillFromPackage(package);
}

void PanClassView::applySymbolChanges(const Delta& delta) {
    model_->applyDelta(delta);
}

TreePort::Node PanClassView::selected() const {
    return WxTreePort::nodeOf(tree_->GetSelection());
}

// The early return also keeps the tree from scrolling: while the caret moves about inside one
// method, the same item arrives again and EnsureVisible is not called.
void PanClassView::selectTreeItem(TreePort::Node item) {
    if (item == selected())
        return;
    if (item == TreePort::kNone) {
        // A single-selection tree keeps its current item through UnselectAll.
        tree_->Unselect();
        tree_->UnselectAll();
        return;
    }
    tree_->SelectItem(WxTreePort::itemOf(item));
    tree_->EnsureVisible(WxTreePort::itemOf(item));
}

// Works in two phases. Under the mutex it changes the view options and collects what the second
// phase needs: the symbol, its owner and two flags. The host's actions then run from these copies
// alone, without touching the tree or the model again.
void PanClassView::runCommand(unsigned command) {
    using C = OutlineCommands;
    antlr_improved::RefCount<LSymbol> symbol;
    antlr_improved::RefCount<ClassInfo> owner;
    bool accessors = false;
    bool method = false;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        ClassTreeModel& model = *model_;
        const TreePort::Node item = selected();
        // The counted reference keeps the symbol alive once the mutex is released. It stays null
        // when nothing is selected, which ends the method after the first phase.
        symbol = antlr_improved::RefCount<LSymbol>(item == TreePort::kNone ? nullptr : model.symbolOf(item));
        switch (command) {
        case C::kShowOnlyPublic:
            model.setShowOnlyPublic(!model.showOnlyPublic());
            break;
        case C::kShowFields:
            model.setShowFields(!model.showFields());
            break;
        case C::kShowStatic:
            model.setShowStatic(!model.showStatic());
            break;
        case C::kClassifiedView:
            model.setClassifiedView(!model.classifiedView());
            break;
        case C::kSortByName:
            model.setSortMode(ClassTreeModel::kByName);
            break;
        case C::kSortBySource:
            model.setSortMode(ClassTreeModel::kBySource);
            break;
        case C::kExpandAll:
        case C::kCollapseAll:
            // The real root is hidden, so the children of kNone are the top-level items the user
            // sees; each is expanded or collapsed with everything below it.
            for (TreePort::Node root : port_->children(TreePort::kNone))
                tree_->expandSubtree(WxTreePort::itemOf(root), command == C::kExpandAll);
            break;
        case C::kCollapseDefinition:
        case C::kExpandDefinition:
            // The item's kind is read from the model, so it is settled here under the mutex and
            // only the flag is carried on.
            method = C::kindOf(model, item) == C::ItemKind::Method;
            break;
        case C::kGenerateAccessors:
            // The command is checked again here, whatever the menu or tool showed, and the owner
            // is fetched only when it is enabled.
            accessors = C::classViewState(command, model, item).enabled;
            if (accessors)
                owner = antlr_improved::RefCount<ClassInfo>(model.classOf(item));
            break;
        default:
            break;
        }
    }
    // Precedes the null test below, so a view option switched with nothing selected still updates
    // its tool.
    syncToolbar();
    // The jumps and edits run with the symbol database let go: opening a file may parse it.
    if (!symbol)
        return;
    switch (command) {
    case C::kGoToDefinition:
        if (actions_.gotoDefinition)
            actions_.gotoDefinition(*symbol);
        break;
    case C::kCollapseDefinition:
    case C::kExpandDefinition:
        if (method && actions_.foldDefinition)
            actions_.foldDefinition(*symbol, command == C::kCollapseDefinition);
        break;
    case C::kGenerateAccessors:
        if (accessors && owner && actions_.generateAccessors)
            actions_.generateAccessors(*symbol, *owner);
        break;
    case C::kSwitchToProjectManager:
    case C::kSwitchToOutline:
    case C::kSwitchToPackageView:
        // One action serves all three targets; the command id tells the host which pane was asked
        // for.
        if (actions_.switchPane)
            actions_.switchPane(*symbol, command);
        break;
    default:
        break;
    }
}

// Goes from the event's window id back to the command id by running the rows through windowId
// until one matches.
void PanClassView::onTool(wxCommandEvent& event) {
    for (const CommandRow* row : childRows(kToolbarClassView)) {
        if (row->id != 0 && CommandBars::windowId(row->id) == event.GetId()) {
            runCommand(row->id);
            return;
        }
    }
    event.Skip();
}

// keypadCommand gives 0 for a key that is not its own, and the caller then passes the event on.
// True means the key was used up, even if the command changed nothing.
bool PanClassView::keyReleased(int keyCode, bool numLock) {
    const unsigned command = OutlineCommands::keypadCommand(keyOf(keyCode), numLock);
    if (command == 0)
        return false;
    runCommand(command);
    return true;
}

OutlineCommands::Key PanClassView::keyOf(int keyCode) {
    switch (keyCode) {
    case WXK_NUMPAD_MULTIPLY:
        return OutlineCommands::Key::KeypadMultiply;
    case WXK_NUMPAD_SUBTRACT:
        return OutlineCommands::Key::KeypadMinus;
    default:
        return OutlineCommands::Key::Other;
    }
}

bool PanClassView::showHelp() {
    return openHelpTopic("ClassView.html");
}

// Asks the same question as onKeyUp, so a key held back from the tree here is one that runs a
// command on release, provided Num Lock does not change in between.
void PanClassView::onKeyDown(wxKeyEvent& event) {
    // The keypad keys act once, on release; the tree's own expand and collapse of them is passed by.
    if (OutlineCommands::keypadCommand(keyOf(event.GetKeyCode()), wxGetKeyState(WXK_NUMLOCK)) == 0)
        event.Skip();
}

void PanClassView::onKeyUp(wxKeyEvent& event) {
    if (!keyReleased(event.GetKeyCode(), wxGetKeyState(WXK_NUMLOCK)))
        event.Skip();
}

// Skipped first so the control still does its own focus handling before the host's step runs.
void PanClassView::onFocus(wxFocusEvent& event) {
    event.Skip();
    // The tree is enabled again after a double-click jump once it is used again.
    if (actions_.focusStep)
        actions_.focusStep();
}

void PanClassView::onActivated(wxTreeEvent& event) {
    // The jump replaces the tree's own expand or collapse on a symbol's item.
    antlr_improved::RefCount<LSymbol> symbol;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        symbol = antlr_improved::RefCount<LSymbol>(model_->symbolOf(WxTreePort::nodeOf(event.GetItem())));
    }
    // An item without a symbol keeps the tree's normal answer to a double-click, such as
    // expanding.
    if (!symbol) {
        event.Skip();
        return;
    }
    tree_->SelectItem(event.GetItem());
    // After the click is over, so the editor the jump activates keeps the focus.
    CallAfter([this, symbol] {
        if (actions_.gotoDefinition)
            actions_.gotoDefinition(*symbol);
    });
}

void PanClassView::onItemMenu(wxTreeEvent& event) {
    const TreePort::Node item = WxTreePort::nodeOf(event.GetItem());
    if (item == TreePort::kNone)
        return;
    // runCommand works on the selected item, so the right-clicked one has to be selected before a
    // choice is made.
    tree_->SelectItem(event.GetItem());
    std::vector<OutlineCommands::MenuEntry> entries;
    {
        // The lock ends with this block, before the popup opens; otherwise the database would stay
        // locked for as long as the user leaves the menu open.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        entries = OutlineCommands::classViewMenu(OutlineCommands::kindOf(*model_, item), inPackagePane_);
    }
    if (entries.empty())
        return;
    wxMenu menu;
    for (const OutlineCommands::MenuEntry& entry : entries) {
        if (entry.command == 0) {
            menu.AppendSeparator();
            continue;
        }
        const CommandState state = OutlineCommands::classViewState(entry.command, *model_, item);
        // The two sort orders are one choice, marked as such; the view options each a check.
        wxItemKind kind = wxITEM_NORMAL;
        switch (entry.command) {
        case OutlineCommands::kSortByName:
        case OutlineCommands::kSortBySource:
            // Neighbouring radio items form one group in wxMenu, so checking one clears the other.
            kind = wxITEM_RADIO;
            break;
        case OutlineCommands::kShowOnlyPublic:
        case OutlineCommands::kShowFields:
        case OutlineCommands::kShowStatic:
        case OutlineCommands::kClassifiedView:
            kind = wxITEM_CHECK;
            break;
        default:
            break;
        }
        wxMenuItem* added =
            menu.Append(CommandBars::windowId(entry.command),
                        wxString::FromUTF8(loadResourceString(entry.label)), wxEmptyString, kind);
        // Radio items are only ever switched on, the group clearing the rest; check items are set
        // explicitly both ways.
        if (kind != wxITEM_NORMAL && state.checked)
            added->Check(true);
        else if (kind == wxITEM_CHECK)
            added->Check(false);
        added->Enable(state.enabled);
    }
    // The event's point is relative to the tree while the popup belongs to this panel, hence the
    // detour through screen coordinates. A menu closed without a choice returns an id that matches
    // no entry, so nothing runs.
    const int chosen =
        GetPopupMenuSelectionFromUser(menu, ScreenToClient(tree_->ClientToScreen(event.GetPoint())));
    for (const OutlineCommands::MenuEntry& entry : entries) {
        if (entry.command != 0 && CommandBars::windowId(entry.command) == chosen)
            runCommand(entry.command);
    }
}

} // namespace talvor
