#pragma once

#include "dialogs/OptionsPageValues.h"

#include <string>

// The General page's values: default folder, start page, docking style, tab close buttons, silent
// reload, the editor frames' toolbars and the two recent-list lengths (typed text, 0..16).
namespace talvor {

class GeneralOptions : public OptionsPageValues {
public:
    static constexpr int kMaxRecent = 16;

    static GeneralOptions fromSettings(const CGlobalSetting& settings);

    // Refuses a default path that names nothing that exists (blanks around it do not count) or no
    // folder, and a recent count that is no integer.
    std::optional<OptionsRefusal> validate() const override;
    void appendTo(TiXmlElement& options) const override;
    unsigned applyTo(CGlobalSetting& settings) override;
    // The user's data folder (made when missing), start page, docking style and close buttons on,
    // both counts 5, silent reload off; the toolbar flag stays.
    void restoreDefaults() override;

    std::string trimmedPath() const;
    int recentFiles() const;
    int recentWorkspaces() const;

    std::string defaultPath;
    bool showStartUpPage = true;
    bool useZemitDockingStyle = true;
    bool enableTabCloseButton = true;
    bool silentReload = false;
    bool showChildFrameToolbar = true;
    std::string maxRecentFile = "5";
    std::string maxRecentWorkspace = "5";
};

} // namespace talvor
