/*
 * Walks the rows of the command table to build menus, toolbars and the accelerator table, and
 * takes the events of those entries back to the registry. The builders give an entry the window id
 * of its command; onUpdate and onCommand turn the id of an event back into the command and ask the
 * registry about it with the state that state_ returns at that moment. An event whose id has no
 * fitting row is skipped, so wx goes on looking for another handler. A window's entries reach the
 * registry once attach has been called on it, while the arrows of drop-down tools are handled by a
 * binding that createToolBar makes on the bar.
 */
#include "ui/wx/CommandBars.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "ui/CommandIds.h"
#include "ui/KeyChord.h"
#include "ui/wx/CommandArt.h"
#include "ui/wx/ToolBarKeys.h"

#include <set>
#include <utility>
#include <vector>

namespace talvor {

namespace {

// Zero and ids from 0x10000 up are turned away before the table is walked. An id found just on
// menu, separator, label or control rows gives nullptr too, so its events are left to wx; a Key
// row does count, which lets a command without any menu entry run from its key.
const CommandRow* anyRowOf(unsigned id) {
    if (id == 0 || id >= 0x10000)
        return nullptr;
    for (const CommandRow& row : commandRows()) {
        if (row.id == id && row.kind != CommandKind::Menu && row.kind != CommandKind::Separator &&
            row.kind != CommandKind::Label && row.kind != CommandKind::Control)
            return &row;
    }
    return nullptr;
}

// One Check row anywhere in the table is enough, even when the command also stands elsewhere as a
// plain button.
bool isCheckCommand(unsigned id) {
    for (const CommandRow& row : commandRows()) {
        if (row.id == id && row.kind == CommandKind::Check)
            return true;
    }
    return false;
}

// The accelerator of the command as its menu shows it (the first row with one).
std::string acceleratorOf(unsigned id) {
    for (const CommandRow& row : commandRows()) {
        if (row.id == id && row.kind != CommandKind::Menu && *row.accelerator != '\0')
            return row.accelerator;
    }
    return {};
}

// The function keys are mapped by offset, as both sides number them in sequence: kF1 + 4 becomes
// WXK_F1 + 4, which is F5. The range covers 24 keys, F1 to F24. A key that is not named in the
// switch passes through unchanged.
int wxKeyOf(int key) {
    if (key >= KeyChord::kF1 && key < KeyChord::kF1 + 24)
        return WXK_F1 + (key - KeyChord::kF1);
    switch (key) {
    case KeyChord::kDelete:
        return WXK_DELETE;
    case KeyChord::kInsert:
        return WXK_INSERT;
    case KeyChord::kHome:
        return WXK_HOME;
    case KeyChord::kEnd:
        return WXK_END;
    case KeyChord::kPageUp:
        return WXK_PAGEUP;
    case KeyChord::kPageDown:
        return WXK_PAGEDOWN;
    case KeyChord::kUp:
        return WXK_UP;
    case KeyChord::kDown:
        return WXK_DOWN;
    case KeyChord::kLeft:
        return WXK_LEFT;
    case KeyChord::kRight:
        return WXK_RIGHT;
    case KeyChord::kTab:
        return WXK_TAB;
    case KeyChord::kEnter:
        return WXK_RETURN;
    case KeyChord::kEscape:
        return WXK_ESCAPE;
    case KeyChord::kSpace:
        return WXK_SPACE;
    case KeyChord::kBackspace:
        return WXK_BACK;
    default:
        return key;
    }
}

} // namespace

CommandBars::CommandBars(CommandRegistry& registry, StateSource state)
    : registry_(registry), state_(std::move(state)) {}

wxString CommandBars::labelOf(const CommandRow& row) {
    if (row.labelId == 0)
        return {};
    return wxString::FromUTF8(loadResourceString(row.labelId));
}

int CommandBars::windowId(unsigned command) {
    return windowIdOfCommand(command);
}

// wx splits a menu text at the tab: what follows it is shown as the accelerator and not as part of
// the label.
wxString CommandBars::menuText(const CommandRow& row) {
    wxString text = labelOf(row);
    if (*row.accelerator != '\0')
        text << '\t' << wxString::FromUTF8(row.accelerator);
    return text;
}

// Command and update events travel up from child windows to their parents, so binding once on the
// outer window also covers the menus and toolbars inside it.
void CommandBars::attach(wxWindow& window) {
    window.Bind(wxEVT_UPDATE_UI, &CommandBars::onUpdate, this);
    window.Bind(wxEVT_MENU, &CommandBars::onCommand, this);
}

void CommandBars::onUpdate(wxUpdateUIEvent& event) {
    unsigned id = commandOfWindowId(event.GetId());
    if (anyRowOf(id) == nullptr) {
        event.Skip();
        return;
    }
    CommandState state = registry_.state(id, state_());
    event.Enable(state.enabled);
    // Check is called just for checkable commands, because wx applies the value to the entry and a
    // plain menu item must not be given a check state.
    if (isCheckCommand(id))
        event.Check(state.checked);
    if (state.text) {
        // A menu entry takes the whole text: its accelerator stays after the tab.
        wxString text = wxString::FromUTF8(*state.text);
        std::string accelerator = acceleratorOf(id);
        if (!accelerator.empty())
            text << '\t' << wxString::FromUTF8(accelerator);
        event.SetText(text);
    }
}

void CommandBars::onCommand(wxCommandEvent& event) {
    unsigned id = commandOfWindowId(event.GetId());
    // The state is asked again here because it may have changed since the last update event. The
    // order of the tests matters: execute runs for a known and enabled command alone, and when it
    // answers false the event is skipped like an unknown one.
    if (anyRowOf(id) == nullptr || !registry_.state(id, state_()).enabled || !registry_.execute(id))
        event.Skip();
}

void CommandBars::fillMenu(wxMenu& menu, unsigned container) {
    // The id of a Menu row is also the container of its own rows, so submenus are filled by
    // calling this again, to whatever depth the table has.
    for (const CommandRow* row : childRows(container)) {
        switch (row->kind) {
        case CommandKind::Menu: {
            auto* submenu = new wxMenu;
            fillMenu(*submenu, row->id);
            // The parent menu takes ownership of the submenu here, so deleting the outer menu
            // frees the whole tree.
            menu.AppendSubMenu(submenu, labelOf(*row));
            break;
        }
        // In a menu a DropDown row is an ordinary entry; its arrow exists on toolbars.
        case CommandKind::Item:
        case CommandKind::Button:
        case CommandKind::DropDown:
            menu.Append(windowIdOfCommand(row->id), menuText(*row));
            break;
        case CommandKind::Check:
            menu.AppendCheckItem(windowIdOfCommand(row->id), menuText(*row));
            break;
        case CommandKind::Separator:
            menu.AppendSeparator();
            break;
        case CommandKind::Label:
        case CommandKind::Control:
        case CommandKind::Key:
            break;
        }
    }
}

wxMenuBar* CommandBars::createMenuBar(unsigned root) {
    auto* bar = new wxMenuBar;
    for (const CommandRow* row : childRows(root)) {
        // A menu bar holds menus, so a row of another kind directly below the root is passed over.
        if (row->kind != CommandKind::Menu)
            continue;
        auto* menu = new wxMenu;
        fillMenu(*menu, row->id);
        bar->Append(menu, labelOf(*row));
    }
    return bar;
}

// The caller owns the menu until it hands it on; onDropDown deletes the one it gets from here.
wxMenu* CommandBars::createMenu(unsigned container) {
    auto* menu = new wxMenu;
    fillMenu(*menu, container);
    return menu;
}

wxAuiToolBar* CommandBars::createToolBar(wxWindow* parent, unsigned root, const ControlFactory& makeControl) {
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT);
    // A tool bar's label is drawn, not a window: the control just after it is read by its text.
    wxString label;
    for (const CommandRow* row : childRows(root)) {
        // Taking the label and clearing it in one step lets it name the very next row and no later
        // one: with the rows Label, Separator, Control, the control gets no spoken name from the
        // label.
        const wxString labelBefore = std::exchange(label, wxString());
        int id = windowIdOfCommand(row->id);
        switch (row->kind) {
        case CommandKind::Button:
        case CommandKind::Item:
            bar->AddTool(id, labelOf(*row), commandArt(row->id), labelOf(*row), wxITEM_NORMAL);
            break;
        case CommandKind::Check:
            bar->AddTool(id, labelOf(*row), commandArt(row->id), labelOf(*row), wxITEM_CHECK);
            break;
        case CommandKind::DropDown:
            bar->AddTool(id, labelOf(*row), commandArt(row->id), labelOf(*row), wxITEM_NORMAL);
            bar->SetToolDropDown(id, true);
            break;
        case CommandKind::Separator:
            bar->AddSeparator();
            break;
        case CommandKind::Label:
            label = labelOf(*row);
            bar->AddLabel(wxID_ANY, label);
            break;
        case CommandKind::Control:
            // The control is made as a child of the bar. Without a factory, or when it returns
            // nullptr, nothing is added for the row.
            if (makeControl) {
                if (wxControl* control = makeControl(bar, row->id)) {
                    // The spoken name drops trailing blanks first and then one colon, so "Find: "
                    // is read as "Find"; trimming later would hide the colon from the test.
                    wxString spoken = labelBefore;
                    spoken.Trim();
                    if (spoken.EndsWith(":"))
                        spoken.RemoveLast();
                    if (!spoken.empty())
                        AccessibleName::set(*control, spoken);
                    bar->AddControl(control);
                }
            }
            break;
        case CommandKind::Menu:
        case CommandKind::Key:
            break;
        }
    }
    bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CommandBars::onDropDown, this);
    ToolBarKeys::watch(*bar);
    // Realize lays out the tools added so far, so it comes after the loop.
    bar->Realize();
    return bar;
}

