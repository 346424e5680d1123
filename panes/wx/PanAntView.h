#pragma once

#include "panes/AntTargetReader.h"
#include "panes/wx/PackageManagerTreeCtrl.h"
#include "project/workspace/DocumentHost.h"
#include "project/workspace/FileStamp.h"
#include "resources/CommandId.h"

#include <wx/imaglist.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxMenu;

// The Ant view: the targets of the active project's build file (the one Ant runs, in its output
// folder), or a placeholder. Run Target (also a double-click) runs the selected target in the Ant
// pane; Go To Definition opens the file at the target. The list is read again when the active
// project changes, and on focus when the file on disk is no longer the one read (its stamp).
namespace talvor {

class AdmProject;

class PanAntView : public wxPanel {
public:
    static constexpr int kTreeId = 324;
    static constexpr unsigned kRunTarget = resources::kCmdAntRunTarget;
    static constexpr unsigned kGoToDefinition = resources::kCmdAntGoToDefinition;
    static constexpr unsigned kRefresh = resources::kCmdAntRefresh;

    struct Hooks {
        // The open workspace's active project, nullptr for none.
        std::function<AdmProject*()> activeProject;
        // Brings the output panes up (also when they were closed) with the Ant pane in front.
        std::function<void()> showAntOutput;
        // Runs the target in the Ant pane unless Ant is still running.
        std::function<void(const std::string& target)> runTarget;
        std::function<bool()> antRunning;
    };

    PanAntView(wxWindow* parent, DocumentHost& documents, Hooks hooks);
    ~PanAntView() override;

    // Reads the active project's build file again (none: the placeholder).
    void refresh();
    // The focus check: reloads when the build file changed since it was read.
    void checkChanged();
    bool runCommand(unsigned command);
    bool commandEnabled(unsigned command) const;
    // The context menu of the selected item (nullptr without one); the caller owns it.
    wxMenu* createMenu() const;

    PackageManagerTreeCtrl& tree() const { return *tree_; }
    wxImageList& images() { return images_; }
    const std::string& buildFilePath() const { return path_; }
    // How often the file was read (the focus check's effect).
    int loads() const { return loads_; }

private:
    void empty();
    std::string pathForActiveProject() const;
    const AntTarget* selectedTarget() const;
    void runSelected();
    void openAtSelected();
    void onItemMenu(wxTreeEvent& event);

    DocumentHost& documents_;
    Hooks hooks_;
    PackageManagerTreeCtrl* tree_ = nullptr;
    wxImageList images_;
    std::string path_;
    std::optional<FileStamp> stamp_;
    // The records of the tree's target items (item data points into it).
    std::vector<AntTarget> targets_;
    int loads_ = 0;
};

} // namespace talvor
