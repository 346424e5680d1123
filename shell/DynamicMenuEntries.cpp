/*
 * Builds the entries for the two menus whose content depends on the running program. Each entry's
 * id is the first id of its range plus its index in the source list, so a chosen id leads back to
 * the profile or language as long as that list has not changed since.
 */
#include "shell/DynamicMenuEntries.h"

#include "core/LanguageNames.h"
#include "core/ResourceStrings.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"

namespace talvor {

std::vector<DynamicMenuEntry> DynamicMenuEntries::runProfiles(const AdmWorkspace* workspace,
                                                              bool runPaneRunning) {
    AdmProject* project = workspace != nullptr ? workspace->getActiveProject() : nullptr;
    if (project == nullptr || project->getRunProfiles().empty()) {
        return {DynamicMenuEntry{0, loadResourceString(resources::IDS_PROFILES_PLACEHOLDER), false, false}};
    }
    // Only a project of this type can report a run in progress; for others the cast gives null and
    // busy stays false.
    const auto* web = dynamic_cast<const AdmJspProject*>(project);
    const bool busy = web != nullptr && web->isRunInProgress();
    std::vector<DynamicMenuEntry> entries;
    const auto& profiles = project->getRunProfiles();
    // The range includes both ends, hence the + 1. Profiles beyond it get no entry, as their ids
    // would run into other commands.
    const std::size_t count = std::min<std::size_t>(profiles.size(), kLastRunProfile - kFirstRunProfile + 1);
    for (std::size_t i = 0; i < count; ++i) {
        // The active profile is matched by address, so another one with the same name is not
        // checked.
        entries.push_back({kFirstRunProfile + static_cast<unsigned>(i), profiles[i]->getName(),
                           !runPaneRunning && !busy, profiles[i].get() == project->getActiveRunProfile()});
    }
    return entries;
}

std::vector<DynamicMenuEntry> DynamicMenuEntries::languages(const std::vector<std::uint16_t>& languages,
                                                            std::uint16_t inUse) {
    std::vector<DynamicMenuEntry> entries;
    const std::size_t count = std::min<std::size_t>(languages.size(), kLastLanguage - kFirstLanguage + 1);
    for (std::size_t i = 0; i < count; ++i) {
        // If the language in use is not in the list, no entry is checked.
        entries.push_back({kFirstLanguage + static_cast<unsigned>(i), getLanguageDisplayName(languages[i]),
                           true, languages[i] == inUse});
    }
    return entries;
}

} // namespace talvor
