/*
 * Fills the run profile and language menus when they open and carries out their entries. The
 * constructor registers a command for each id of both ranges, so an entry that appears later
 * already has its action and state. menuOpened and createRunMenu rebuild a menu around its
 * placeholder through fill, and a click on a later entry reaches the registry through onMenu.
 * Entry lists are computed anew for each rebuild and each state query, so both follow the same
 * source.
 */
#include "shell/wx/DynamicMenus.h"

#include "core/ResourceStrings.h"
#include "core/UiLanguageSelector.h"
#include "resources/StringTable.h"
#include "shell/wx/BuildCommands.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/ShellContext.h"
#include "ui/CommandIds.h"

namespace talvor {

namespace {

using Entries = DynamicMenuEntries;

// The entry's state for the registry; the placeholder shows the first entry (or "(Profiles)").
CommandState stateOf(const std::vector<DynamicMenuEntry>& entries, unsigned id, unsigned first) {
    // Starts disabled, so an id in the range that no entry uses stays grey. An entry with id 0
    // counts as the one at `first`.
    CommandState state;
    state.enabled = false;
    for (const DynamicMenuEntry& entry : entries) {
        if (entry.id == id || (entry.id == 0 && id == first)) {
            state.enabled = entry.enabled;
            state.checked = entry.checked;
            state.text = entry.caption;
        }
    }
    return state;
}

} // namespace

DynamicMenus::DynamicMenus(CMainFrame& frame, ShellContext& context, BuildCommands& build)
    : CommandArea(context.commands), frame_(frame), context_(context) {
    // The profile's index is its distance from the first id: with the range starting at 12000,
    // command 12002 executes profile 2, the third one.
    for (unsigned id = Entries::kFirstRunProfile; id <= Entries::kLastRunProfile; ++id) {
        addCommand(
            id, [&build, id] { build.execute(static_cast<int>(id - Entries::kFirstRunProfile), false); },
            [this, id](const UiState&) { return stateOf(runEntries(), id, Entries::kFirstRunProfile); });
    }
    for (unsigned id = Entries::kFirstLanguage; id <= Entries::kLastLanguage; ++id) {
        addCommand(
            id,
            [this, id] {
                // The selector has its own command numbers, so the distance from the first
                // language is carried over to its first command. Without a selector the command
                // does nothing.
                if (languages_ != nullptr) {
                    languages_->onLanguageCommand(UiLanguageSelector::kFirstLanguageCommand +
                                                  (id - Entries::kFirstLanguage));
                }
            },
            [this, id](const UiState&) { return stateOf(languageEntries(), id, Entries::kFirstLanguage); });
    }
    // The table holds only each menu's first entry; the others come here.
    frame_.Bind(wxEVT_MENU, &DynamicMenus::onMenu, this, static_cast<int>(Entries::kFirstRunProfile) + 1,
                static_cast<int>(Entries::kLastRunProfile));
    frame_.Bind(wxEVT_MENU, &DynamicMenus::onMenu, this, static_cast<int>(Entries::kFirstLanguage) + 1,
                static_cast<int>(Entries::kLastLanguage));
}

DynamicMenus::~DynamicMenus() {
    // The same handler and ranges as in the constructor, or the frame would go on calling a
    // destroyed object. The frame must therefore still exist here.
    frame_.Unbind(wxEVT_MENU, &DynamicMenus::onMenu, this, static_cast<int>(Entries::kFirstRunProfile) + 1,
                  static_cast<int>(Entries::kLastRunProfile));
    frame_.Unbind(wxEVT_MENU, &DynamicMenus::onMenu, this, static_cast<int>(Entries::kFirstLanguage) + 1,
                  static_cast<int>(Entries::kLastLanguage));
}

std::vector<DynamicMenuEntry> DynamicMenus::runEntries() const {
    return Entries::runProfiles(frame_.workspace(), context_.tools.runner().isRunning(OutputPane::Run));
}

std::vector<DynamicMenuEntry> DynamicMenus::languageEntries() const {
    if (languages_ == nullptr) {
        return {};
    }
    return Entries::languages(languages_->languages(), languages_->currentLanguage());
}

void DynamicMenus::onMenu(wxCommandEvent& event) {
    const unsigned id = commandOfWindowId(event.GetId());
    // The state is asked again at the click. If the command is disabled or fails to execute, the
    // event is passed on to other handlers.
    if (!context_.commands.state(id, frame_.uiState()).enabled || !context_.commands.execute(id)) {
        event.Skip();
    }
}

wxMenuItem* DynamicMenus::clearAfterPlaceholder(wxMenu& opened, unsigned first, unsigned last) {
    // The placeholder may sit in a submenu of the menu that opened: its own menu gets the entries.
    wxMenuItem* placeholder = opened.FindItem(windowIdOfCommand(first));
    if (placeholder == nullptr || placeholder->GetMenu() == nullptr) {
        return nullptr;
    }
    wxMenu& menu = *placeholder->GetMenu();
    // The whole range is tried because the number of entries from the last opening isn't kept.
    // FindChildItem looks in this menu alone, unlike FindItem above, which also searches submenus.
    for (unsigned id = first + 1; id <= last; ++id) {
        if (menu.FindChildItem(windowIdOfCommand(id)) != nullptr) {
            menu.Destroy(windowIdOfCommand(id));
        }
    }
    return placeholder;
}

void DynamicMenus::fill(wxMenu& opened, unsigned first, unsigned last,
                        const std::vector<DynamicMenuEntry>& entries) {
    wxMenuItem* placeholder = clearAfterPlaceholder(opened, first, last);
    if (placeholder == nullptr) {
        return;
    }
    wxMenu& menu = *placeholder->GetMenu();
    // Each entry's state is set here: the update events of the table do not reach the later ones.
    int position = 0;
    // The placeholder's place is looked up by pointer, since other items may stand before it. If
    // it is at 3, the further entries are inserted at 4, 5 and so on, which keeps their order.
    for (std::size_t i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (menu.FindItemByPosition(i) == placeholder) {
            position = static_cast<int>(i);
        }
    }
    for (const DynamicMenuEntry& entry : entries) {
        wxMenuItem* item = placeholder;
        // An entry with the first id or with 0 reuses the placeholder, which must stay in the menu
        // to be found at the next opening. With an empty list it keeps its label and state.
        if (entry.id != first && entry.id != 0) {
            item = menu.InsertCheckItem(static_cast<std::size_t>(++position), windowIdOfCommand(entry.id),
                                        wxString::FromUTF8(entry.caption));
        }
        item->SetItemLabel(wxString::FromUTF8(entry.caption));
        item->Enable(entry.enabled);
        item->Check(entry.checked);
    }
}

void DynamicMenus::menuOpened(wxMenu& menu) {
    if (menu.FindItem(windowIdOfCommand(Entries::kFirstRunProfile)) != nullptr) {
        fill(menu, Entries::kFirstRunProfile, Entries::kLastRunProfile, runEntries());
    }
    if (menu.FindItem(windowIdOfCommand(Entries::kFirstLanguage)) != nullptr) {
        // Runs before languageEntries reads the selector, so what the search finds can show in
        // this opening.
        if (languages_ != nullptr) {
            languages_->findLanguageDlls();
        }
        fill(menu, Entries::kFirstLanguage, Entries::kLastLanguage, languageEntries());
    }
}

wxMenu* DynamicMenus::createRunMenu() {
    auto* menu = new wxMenu;
    // The placeholder has to be in the menu before fill, which returns without adding anything
    // when it finds none. The caller takes over the menu: no pointer to it is kept here.
    menu->AppendCheckItem(windowIdOfCommand(Entries::kFirstRunProfile),
                          wxString::FromUTF8(loadResourceString(resources::IDS_PROFILES_PLACEHOLDER)));
    fill(*menu, Entries::kFirstRunProfile, Entries::kLastRunProfile, runEntries());
    return menu;
}

} // namespace talvor
