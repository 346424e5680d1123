#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

// The main frame's workspace: opening a workspace or project file in place of the open one, closing
// it with its prompts (or, as the session ends, without), the projects that join it, and the close of
// every document when the program ends.
namespace talvor {

class AdmProject;
class AdmWorkspace;
class FrameLayouts;
struct ShellContext;

class FrameWorkspace {
public:
    // What the frame does around an opening or a close.
    struct Hooks {
        // The panes and the frame's title show the workspace (null: none).
        std::function<void(AdmWorkspace*)> show;
        // A part of an opening ended ("workspace open", "editor creation").
        std::function<void(const char*)> phaseEnded;
        // A workspace with a file of its own opened its documents: the bookmark pane reads its rows.
        std::function<void()> documentsOpened;
        // The workspace went: what the frame kept of it (the navigation history, search results)
        // goes too.
        std::function<void()> closed;
    };

    FrameWorkspace(wxWindow& parent, ShellContext& context, FrameLayouts& layouts, Hooks hooks);

    AdmWorkspace* workspace() const;
    // A workspace or project file that can be read as XML; otherwise the user hears why, false.
    bool readable(const std::string& path);
    // Opens a ".cws" (a ".cwi" opens its ".cws") or a ".cpj" in a new untitled workspace, after
    // closing the open one. False when the open one stays or the file does not open.
    bool open(const std::string& path);
    // Whether the open workspace may give way to another: "Close current workspace?" when it has
    // changes or a file of its own. True without a workspace.
    bool agreesToClose();
    // Closes the workspace; with ask false nothing is asked: it closes as it is (the session ends).
    // False when the user cancelled.
    bool close(bool ask);
    // The workspace's programs that still run (Run, Ant) are stopped, "Closing Project..." shown
    // until they ended.
    void stopProjectPrograms();
    // The chosen project files join the open workspace; answers how many joined.
    int addExistingProjects(const std::vector<std::string>& paths);
    // The same after the open dialog for project files.
    void addExistingProjects();
    // A project made here joins the open workspace; false (the project deleted) when it cannot.
    bool addProject(std::unique_ptr<AdmProject>& project);
    // Every document closes, the modified ones after one dialog (false: the user cancelled); `quiet`
    // closes them without a question, their changes kept apart already.
    bool closeAllDocuments(bool quiet);
    // The workspace and its projects are written as they are; the documents' own files are not.
    void saveQuietly();

private:
    // The project of a project file; null when it did not open, which the user was told.
    std::unique_ptr<AdmProject> openProject(const std::string& path);

    wxWindow& parent_;
    ShellContext& context_;
    FrameLayouts& layouts_;
    Hooks hooks_;
};

} // namespace talvor
