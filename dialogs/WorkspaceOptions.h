#pragma once

#include "dialogs/OptionsPageValues.h"

#include <string>
#include <vector>

// The Workspace page's values: save and build prompts, the project tree's filters, the last files
// and the two auto-save intervals (an index into intervalTexts(); -1 or 15 never).
namespace talvor {

class WorkspaceOptions : public OptionsPageValues {
public:
    static constexpr int kNever = 15;

    static WorkspaceOptions fromSettings(const CGlobalSetting& settings);
    // The sixteen entries of both interval lists, index 0 to 15, in the current language.
    static std::vector<std::string> intervalTexts();

    void appendTo(TiXmlElement& options) const override;
    unsigned applyTo(CGlobalSetting& settings) override;
    // Save before exit off; build prompt, external files and last files on; both intervals never.
    // The compatible-files filter stays.
    void restoreDefaults() override;

    bool saveBeforeExit = false;
    bool promptForBuild = true;
    bool showExternalFiles = true;
    int saveWorkspaceInterval = kNever;
    int saveDocumentInterval = kNever;
    bool loadLastOpenFiles = true;
    bool showCompatibleFiles = true;
};

} // namespace talvor
