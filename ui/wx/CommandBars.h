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
// (wxEVT_UPDATE_UI: enabled, checked, text).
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

    wxMenuBar* createMenuBar(unsigned root = kMenuMain) const;
    // A menu of the container's rows (a root such as kMenuTab, or a submenu).
    wxMenu* createMenu(unsigned container) const;
    // The toolbar routes its drop-downs through this object, which must outlive it.
    wxAuiToolBar* createToolBar(wxWindow* parent, unsigned root, const ControlFactory& makeControl = {});
    // The keys of the main menu, the tab menu and the key-only rows.
    wxAcceleratorTable createAccelerators() const;

    void setDropDownMenuFactory(DropDownMenuFactory factory) { dropDownMenus_ = std::move(factory); }

    // The row's menu text: its label, a tab and its accelerator when it has one.
    static wxString menuText(const CommandRow& row);
    static wxString labelOf(const CommandRow& row);

private:
    void onUpdate(wxUpdateUIEvent& event);
    void onCommand(wxCommandEvent& event);
    void onDropDown(wxAuiToolBarEvent& event);
    void fillMenu(wxMenu& menu, unsigned container) const;

    CommandRegistry& registry_;
    StateSource state_;
    DropDownMenuFactory dropDownMenus_;
};

} // namespace talvor
