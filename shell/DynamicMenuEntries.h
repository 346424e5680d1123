#pragma once

#include "resources/CommandId.h"

#include <cstdint>
#include <string>
#include <vector>

// The menu entries only known when their menu opens: the active project's run profiles (Run >
// Execute as and the Run button's drop-down) and the user-interface languages (Tools > Language).
// The frame puts them after the menu's placeholder each time it opens.
namespace talvor {

class AdmWorkspace;

struct DynamicMenuEntry {
    unsigned id = 0; // 0: an entry that does nothing
    std::string caption;
    bool enabled = true;
    bool checked = false;

    bool operator==(const DynamicMenuEntry&) const = default;
};

class DynamicMenuEntries {
public:
    static constexpr unsigned kFirstRunProfile = resources::kCmdRunProfileFirst;
    static constexpr unsigned kLastRunProfile = 12999;
    static constexpr unsigned kFirstLanguage = resources::kCmdLanguageFirst;
    static constexpr unsigned kLastLanguage = 28671;

    // One entry per run profile of the workspace's active project, the active one checked; all
    // disabled while the run pane's tool runs or the project is busy starting its run. Without a
    // workspace, project or profile: one disabled "(Profiles)".
    static std::vector<DynamicMenuEntry> runProfiles(const AdmWorkspace* workspace, bool runPaneRunning);
    // One entry per language, by its display name, the one in use checked.
    static std::vector<DynamicMenuEntry> languages(const std::vector<std::uint16_t>& languages,
                                                   std::uint16_t inUse);
};

} // namespace talvor
