#pragma once

#include "shell/DynamicMenuEntries.h"
#include "ui/CommandRegistry.h"

#include <wx/menu.h>

#include <vector>

// The menus whose entries are only known when they open: Run > Execute as and the Run button's
// drop-down (the active project's run profiles, 12000 onwards) and Tools > Language (28416 onwards).
// Each is rebuilt from its placeholder, the table's first entry, every time it opens; the entries
// after it are the frame's own and get their state when made.
namespace talvor {

class BuildCommands;
class CMainFrame;
class UiLanguageSelector;
struct ShellContext;

class DynamicMenus : public CommandArea {
public:
    DynamicMenus(CMainFrame& frame, ShellContext& context, BuildCommands& build);
    ~DynamicMenus() override;

    // The selector whose languages Tools > Language lists; nullptr lists none.
    void setLanguages(UiLanguageSelector* languages) { languages_ = languages; }
    // A menu opens: the one that holds a placeholder is filled again.
    void menuOpened(wxMenu& menu);
    // The Run button's drop-down.
    wxMenu* createRunMenu();

    // The placeholder (the entry `first`) found in the opened menu or a submenu of it, after the
    // entries first+1..last were taken out of its own menu; nullptr when the menu has none.
    static wxMenuItem* clearAfterPlaceholder(wxMenu& opened, unsigned first, unsigned last);

    std::vector<DynamicMenuEntry> runEntries() const;
    std::vector<DynamicMenuEntry> languageEntries() const;

private:
    static void fill(wxMenu& menu, unsigned first, unsigned last,
                     const std::vector<DynamicMenuEntry>& entries);
    void onMenu(wxCommandEvent& event);

    CMainFrame& frame_;
    ShellContext& context_;
    UiLanguageSelector* languages_ = nullptr;
};

} // namespace talvor
