#pragma once

#include "resources/CommandTable.h"
#include "ui/CommandRegistry.h"
#include "ui/UiState.h"

#include <wx/accel.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <functional>

// Menu bars, popup menus, toolbars and accelerator tables built from the command table, and the
// wiring that routes their commands to the registry and brings their entries up to date from it
// (wxEVT_UPDATE_UI: enabled, checked, text). Their wx ids are windowId(command), never the command
// id itself (wx takes ids below 32767 only).
namespace talvor {

class CommandBars {
public:
    using StateSource = std::function<const UiState&()>;
    // The window of a toolbar's Control row (the find box); nullptr leaves a gap.
    using ControlFactory = std::function<wxControl*(wxWindow* parent, unsigned id)>;
    // The menu a DropDown row without rows of its own shows (run profiles, older places); the
    // caller owns nothing: the menu is deleted after it closes. nullptr shows nothing.
    using DropDownMenuFactory = std::function<wxMenu*(unsigned id)>;

    CommandBars(CommandRegistry& registry, StateSource state);

    // Routes the command events (menus, toolbars, accelerators) of the window and its children to
    // the registry (this object must outlive the window),
    // and answers their update events from it. Commands the table does not hold and
    // commands nobody registered are left to wx (skipped); a table command nobody handles shows
    // disabled.
    void attach(wxWindow& window);

    static wxMenuBar* createMenuBar(unsigned root = kMenuMain);
    // A menu of the container's rows (a root such as kMenuTab, or a submenu).
    static wxMenu* createMenu(unsigned container);
    // The toolbar routes its drop-downs through this object, which must outlive it.
    wxAuiToolBar* createToolBar(wxWindow* parent, unsigned root, const ControlFactory& makeControl = {});
    // The keys of the main menu, the tab menu and the key-only rows.
    wxAcceleratorTable createAccelerators() const;

    void setDropDownMenuFactory(DropDownMenuFactory factory) { dropDownMenus_ = std::move(factory); }

    // The row's menu text: its label, a tab and its accelerator when it has one.
    static wxString menuText(const CommandRow& row);
    static wxString labelOf(const CommandRow& row);
    // The window id menus, toolbars and events use for the command (see ui/CommandIds.h).
    static int windowId(unsigned command);

private:
    void onUpdate(wxUpdateUIEvent& event);
    void onCommand(wxCommandEvent& event);
    void onDropDown(wxAuiToolBarEvent& event);
    static void fillMenu(wxMenu& menu, unsigned container);

    CommandRegistry& registry_;
    StateSource state_;
    DropDownMenuFactory dropDownMenus_;
};

} // namespace talvor
