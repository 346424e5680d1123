#pragma once

#include <functional>
#include <optional>
#include <string>

// What a project needs from the program around it, handed to every project it creates. The
// references must outlive the projects.
namespace talvor {

class AdmProject;
class DesktopIntegration;
class DocumentHost;
class ItemObserver;
class ProfileRegistry;
class UserPrompter;

struct ProjectServices {
    ProjectServices(ProfileRegistry& profileRegistry, UserPrompter& userPrompter)
        : profiles(profileRegistry), prompter(userPrompter) {}

    ProfileRegistry& profiles;
    UserPrompter& prompter;
    // The project tree; nullptr while there is none.
    ItemObserver* observer = nullptr;
    // The editor documents; nullptr while there are none (headless tools).
    DocumentHost* documents = nullptr;
    // The desktop (trash, associations); nullptr: the freedesktop trash alone.
    DesktopIntegration* desktop = nullptr;
    // Editor settings the model reads.
    int tabWidth = 4;
    bool silentReload = false;
    // The debugger's port of the settings.
    int debuggerPort = 6000;
    // The qualified name of a class of the project with a main method; nothing when there is none
    // (or nothing can tell yet).
    std::function<std::optional<std::string>(const AdmProject&)> findMainClass;
    // Writes the applet test page for the class and answers its path; empty when none was made.
    std::function<std::string(AdmProject&, const std::string& className)> writeAppletTestPage;
};

} // namespace talvor
