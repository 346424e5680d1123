#pragma once

#include "panes/ProjectCommandRules.h"
#include "project/build/AntBuild.h"
#include "project/model/AdmFolder.h"
#include "ui/UiState.h"

#include <wx/event.h>
#include <wx/menu.h>

#include <functional>
#include <memory>

// The project tree's context menus and their commands: the menu of the right-clicked kind of item,
// brought up to date by wxEVT_UPDATE_UI from ProjectCommandRules, and a handler for each command.
// A command whose hook the host leaves empty shows disabled. Folder copies that fail in the
// background are written to the build output, one line each. UI thread only.
namespace talvor {

class AdmWorkspace;
class CGlobalSetting;
class OutputSink;
class PanProjectManager;
class ToolRunner;
struct ProjectServices;

class ProjectTreeCommands {
public:
    // What the commands act on beyond the tree; the references outlive this object.
    struct Host {
        ProjectServices& services;
        OutputSink& output;
        ToolRunner& runner;
        AntBuild& ant;
        CGlobalSetting& settings;
        std::function<const UiState&()> uiState;
        std::function<AdmWorkspace*()> workspace;
        // Each may be empty: its command shows disabled.
        std::function<void()> addExistingProjects;
        std::function<void()> addNewProject; // the new-project wizard, adding to the workspace
        std::function<void()> closeWorkspace;
        std::function<void()> reopenWorkspace; // Refresh: read the workspace's file again
        std::function<void()> showOutline;     // after a file opened for its outline
        std::function<void(AdmProject*)> showProjectInPackages;
        // Switch to Package View, after the project was made active: the package pane selects the
        // folder's package, or the project's item without a folder, and takes the focus.
        std::function<void(AdmProject&, const AdmFolder*)> locateInPackages;
        std::function<void(bool isInterface)> newType; // New Class or Interface in the selected folder
        std::function<void(AdmProject&)> newPackage;
        std::function<void()> properties; // of the selected project
        // View as static page: the page in a browser document; empty: the user's browser.
        std::function<void(const std::string& path)> openPage;
    };

    ProjectTreeCommands(PanProjectManager& pane, Host host);
    ~ProjectTreeCommands();
    ProjectTreeCommands(const ProjectTreeCommands&) = delete;
    ProjectTreeCommands& operator=(const ProjectTreeCommands&) = delete;

    // The menu for the tree's selection; nullptr for none (nothing or a mixed selection).
    std::unique_ptr<wxMenu> createMenu() const;
    // Shows the menu at the point (pane coordinates) and runs the chosen command.
    void showMenu(const wxPoint& point);
    // The command's state now, as the menu's update shows it.
    CommandState state(unsigned command) const;
    // Runs the command on the tree's selection; false when it has no handler yet.
    bool run(unsigned command);
    // Import Folder's choice of a folder from the start folder; empty when cancelled. By default
    // the folder dialog; tests and benchmarks answer it.
    using FolderChooser = std::function<std::string(const std::string& start)>;
    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

private:
    void onUpdate(wxUpdateUIEvent& event);
    // withClipboard: whether the clipboard is asked for files (only Paste needs it).
    ProjectCommandContext context(bool withClipboard) const;
    bool handles(unsigned command) const;

    void newItem(bool file);
    void importFolder();
    void importFiles();
    void deleteSelection();
    void excludeSelection();
    void excludeClasspath();
    void compileSelection();
    void generateHtmlFile();
    void runDefaultTarget();
    void viewDynamicPage();
    // True when the project is the active one afterwards.
    bool setAsActive(AdmProject& project);
    void locateInPackageView();
    void buildLines(const std::vector<std::string>& failures);

    PanProjectManager& pane_;
    Host host_;
    FolderChooser chooseFolder_;
};

} // namespace talvor
