#pragma once

#include "project/model/UserPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "ui/CommandRegistry.h"

// What every editor document and view of one program reaches: the registry of open documents, the
// frame's ports and the settings. The shell makes one and hands it to the document templates; tests
// make their own. Not owned by the editors.
namespace talvor {

class EditorPaneLinks;
class EditorShell;
class NavigationPort;
class OpenDocumentRegistry;

struct EditorServices {
    EditorServices(OpenDocumentRegistry& documentRegistry, UserPrompter& userPrompter)
        : registry(documentRegistry), prompter(userPrompter) {}

    OpenDocumentRegistry& registry;
    UserPrompter& prompter;
    // The frame's status bar, tabs and activation; nullptr in programs without a frame.
    EditorShell* shell = nullptr;
    EditorPaneLinks* panes = nullptr;
    // Where a view records the place it leaves before a jump; nullptr: no history.
    NavigationPort* navigation = nullptr;
    // Where the active view registers its commands; nullptr: the view's commands stay unregistered.
    CommandRegistry* commands = nullptr;
    // The settings the views take their options from and keep what the user sizes in (the
    // completion list); nullptr: the defaults, nothing kept.
    CGlobalSetting* settings = nullptr;
};

} // namespace talvor
