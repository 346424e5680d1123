/*
 * Registers three profile commands and runs their modal dialogs. The JDK and server dialogs get
 * callbacks into this object: one drops the references to a profile that is going away, another
 * passes the active profiles on again. The projects and the registry hold plain pointers to
 * profiles, so the forget callbacks have to run while the profile still exists. The dialogs are
 * locals, so no callback outlives the call that set it.
 */
#include "shell/wx/ProfileCommands.h"

#include "dialogs/wx/DlgJDKProfiles.h"
#include "dialogs/wx/DlgRunProfiles.h"
#include "dialogs/wx/DlgServerProfiles.h"
#include "project/model/AdmJspProject.h"
#include "project/model/ProjectModelRoot.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/CommandId.h"
#include "shell/FrameCommandRules.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/ProjectTools.h"

namespace talvor {

ProfileCommands::ProfileCommands(CMainFrame& frame, ShellContext& context)
    : CommandArea(context.commands), frame_(frame), context_(context) {
    const auto rule = &FrameCommandRules::update;
    addCommand(
        resources::kCmdJdkProfiles, [this] { showJdkProfiles(); }, rule(resources::kCmdJdkProfiles));
    addCommand(
        resources::kCmdServerProfiles, [this] { showServerProfiles(); }, rule(resources::kCmdServerProfiles));
    addCommand(
        resources::kCmdProfiles, [this] { showRunProfiles(); }, rule(resources::kCmdProfiles));
}

// The project properties dialog passes itself as the parent, which puts this dialog above it
// rather than behind it on the frame.
bool ProfileCommands::showJdkProfiles(wxWindow* parent) {
    DlgJDKProfiles dialog(parent != nullptr ? parent : &frame_, context_.model.profiles(), context_.settings,
                          context_.prompter);
    dialog.forgetProfile = [this](AdmCompiler& compiler) { forgetCompiler(compiler); };
    dialog.reactivate = [this] { reactivate(); };
    return dialog.ShowModal() == wxID_OK;
}

bool ProfileCommands::showServerProfiles(wxWindow* parent) {
    DlgServerProfiles dialog(parent != nullptr ? parent : &frame_, context_.model.profiles(),
                             context_.settings, context_.prompter);
    dialog.forgetProfile = [this](AdmServer& server) { forgetServer(server); };
    dialog.reactivate = [this] { reactivate(); };
    // A server counts as in use when the active project is a JSP project set to it and a tool is
    // running in the Server pane. With no workspace or no active project the cast yields null, and
    // the answer is false.
    dialog.inUse = [this](const AdmServer& server) {
        AdmWorkspace* workspace = frame_.workspace();
        const auto* web = workspace != nullptr
                              ? dynamic_cast<const AdmJspProject*>(workspace->getActiveProject())
                              : nullptr;
        return web != nullptr && web->getServerProfile() == &server &&
               context_.tools.runner().isRunning(OutputPane::Server);
    };
    return dialog.ShowModal() == wxID_OK;
}

void ProfileCommands::showRunProfiles() {
    AdmWorkspace* workspace = frame_.workspace();
    AdmProject* project = workspace != nullptr ? workspace->getActiveProject() : nullptr;
    // The run profiles dialog edits one project, so without an active project there is nothing to
    // show.
    if (project == nullptr)
        return;
    DlgRunProfiles dialog(&frame_, *project, context_.prompter, context_.settings.getDefaultFolder());
    dialog.ShowModal();
}

// Clears the compiler from the open workspace's projects, then from the registry if it is the
// active one. With A active and B the default, forgetting A activates B together with the current
// server; when A is itself the default, there is no fallback and the active compiler becomes null.
void ProfileCommands::forgetCompiler(AdmCompiler& compiler) {
    ProfileRegistry& profiles = context_.model.profiles();
    if (AdmWorkspace* workspace = frame_.workspace()) {
        for (const auto& project : workspace->getProjects())
            if (project->getCompiler() == &compiler)
                project->setCompiler(nullptr);
    }
    if (profiles.activeCompiler() == &compiler) {
        // The default may be the very profile being removed, so it is ruled out as its own
        // replacement.
        AdmCompiler* fallback =
            profiles.defaultCompiler() != &compiler ? profiles.defaultCompiler() : nullptr;
        if (fallback != nullptr)
            activateJdkAndServerProfiles(profiles, fallback, profiles.activeServer());
        else
            profiles.setActiveCompiler(nullptr);
    }
}

// Just JSP projects carry a server profile, so the cast passes over the other kinds.
void ProfileCommands::forgetServer(AdmServer& server) {
    if (AdmWorkspace* workspace = frame_.workspace()) {
        for (const auto& project : workspace->getProjects())
            if (auto* web = dynamic_cast<AdmJspProject*>(project.get());
                web != nullptr && web->getServerProfile() == &server)
                web->setServerProfile(nullptr);
    }
}

// Hands on the pair the registry already holds without choosing a new one; with no active compiler
// nothing is done.
void ProfileCommands::reactivate() {
    ProfileRegistry& profiles = context_.model.profiles();
    if (profiles.activeCompiler() != nullptr)
        activateJdkAndServerProfiles(profiles, profiles.activeCompiler(), profiles.activeServer());
}

} // namespace talvor
