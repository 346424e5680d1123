/*
 * Carries the workspace switches and the two auto-save intervals between the global settings and
 * the page, and writes them as XML. fromSettings and applyTo are mirror copies of the same seven
 * fields, and appendTo writes those seven as attributes, so a new field needs a line in all three.
 * The intervals travel as positions in the list that intervalTexts builds, not as minutes.
 */
#include "dialogs/WorkspaceOptions.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

namespace talvor {

WorkspaceOptions WorkspaceOptions::fromSettings(const CGlobalSetting& settings) {
    WorkspaceOptions values;
    values.saveBeforeExit = settings.saveBeforeExit;
    values.promptForBuild = settings.promptForBuild;
    values.showExternalFiles = settings.showExternalFiles;
    // Taken over without a range check, so a stored -1 stays -1.
    values.saveWorkspaceInterval = settings.saveWorkspaceInterval;
    values.saveDocumentInterval = settings.saveDocumentInterval;
    values.loadLastOpenFiles = settings.loadLastOpenFiles;
    values.showCompatibleFiles = settings.showCompatibleFiles;
    return values;
}

std::vector<std::string> WorkspaceOptions::intervalTexts() {
    struct Entry {
        int count;
        bool hours;
    };
    // The position is the stored value: index 9 means 45 minutes, index 10 one hour and index 14
    // five hours. Inserting or reordering entries would change the meaning of intervals already
    // saved, and would move "never" away from kNever.
    static constexpr Entry kEntries[] = {{1, false},  {2, false},  {3, false},  {5, false},  {10, false},
                                         {15, false}, {20, false}, {25, false}, {30, false}, {45, false},
                                         {1, true},   {2, true},   {3, true},   {4, true},   {5, true}};
    std::vector<std::string> texts;
    for (const Entry& entry : kEntries) {
        unsigned unit = 0;
        // Singular and plural are separate strings; only the entries with count 1, at index 0 and
        // 10, take the singular.
        if (entry.hours)
            unit = entry.count == 1 ? resources::IDS_HOUR : resources::IDS_HOURS;
        else
            unit = entry.count == 1 ? resources::IDS_MINUTE : resources::IDS_MINUTES;
        texts.push_back(std::to_string(entry.count) + " " + loadResourceString(unit));
    }
    // Fifteen entries precede it, so this one lands at index 15, which is kNever.
    texts.push_back(loadResourceString(resources::IDS_NEVER));
    return texts;
}

void WorkspaceOptions::appendTo(TiXmlElement& options) const {
    TiXmlElement workspace("Workspace");
    workspace.SetAttribute("promptForBuild", promptForBuild ? 1 : 0);
    workspace.SetAttribute("saveBeforeExit", saveBeforeExit ? 1 : 0);
    workspace.SetAttribute("showExternalFiles", showExternalFiles ? 1 : 0);
    workspace.SetAttribute("saveWorkspaceInterval", saveWorkspaceInterval);
    workspace.SetAttribute("saveDocumentInterval", saveDocumentInterval);
    workspace.SetAttribute("loadLastOpenFiles", loadLastOpenFiles ? 1 : 0);
    workspace.SetAttribute("showCompatibleFiles", showCompatibleFiles ? 1 : 0);
    // TinyXML stores a copy, so every attribute has to be set before this call.
    options.InsertEndChild(workspace);
}

unsigned WorkspaceOptions::applyTo(CGlobalSetting& settings) {
    settings.promptForBuild = promptForBuild;
    settings.saveBeforeExit = saveBeforeExit;
    settings.showExternalFiles = showExternalFiles;
    settings.saveWorkspaceInterval = saveWorkspaceInterval;
    settings.saveDocumentInterval = saveDocumentInterval;
    settings.loadLastOpenFiles = loadLastOpenFiles;
    settings.showCompatibleFiles = showCompatibleFiles;
    // Reported on every apply, even when no value changed.
    return kOptionsChangeProjectTree;
}

void WorkspaceOptions::restoreDefaults() {
    saveBeforeExit = false;
    promptForBuild = true;
    showExternalFiles = true;
    loadLastOpenFiles = true;
    saveWorkspaceInterval = kNever;
    saveDocumentInterval = kNever;
}

} // namespace talvor
