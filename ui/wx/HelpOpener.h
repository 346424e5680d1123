#pragma once

#include "project/model/DesktopIntegration.h"

#include <wx/window.h>

#include <string>

// F1: the help topic's page opened through the desktop (the shell installs it; tests record).
namespace talvor {

// The desktop the help opens pages with; nullptr: F1 opens nothing.
void setHelpDesktop(DesktopIntegration* desktop);
DesktopIntegration* helpDesktop();
// Opens the topic's page of dataFolder()/help (Welcome.html for none); false when it was not opened.
bool openHelpTopic(const std::string& topic);
// F1 without modifiers anywhere inside the window opens the topic (a pane's own help page).
void bindHelpKey(wxWindow& window, const std::string& topic);

} // namespace talvor
