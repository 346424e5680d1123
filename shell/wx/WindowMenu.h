#pragma once

#include "ui/CommandRegistry.h"

class wxCommandEvent;
class wxMenu;
class wxMenuEvent;

// The Window menu's document slots: one per window of the tabs (editors, the start page, web
// pages), filled as the menu opens; a slot brings its window to the front. UI thread only.
namespace talvor {

class CMainFrame;
class DocumentWindows;

class WindowMenu : public CommandArea {
public:
    WindowMenu(CMainFrame& frame, CommandRegistry& commands, DocumentWindows& windows);
    ~WindowMenu() override;

    // The slots of the menu as it opens.
    void fill(wxMenu& menu);
    // The same for the menu bar's Window menu, before it opens: it does not grow while opening.
    void refresh();

private:
    void onMenuOpen(wxMenuEvent& event);
    void onSlot(wxCommandEvent& event);

    CMainFrame& frame_;
    DocumentWindows& windows_;
};

} // namespace talvor
