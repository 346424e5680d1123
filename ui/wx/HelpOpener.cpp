/*
 * Opens help topics in the desktop's browser through one pointer shared by the whole process.
 * setHelpDesktop must store it first: while it is null, openHelpTopic returns false without a
 * message. The object is not deleted here.
 */
#include "ui/wx/HelpOpener.h"

#include "project/model/DesktopIntegration.h"
#include "ui/DataFolder.h"
#include "ui/HelpTopics.h"

#include <wx/log.h>

namespace talvor {

namespace {

DesktopIntegration*& desktopSlot() {
    static DesktopIntegration* desktop = nullptr;
    return desktop;
}

} // namespace

void setHelpDesktop(DesktopIntegration* desktop) {
    desktopSlot() = desktop;
}

DesktopIntegration* helpDesktop() {
    return desktopSlot();
}

bool openHelpTopic(const std::string& topic) {
    DesktopIntegration* desktop = desktopSlot();
    if (desktop == nullptr)
        return false;
    std::string error;
    if (!desktop->openUrl(helpTopicUrl(dataFolder(), topic), &error)) {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        wxLogWarning("%s", wxString::FromUTF8(error));
        return false;
    }
    return true;
}

void bindHelpKey(wxWindow& window, const std::string& topic) {
    window.Bind(wxEVT_CHAR_HOOK, [topic](wxKeyEvent& event) {
        // Plain F1 is used up here even if the topic fails to open; other keys pass on.
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
            openHelpTopic(topic);
        else
            event.Skip();
    });
}

} // namespace talvor
