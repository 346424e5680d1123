#pragma once

#include "shell/CustomCommandConsent.h"
#include "ui/CommandRegistry.h"
#include "ui/UiState.h"

#include <wx/menu.h>

#include <chrono>
#include <memory>
#include <string>

// The main frame's Build and Run commands: build, rebuild and clean of the active project or the
// workspace, Compile File, Cancel Build, Execute (also of a chosen run profile and of the last
// build's copy), Terminate, Restart, Ant and Stop Ant. The profile dialogs show disabled until they
// exist. The ends of the tools they start come back through the end router.
namespace talvor {

class AdmProject;
class CMainFrame;
class FileCommands;
struct ShellContext;

class BuildCommands : public CommandArea {
public:
    BuildCommands(CMainFrame& frame, ShellContext& context, FileCommands& files);
    ~BuildCommands() override;

    void buildProject();
    void rebuildProject();
    void cleanProject();
    void buildWorkspace(bool rebuild);
    void cleanWorkspace();
    void compileFile();
    void cancelBuild();
    // Runs the active project's profile of the index (the active one for -1).
    void execute(int profileIndex, bool lastBuild);
    void terminate();
    void restart();
    void runAnt();
    // Shows the Ant pane and runs the target (empty: the default one) of the active project's build
    // file, unless Ant is still running.
    void runAntTarget(const std::string& target);
    void stopAnt();

    // What the Build and Run commands read: the panes' tools, the active project, the backup copy.
    void fillState(UiState& state);
    // Whether the build pane's process runs (or a build waits between two steps).
    bool building() const;
    // The Build menu lists Cancel Build only while a build runs; kept in step while it is closed, by
    // taking that one entry out or putting it back (the whole menu made anew took up to 78 ms).
    void updateBuildMenu(wxMenuBar& bar);
    // A menu opened or closed: the Build menu is never replaced while it is open.
    void menuShown(wxMenu& menu, bool shown);

private:
    AdmProject* activeProject() const;
    // Whether the project's backup folder holds a class file; looked at once a second at most.
    bool backupHasClasses(const AdmProject& project);
    void appendBuildLine(const std::string& text, bool failure);
    // Saves what a build reads (FileCommands::saveAll); when something was not saved, the Build
    // pane and the status bar say what, and false.
    bool savedForBuild();

    CMainFrame& frame_;
    ShellContext& context_;
    FileCommands& files_;
    CustomCommandConsent consent_;
    std::string backupChecked_;
    bool backupHadClasses_ = false;
    std::chrono::steady_clock::time_point backupCheckedAt_;
    bool buildMenuOpen_ = false;
    // Cancel Build while it is out of the menu, and the entry it follows there (or its position).
    std::unique_ptr<wxMenuItem> cancelEntry_;
    int cancelFollows_ = wxID_NONE;
    std::size_t cancelPosition_ = 0;
};

} // namespace talvor
