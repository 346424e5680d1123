/*
 * Keeps the document slots of a menu in step with the open windows and turns a chosen slot into an
 * activation. A menu is recognised by holding the first slot's item, both when it opens and when
 * refresh walks the menu bar, and fill then rewrites its slots from the window titles. The slot
 * numbers follow the order of windows_.windows(), so fill and activateWindow must agree on that
 * order.
 */
#include "shell/wx/WindowMenu.h"

#include "shell/WindowMenuSlots.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "ui/CommandIds.h"

#include <wx/aui/auibook.h>
#include <wx/menu.h>

namespace talvor {

namespace {

int firstSlotId() {
    return windowIdOfCommand(WindowMenuSlots::kFirstId);
}

int lastSlotId() {
    // The last id belongs to the range, hence the minus one: the slots run from kFirstId to
    // kFirstId + kSlotCount - 1.
    return windowIdOfCommand(WindowMenuSlots::kFirstId + WindowMenuSlots::kSlotCount - 1);
}

} // namespace

WindowMenu::WindowMenu(CMainFrame& frame, CommandRegistry& commands, DocumentWindows& windows)
    : CommandArea(commands), frame_(frame), windows_(windows) {
    // The first slot is a row of the menu table; the others are added as the menu opens.
    addCommand(
        WindowMenuSlots::kFirstId, [this] { windows_.activateWindow(0); },
        [this](const UiState&) {
            wxAuiNotebook* tabs = windows_.notebook();
            return CommandState{tabs != nullptr && tabs->GetPageCount() > 0, false, {}};
        });
    frame_.Bind(wxEVT_MENU_OPEN, &WindowMenu::onMenuOpen, this);
    frame_.Bind(wxEVT_MENU, &WindowMenu::onSlot, this, firstSlotId(), lastSlotId());
}

// The frame would otherwise call into a destroyed object; each Unbind repeats the arguments of its
// Bind, or it would not match.
WindowMenu::~WindowMenu() {
    frame_.Unbind(wxEVT_MENU_OPEN, &WindowMenu::onMenuOpen, this);
    frame_.Unbind(wxEVT_MENU, &WindowMenu::onSlot, this, firstSlotId(), lastSlotId());
}

void WindowMenu::onMenuOpen(wxMenuEvent& event) {
    // Lets the frame's other menu-open handlers see the event too.
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (menu != nullptr && menu->FindItem(firstSlotId()) != nullptr)
        fill(*menu);
}

void WindowMenu::onSlot(wxCommandEvent& event) {
    if (const auto index = WindowMenuSlots::documentIndex(static_cast<int>(commandOfWindowId(event.GetId()))))
        windows_.activateWindow(*index);
}

void WindowMenu::refresh() {
    if (wxMenuBar* bar = frame_.GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (wxMenu* menu = bar->GetMenu(i); menu != nullptr && menu->FindItem(firstSlotId()) != nullptr)
                fill(*menu);
}

void WindowMenu::fill(wxMenu& menu) {
    // Every window of the tabs, the start page and web pages too.
    std::vector<std::string> titles;
    for (wxAuiMDIChildFrame* window : windows_.windows())
        titles.push_back(window->GetTitle().utf8_string());
    for (const WindowMenuSlots::Slot& slot : WindowMenuSlots::fill(titles)) {
        const int id = windowIdOfCommand(static_cast<unsigned>(slot.commandId));
        wxMenuItem* item = menu.FindItem(id);
        // A later slot's item is removed and appended again, or left out when no longer shown. The
        // first slot stays, relabelled or disabled, because the menu is recognised by it.
        if (slot.commandId != WindowMenuSlots::kFirstId && item != nullptr) {
            menu.Destroy(id);
            item = nullptr;
        }
        if (!slot.shown) {
            if (item != nullptr)
                item->Enable(false);
            continue;
        }
        if (item != nullptr)
            item->SetItemLabel(wxString::FromUTF8(slot.caption));
        else
            menu.Append(id, wxString::FromUTF8(slot.caption));
        // An earlier fill may have disabled the first slot when it was not shown.
        menu.Enable(id, true);
    }
}

} // namespace talvor
