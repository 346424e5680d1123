/*
 * Moves the General page's values between the settings object, the page and the options XML.
 * fromSettings fills the values, the page edits them, validate says whether they can be taken, and
 * appendTo and applyTo then write them to XML and settings. Both writers go through trimmedPath,
 * recentFiles and recentWorkspaces, so the file and the running program get the same path and
 * counts.
 */
#include "dialogs/GeneralOptions.h"

#include "dialogs/ClampedNumber.h"
#include "platform/UserFolders.h"
#include "project/model/ModelPaths.h"
#include "resources/StringTable.h"

#include <filesystem>
#include <system_error>

namespace talvor {

GeneralOptions GeneralOptions::fromSettings(const CGlobalSetting& settings) {
    GeneralOptions values;
    // The path shown comes from getDefaultFolder, while the test below looks at the stored field,
    // which is blank when the user chose nothing.
    values.defaultPath = settings.getDefaultFolder();
    // With no folder of the user's own the page shows the program's documents folder, which a start
    // with a file to open has not made yet: it is made now, as Restore Defaults does, so that the
    // path shown is one Apply takes.
    if (trimmed(settings.defaultpath).empty())
        platform::UserFolders::create(values.defaultPath);
    values.showStartUpPage = settings.showStartUpPage;
    values.useZemitDockingStyle = settings.useZemitDockingStyle;
    values.enableTabCloseButton = settings.enableTabCloseButton;
    values.silentReload = settings.silentReload;
    values.showChildFrameToolbar = settings.showChildFrameToolbar;
    // The counts are kept as text, so that whatever is typed can be held until validate judges it.
    values.maxRecentFile = std::to_string(settings.maxRecentFile);
    values.maxRecentWorkspace = std::to_string(settings.maxRecentWorkspace);
    return values;
}

std::string GeneralOptions::trimmedPath() const {
    return trimmed(defaultPath);
}

int GeneralOptions::recentFiles() const {
    // Text that does not parse counts as 0 here; validate is where it is refused with a message.
    return ClampedNumber::parse(maxRecentFile, 0, kMaxRecent).value_or(0);
}

int GeneralOptions::recentWorkspaces() const {
    return ClampedNumber::parse(maxRecentWorkspace, 0, kMaxRecent).value_or(0);
}

std::optional<OptionsRefusal> GeneralOptions::validate() const {
    std::error_code error;
    const std::string path = trimmedPath();
    // The overload with an error code does not throw; a path that cannot be looked at counts as
    // not existing.
    if (path.empty() || !std::filesystem::exists(path, error))
        return OptionsRefusal{resources::IDS_ERROR_INVALID_DEFAULT_PATH, {}};
    // Dialogs open in it and new projects are made in it.
    if (!std::filesystem::is_directory(path, error))
        return OptionsRefusal{resources::IDS_DEFAULT_PATH_IS_A_FILE, {path}};
    // One refusal is reported at a time: the path first, then the file count, then the workspace
    // count.
    if (auto refusal = ClampedNumber::check(maxRecentFile, 0, kMaxRecent))
        return refusal;
    return ClampedNumber::check(maxRecentWorkspace, 0, kMaxRecent);
}

void GeneralOptions::appendTo(TiXmlElement& options) const {
    TiXmlElement general("General");
    general.SetAttribute("defaultpath", trimmedPath());
    general.SetAttribute("useZemitDockingStyle", useZemitDockingStyle ? 1 : 0);
    general.SetAttribute("enableTabCloseButton", enableTabCloseButton ? 1 : 0);
    general.SetAttribute("silentReload", silentReload ? 1 : 0);
    general.SetAttribute("maxRecentWorkspace", recentWorkspaces());
    general.SetAttribute("maxRecentFile", recentFiles());
    general.SetAttribute("showChildFrameToolbar", showChildFrameToolbar ? 1 : 0);
    general.SetAttribute("showStartUpPage", showStartUpPage ? 1 : 0);
    // TinyXML inserts a copy of the element, so the local one may go out of scope.
    options.InsertEndChild(general);
}

unsigned GeneralOptions::applyTo(CGlobalSetting& settings) {
    unsigned changes = kOptionsChangeNone;
    // The comparisons must come before the assignments below, after which old and new values would
    // be equal and no change would be reported. Only these three settings raise a flag; the others
    // are stored without one.
    if (settings.useZemitDockingStyle != useZemitDockingStyle)
        changes |= kOptionsChangeDocking;
    if (settings.enableTabCloseButton != enableTabCloseButton)
        changes |= kOptionsChangeTabClose;
    if (settings.showChildFrameToolbar != showChildFrameToolbar)
        changes |= kOptionsChangeChildToolbar;
    settings.defaultpath = trimmedPath();
    settings.showStartUpPage = showStartUpPage;
    settings.useZemitDockingStyle = useZemitDockingStyle;
    settings.enableTabCloseButton = enableTabCloseButton;
    settings.silentReload = silentReload;
    settings.maxRecentFile = recentFiles();
    settings.maxRecentWorkspace = recentWorkspaces();
    settings.showChildFrameToolbar = showChildFrameToolbar;
    // The page shows what was stored.
    defaultPath = settings.defaultpath;
    // The texts are rewritten from the stored numbers, so a text that did not parse now reads "0".
    maxRecentFile = std::to_string(settings.maxRecentFile);
    maxRecentWorkspace = std::to_string(settings.maxRecentWorkspace);
    return changes;
}

void GeneralOptions::restoreDefaults() {
    const std::filesystem::path folder = platform::UserFolders::documents();
    // The folder is made at once because validate refuses a path that does not exist.
    platform::UserFolders::create(folder);
    defaultPath = folder.string();
    showStartUpPage = true;
    useZemitDockingStyle = true;
    enableTabCloseButton = true;
    maxRecentFile = "5";
    maxRecentWorkspace = "5";
    silentReload = false;
}

} // namespace talvor
