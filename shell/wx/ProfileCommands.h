#pragma once

#include "shell/wx/ShellContext.h"
#include "ui/CommandRegistry.h"

class wxWindow;

// The main frame's profile commands: Tools > JDK Profiles, Tools > Server Profiles and Run >
// Profiles. The dialogs work on the program's profiles and the active project; the frame keeps the
// projects and the symbol database in step when a profile goes or changes.
namespace talvor {

class AdmCompiler;
class AdmServer;
class CMainFrame;

class ProfileCommands : public CommandArea {
public:
    ProfileCommands(CMainFrame& frame, ShellContext& context);

    // Over the parent (the frame when none); true when the dialog ended with OK.
    bool showJdkProfiles(wxWindow* parent = nullptr);
    bool showServerProfiles(wxWindow* parent = nullptr);
    void showRunProfiles();

private:
    // Projects let go of a profile about to be destroyed; the active project's JDK becomes the
    // default one first.
    void forgetCompiler(AdmCompiler& compiler);
    void forgetServer(AdmServer& server);
    // The active JDK and server profiles go to the symbol database again.
    void reactivate();

    CMainFrame& frame_;
    ShellContext& context_;
};

} // namespace talvor