void CommandBars::onDropDown(wxAuiToolBarEvent& event) {
    auto* bar = dynamic_cast<wxAuiToolBar*>(event.GetEventObject());
    // wx sends this event for a press on the body of the tool as well, with IsDropDownClicked
    // false. Skipping it lets the press go on as a normal click that runs the command.
    if (!event.IsDropDownClicked() || bar == nullptr) {
        event.Skip();
        return;
    }
    unsigned id = commandOfWindowId(event.GetId());
    wxMenu* menu = nullptr;
    // Rows of the command's own in the table win over the factory, which is asked just when there
    // are none.
    if (!childRows(id).empty())
        menu = createMenu(id);
    else if (dropDownMenus_)
        menu = dropDownMenus_(id);
    if (menu == nullptr)
        return;
    wxRect tool = bar->GetToolRect(event.GetId());
    // The tool's rectangle is in the bar's coordinates, as PopupMenu expects, so the menu opens
    // right below the tool. The call returns after the menu has closed, which is why the menu can
    // be deleted next.
    bar->PopupMenu(menu, tool.GetBottomLeft());
    delete menu;
}

wxAcceleratorTable CommandBars::createAccelerators() const {
    std::vector<wxAcceleratorEntry> entries;
    // A command that has the same key in both the main menu and the tab menu yields a single
    // entry. The command is part of the set's key, so two commands that share a chord both stay,
    // in table order.
    std::set<std::pair<KeyChord, unsigned>> seen;
    for (const CommandRow& row : commandRows()) {
        if (*row.accelerator == '\0')
            continue;
        unsigned root = rootOf(row);
        // Accelerators under any other root are shown as text but do not become keys of the
        // window.
        if (root != kMenuMain && root != kMenuTab && root != kKeysMain)
            continue;
        auto chord = KeyChord::parse(row.accelerator);
        // A text that does not parse is passed over before the set is touched.
        if (!chord || !seen.insert({*chord, row.id}).second)
            continue;
        int flags = wxACCEL_NORMAL;
        if (chord->modifiers & KeyChord::kCtrl)
            flags |= wxACCEL_CTRL;
        if (chord->modifiers & KeyChord::kShift)
            flags |= wxACCEL_SHIFT;
        if (chord->modifiers & KeyChord::kAlt)
            flags |= wxACCEL_ALT;
        entries.emplace_back(flags, wxKeyOf(chord->key), windowIdOfCommand(row.id));
    }
    // The table copies the entries, so the local vector may go away on return.
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

} // namespace talvor
