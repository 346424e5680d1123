#pragma once

#include "project/build/CommandSpec.h"
#include "project/build/ToolRunner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Builds, cleans and runs projects with the JDK's tools in the output panes: the javac command of a
// whole project, the deletion of its compiled classes, the check before a run that its classes are
// current, the run of an application profile, and the build's part of a tool's end. After a build or
// a clean the project's package index reads its output folder again; with a UI poster in the
// project's services that read runs on the index's own thread, so the window does not wait for it.
// UI thread only.
namespace talvor {

class AdmCompiler;
class AdmProject;
class AdmRunProfile;
class FolderCopyJob;
class UserPrompter;

class ProjectBuilder {
public:
    struct Hooks {
        // Saves every modified document; nothing when there is no editor.
        std::function<void()> saveAll;
        // Makes the project the workspace's active one.
        std::function<void(AdmProject&)> activate;
        // Switches the frame to its run layout.
        std::function<void()> showRunLayout;
        // Queues the profile's run to follow the build just started (task kind 3 when debugging).
        std::function<void(AdmRunProfile&, bool debug)> queueRunAfterBuild;
        // With a task queue: queues the project's compile and then the profile's run, in place of
        // compiling at once (the queue then knows the compile is the step in flight).
        std::function<void(AdmProject&, AdmRunProfile&, bool debug)> queueRebuildAndRun;
        // Opens the project's properties on their JDK page; true when the user closed them with OK.
        std::function<bool(AdmProject&)> editJdkProfile;
    };

    ProjectBuilder(ToolRunner& runner, OutputSink& panes, UserPrompter& prompter, Hooks hooks = {});
    ~ProjectBuilder();
    ProjectBuilder(const ProjectBuilder&) = delete;
    ProjectBuilder& operator=(const ProjectBuilder&) = delete;

    // The shell's properties dialog, once it exists (the builder is made before the frame).
    void setEditJdkProfile(std::function<bool(AdmProject&)> edit) { hooks_.editJdkProfile = std::move(edit); }
    // The frame's part of a run (saving, the active project, the run layout, the queue), set while
    // the frame lives; the builder is made before it.
    void setRunHooks(Hooks hooks) {
        hooks.editJdkProfile = std::move(hooks_.editJdkProfile);
        hooks_ = std::move(hooks);
    }

    // "promptForBuild" of the settings: ask before rebuilding a project whose classes are outdated.
    void setPromptForBuild(bool prompt) { promptForBuild_ = prompt; }

    // The javac command for every ".java" file below the project's source roots; nothing without a
    // source root. `sources` receives the files it compiles.
    static std::optional<CommandSpec> compileCommand(const AdmProject& project, const AdmCompiler& jdk,
                                                     std::vector<std::string>* sources = nullptr);
    // Every ".java" file below the folder, sorted; links to folders are not followed.
    static std::vector<std::string> collectJavaSources(const std::string& folder);
    // Whether every ".java" file of the source roots has a ".class" file below the classes folder that
    // is not older than it; a file without a class of its name (package-info.java and the like) is
    // current when some class was written after it.
    static bool classesAreCurrent(const AdmProject& project);

    // Starts the project's javac in the build pane; true when it was started. When nothing javac reads
    // or wrote has changed since the project's last successful build, javac is not run again: the pane
    // shows what it said then, and the build ends as that one did.
    bool compile(AdmProject& project);
    // Deletes the project's compiled classes (and a web project's WAR) inside the project folder.
    bool clean(AdmProject& project);
    // True when the run may start now; false when it cannot, or was handed to a rebuild or restarted.
    bool preRunCheck(AdmProject& project, AdmRunProfile& profile, bool debug, bool skipClassCheck);
    // Runs the profile in the run pane after the check; true when the command was handed to the runner.
    bool execute(AdmProject& project, AdmRunProfile& profile, bool debug, bool skipClassCheck);

    // Starts jar packing a web archive in the build pane: jar writes `partial`, which replaces
    // `archive` when jar exits with 0 and is removed otherwise (at the build pane's end). True when
    // jar was started.
    bool startArchive(const CommandSpec& jar, const std::string& partial, const std::string& archive);

    ToolRunner& runner() { return runner_; }
    OutputSink& panes() { return panes_; }
    UserPrompter& prompter() { return prompter_; }

    // The build pane's tool ended: the lines of the end, the backup copy of a compile that succeeded,
    // and the project's classes read again. `then` (the task queue's next step) runs once that read
    // has ended, so the step never meets the index half read: on a later turn of the UI thread when
    // the read runs in the background, else before this returns. True when the compile succeeded.
    bool buildEnded(const ToolEnd& end, std::function<void()> then = {});
    // A step that ended waits for its project's index to read the new classes (the build pane is
    // idle, yet the build goes on).
    bool waitsForIndex() const { return !rescans_.empty(); }
    // The project is going (its workspace closes): a compile of it in the build pane is stopped, and
    // neither that compile's end nor a queued run's check reaches the project any more.
    void forgetProject(const AdmProject& project);
    // Waits for the backup copy to end (tools and tests that end right after a build).
    bool waitForBackup(std::uint32_t timeoutMs);

private:
    AdmCompiler* jdkFor(AdmProject& project) const;
    // The project's index reads its output folder again; `then` runs when it is done.
    void rescanOutput(AdmProject& project, std::function<void()> then);
    // The background read of that ticket has ended (UI thread).
    void rescanEnded(std::uint64_t ticket);
    bool archiveEnded(const ToolEnd& end, const std::string& partial, const std::string& archive);

    ToolRunner& runner_;
    OutputSink& panes_;
    UserPrompter& prompter_;
    Hooks hooks_;
    bool promptForBuild_ = true;
    AdmProject* building_ = nullptr;      // the project whose compile runs in the build pane
    AdmProject* rebuiltForRun_ = nullptr; // rebuilt for a queued run: its next check passes
    // The last successful build of each project: its inputs and outputs (BuildStamp), what javac said.
    struct LastBuild {
        std::uint64_t inputs = 0;
        std::uint64_t outputs = 0;
        std::shared_ptr<const std::vector<ToolOutputPiece>> output;
        bool wroteToStderr = false;
    };
    std::map<const AdmProject*, LastBuild> lastBuilds_;
    std::uint64_t buildingInputs_ = 0; // the inputs of the compile in the build pane
    bool buildingUnchanged_ = false;   // that compile found nothing changed and ran no javac
    std::unique_ptr<FolderCopyJob> backup_;
    // The web archive jar is writing in the build pane.
    struct PendingArchive {
        std::string partial;
        std::string archive;
    };
    std::optional<PendingArchive> archive_;
    // What waits for a background read of an output folder, by the read's ticket.
    struct PendingRescan {
        std::uint64_t ticket = 0;
        std::function<void()> then;
    };
    std::vector<PendingRescan> rescans_;
    std::uint64_t lastTicket_ = 0;
    // The reads' ends are posted to the UI thread; they reach this builder only while it lives.
    std::shared_ptr<ProjectBuilder*> self_ = std::make_shared<ProjectBuilder*>(this);
};

} // namespace talvor
