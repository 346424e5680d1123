/*
 * Pushes the current settings into the objects that hold copies of them. It can be const because
 * the members are references, and writing through them leaves the struct itself unchanged.
 */
#include "shell/wx/ShellContext.h"

#include "editors/OpenDocumentRegistry.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "shell/wx/ProjectTools.h"

namespace talvor {

void ShellContext::takeSettings() const {
    // Without tab and indent settings the width falls back to 4.
    services.tabWidth = settings.tabAndIndent ? settings.tabAndIndent->tabWidth : 4;
    services.silentReload = settings.silentReload;
    services.saveBeforeExit = settings.saveBeforeExit;
    services.loadLastOpenFiles = settings.loadLastOpenFiles;
    services.defaultFolder = settings.getDefaultFolder();
    documents.setSilentReload(settings.silentReload);
    tools.builder().setPromptForBuild(settings.promptForBuild);
}

} // namespace talvor
