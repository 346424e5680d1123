#include "project/build/ProjectBuilder.h"

#include "classpath/ArchiveFailureLog.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/FolderCopyJob.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/ProcessHelpers.h"
#include "core/ResourceStrings.h"
#include "platform/UiPoster.h"
#include "project/build/BuildStamp.h"
#include "project/build/JavacCommand.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmRunProfile.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/servers/AdmServer.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

namespace talvor {

namespace fs = std::filesystem;

namespace {

std::string timeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

// Whether a path a build step would delete or write in lies inside the project folder, links resolved.
bool insideProject(const std::string& path, const AdmProject& project) {
    return isResolvedPathWithin(path, project.getProjectFolder());
}

// The build pane's line when neither the project nor the settings name a JDK.
std::string noJdkMessage(const AdmProject& project) {
    return "Error: No JDK profile is assigned to project " + project.getName() +
           " and there is no default one: nothing is compiled\n";
}

} // namespace

ProjectBuilder::ProjectBuilder(ToolRunner& runner, OutputSink& panes, UserPrompter& prompter, Hooks hooks)
    : runner_(runner), panes_(panes), prompter_(prompter), hooks_(std::move(hooks)) {}

ProjectBuilder::~ProjectBuilder() {
    self_.reset(); // reads that end later find no builder
}

std::vector<std::string> ProjectBuilder::collectJavaSources(const std::string& folder) {
    std::vector<std::string> sources;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        const fs::directory_entry& entry = *walk;
        std::error_code statError;
        if (entry.path().extension() == ".java" && entry.is_regular_file(statError))
            sources.push_back(entry.path().string());
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

std::optional<CommandSpec> ProjectBuilder::compileCommand(const AdmProject& project, const AdmCompiler& jdk,
                                                          std::vector<std::string>* collected) {
    if (project.getSourceRoots().empty())
        return std::nullopt;
    std::vector<std::string> sources;
    for (const auto& root : project.getSourceRoots()) {
        for (std::string& source : collectJavaSources(root->getPath()))
            sources.push_back(std::move(source));
    }
    CommandSpec command = JavacCommand::build(project, jdk, sources);
    if (command.argv.empty())
        return std::nullopt;
    if (collected != nullptr)
        *collected = std::move(sources);
    return command;
}

bool ProjectBuilder::classesAreCurrent(const AdmProject& project) {
    const std::string classes = project.getClassesDir();
    // The newest class file of the output, found once and only when needed.
    std::optional<fs::file_time_type> newestClass;
    const auto lastBuild = [&]() {
        if (!newestClass) {
            newestClass = fs::file_time_type::min();
            std::error_code error;
            fs::recursive_directory_iterator walk(classes, fs::directory_options::skip_permission_denied,
                                                  error);
            for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
                std::error_code timeError;
                if (walk->path().extension() == ".class" && walk->is_regular_file(timeError)) {
                    const auto written = walk->last_write_time(timeError);
                    if (!timeError && written > *newestClass)
                        newestClass = written;
                }
            }
        }
        return *newestClass;
    };
    for (const auto& root : project.getSourceRoots()) {
        const fs::path rootPath(root->getPath());
        for (const std::string& source : collectJavaSources(root->getPath())) {
            fs::path relative = fs::path(source).lexically_relative(rootPath);
            relative.replace_extension(".class");
            const fs::path compiled = fs::path(classes) / relative;
            std::error_code error;
            const auto sourceTime = fs::last_write_time(source, error);
            if (error)
                continue;
            const auto classTime = fs::last_write_time(compiled, error);
            if (!error && classTime >= sourceTime)
                continue;
            // Some sources yield no class of their name by design (package-info.java, a file of
            // comments, one whose classes are named otherwise): they are current when a build
            // wrote classes after they changed, as every build compiles every source.
            if (error && lastBuild() >= sourceTime)
                continue;
            return false;
        }
    }
    return true;
}

AdmCompiler* ProjectBuilder::jdkFor(AdmProject& project) const {
    // Without a profile of its own or a default one, the user may assign one now.
    while (project.getCompiler() == nullptr && hooks_.editJdkProfile) {
        const std::string question =
            "No compiler is assigned for project " + project.getName() + ". Do you want to assign now?";
        if (prompter_.ask(question, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes ||
            !hooks_.editJdkProfile(project))
            return nullptr;
    }
    return project.getCompiler();
}

bool ProjectBuilder::compile(AdmProject& project) {
    TLOG_INFO(logcat::ProjectMaintenance, "Compiling project " << project.getName() << "...");
    AdmCompiler* jdk = jdkFor(project);
    if (jdk == nullptr) {
        panes_.show(OutputPane::Build);
        panes_.append(OutputPane::Build, noJdkMessage(project), TextKind::Notice);
        return false;
    }
    if (!JavacCommand::compilerExists(*jdk)) {
        panes_.append(OutputPane::Build, "Error: No compiler is found in the specific location\n",
                      TextKind::Notice);
        return false;
    }
    panes_.show(OutputPane::Build);
    panes_.append(OutputPane::Build, ">Start compiling [" + project.getName() + "] ...\n", TextKind::Success);
    if (hooks_.saveAll)
        hooks_.saveAll();
    const std::string classes = project.getClassesDir();
    if (!classes.empty())
        createDirectoryTree(classes);
    // A source root whose folder is gone would leave javac nothing to say but "no source files":
    // each is named here, and with none left nothing is started.
    bool anyRoot = false;
    for (const auto& root : project.getSourceRoots()) {
        std::error_code error;
        if (fs::is_directory(root->getPath(), error)) {
            anyRoot = true;
            continue;
        }
        panes_.append(
            OutputPane::Build,
            formatResourceString(resources::IDS_SOURCE_FOLDER_MISSING, {root->getPath(), project.getName()}) +
                "\n",
            TextKind::Notice);
    }
    if (!project.getSourceRoots().empty() && !anyRoot)
        return false;
    // What was told of the class path (an archive missing, or with an entry it cannot read) was in
    // this pane before the build emptied it: it still holds for what javac reads.
    for (const std::string& entry : project.getResolvedClasspath()) {
        std::error_code error;
        std::string note = fs::exists(entry, error)
                               ? ArchiveFailureLog::toldNote(entry)
                               : formatResourceString(resources::IDS_CLASSPATH_ENTRY_MISSING, {entry});
        if (!note.empty())
            panes_.append(OutputPane::Build, note + "\n", TextKind::Notice);
    }
    std::vector<std::string> sources;
    std::optional<CommandSpec> command = compileCommand(project, *jdk, &sources);
    if (!command) {
        panes_.append(OutputPane::Build, "No source folder found for specific project \n\n", TextKind::Plain);
        return false;
    }
    const std::uint64_t inputs = BuildStamp::inputs(*command, sources, classes);
    // Nothing javac reads or wrote changed since the last successful build: it would make the same
    // classes and say the same again, so that is shown instead of running it.
    if (const auto last = lastBuilds_.find(&project); last != lastBuilds_.end() &&
                                                      last->second.inputs == inputs && last->second.output &&
                                                      BuildStamp::outputs(classes) == last->second.outputs) {
        ToolEnd end;
        end.pane = OutputPane::Build;
        end.exitCode = 0;
        end.wroteToStderr = last->second.wroteToStderr;
        end.output = last->second.output;
        if (runner_.endWithoutTool(OutputPane::Build, end)) {
            panes_.append(OutputPane::Build,
                          end.output->empty()
                              ? ">Nothing changed since the last build: its classes are current.\n"
                              : ">Nothing changed since the last build: its classes are "
                                "current. javac said then:\n",
                          TextKind::Success);
            for (const ToolOutputPiece& piece : *end.output)
                panes_.appendToolOutput(OutputPane::Build, piece.text, piece.kind);
            building_ = &project;
            buildingInputs_ = inputs;
            buildingUnchanged_ = true;
            TLOG_INFO(logcat::ProjectMaintenance,
                      "Project " << project.getName() << " unchanged since its last build");
            return true;
        }
    }
    panes_.append(OutputPane::Build, ">Command: " + command->display + "\n", TextKind::Success);
    if (!runner_.start(OutputPane::Build, *command))
        return false;
    building_ = &project;
    buildingInputs_ = inputs;
    buildingUnchanged_ = false;
    TLOG_INFO(logcat::ProjectMaintenance, "Command sent for compiling project " << project.getName());
    return true;
}

bool ProjectBuilder::clean(AdmProject& project) {
    TLOG_INFO(logcat::ProjectMaintenance, "Cleaning project " << project.getName() << "...");
    panes_.clear(OutputPane::Build);
    panes_.append(OutputPane::Build, ">Start cleaning project " + project.getName() + " ...\n",
                  TextKind::Success);
    const std::string classes = project.getClassesDir();
    if (!classes.empty()) {
        if (insideProject(classes, project))
            deleteFilesWithExtension(classes, ".class");
        else
            panes_.append(OutputPane::Build,
                          "The classes folder " + classes +
                              " lies outside the project folder; nothing in it is deleted.\n",
                          TextKind::Notice);
    }
    if (project.isWebProject() && !project.getOutputPath().empty()) {
        const std::string war = project.getOutputPath() + "/" + project.getName() + ".war";
        std::error_code error;
        const bool present = fs::exists(fs::symlink_status(war, error));
        if (present && insideProject(war, project))
            fs::remove(war, error);
        else if (present)
            panes_.append(OutputPane::Build,
                          "The archive " + war + " lies outside the project folder; it is kept.\n",
                          TextKind::Notice);
    }
    TLOG_INFO(logcat::ProjectMaintenance, "Cleaning project " << project.getName() << " completed");
    if (!classes.empty())
        rescanOutput(project, {});
    return true;
}

bool ProjectBuilder::preRunCheck(AdmProject& project, AdmRunProfile& profile, bool debug,
                                 bool skipClassCheck) {
    TLOG_INFO(logcat::ProjectMaintenance, "Pre-run checking project " << project.getName() << "...");
    if (hooks_.activate)
        hooks_.activate(project);
    if (hooks_.saveAll)
        hooks_.saveAll();
    AdmCompiler* jdk = jdkFor(project);
    if (jdk == nullptr || !fileExists(jdk->getJarPath())) {
        panes_.append(OutputPane::Build,
                      jdk == nullptr ? noJdkMessage(project)
                                     : "Error: No compiler is found in the specific location\n",
                      TextKind::Notice);
        return false;
    }
    // A source that compiles to no class of its name stays "outdated" after any rebuild: the run a
    // rebuild was started for goes ahead rather than rebuilding again and again.
    const bool justRebuilt = rebuiltForRun_ == &project && building_ == nullptr;
    rebuiltForRun_ = nullptr;
    if (skipClassCheck || justRebuilt || classesAreCurrent(project))
        return true;
    if (promptForBuild_) {
        const PromptAnswer answer = prompter_.ask("Updated class files not found. Rebuild?",
                                                  PromptButtons::YesNo, PromptIcon::Question);
        if (answer != PromptAnswer::Yes) {
            execute(project, profile, debug, true);
            return false;
        }
    }
    clean(project);
    if (hooks_.queueRebuildAndRun) {
        rebuiltForRun_ = &project;
        hooks_.queueRebuildAndRun(project, profile, debug);
        return false;
    }
    if (compile(project) && hooks_.queueRunAfterBuild) {
        rebuiltForRun_ = &project;
        hooks_.queueRunAfterBuild(profile, debug);
    }
    return false;
}

bool ProjectBuilder::execute(AdmProject& project, AdmRunProfile& profile, bool debug, bool skipClassCheck) {
    if (auto* web = dynamic_cast<AdmJspProject*>(&project))
        return web->execute(*this, profile, debug, skipClassCheck);
    if (!preRunCheck(project, profile, debug, skipClassCheck))
        return false;
    // A run that skips the class check starts from the backup copy: let the copy of the last build end.
    if (skipClassCheck)
        waitForBackup(60000);
    RunCommand run = profile.getCommandLine(debug, skipClassCheck);
    if (!run.command) {
        if (!run.error.empty())
            panes_.append(OutputPane::Run, run.error + "\n", TextKind::Notice);
        return false;
    }
    if (hooks_.showRunLayout)
        hooks_.showRunLayout();
    panes_.show(OutputPane::Run);
    panes_.append(OutputPane::Run, ">Start Running " + project.getName() + "\n", TextKind::Success);
    panes_.append(OutputPane::Run, ">Command: " + run.command->display + "\n", TextKind::Success);
    const bool started = runner_.start(OutputPane::Run, *run.command);
    TLOG_INFO(logcat::ProjectMaintenance, "Command sent for executing project " << project.getName());
    return started;
}

bool ProjectBuilder::startArchive(const CommandSpec& jar, const std::string& partial,
                                  const std::string& archive) {
    panes_.append(OutputPane::Build, ">Command: " + jar.display + "\n", TextKind::Success);
    if (!runner_.start(OutputPane::Build, jar))
        return false;
    archive_ = PendingArchive{partial, archive};
    return true;
}

void ProjectBuilder::forgetProject(const AdmProject& project) {
    lastBuilds_.erase(&project);
    if (rebuiltForRun_ == &project)
        rebuiltForRun_ = nullptr;
    if (building_ != &project)
        return;
    building_ = nullptr;
    TLOG_INFO(logcat::ProjectMaintenance, "Build of closing project " << project.getName() << " stopped");
    runner_.stop(OutputPane::Build);
}

bool ProjectBuilder::buildEnded(const ToolEnd& end, std::function<void()> then) {
    if (archive_) {
        const PendingArchive archive = *archive_;
        archive_.reset();
        const bool succeeded = archiveEnded(end, archive.partial, archive.archive);
        if (then)
            then();
        return succeeded;
    }
    AdmProject* project = building_;
    building_ = nullptr;
    const bool unchanged = buildingUnchanged_;
    buildingUnchanged_ = false;
    if (!end.succeeded())
        rebuiltForRun_ = nullptr; // the queued run is cancelled; a later one checks again
    if (project != nullptr) {
        // Only a build that ended as javac's success, with all it said kept, stands for the next.
        if (end.succeeded() && !end.stopped && end.output && !project->getClassesDir().empty())
            lastBuilds_[project] = {buildingInputs_, BuildStamp::outputs(project->getClassesDir()),
                                    end.output, end.wroteToStderr};
        else
            lastBuilds_.erase(project);
    }
    const std::string time = " [" + timeOfDay() + "]\n";
    if (end.stopped) {
        // Cancel Build: the line that says so is the caller's; the compiler's exit code there is
        // the stop's own, no failure of the build.
    } else if (!end.succeeded()) {
        panes_.append(OutputPane::Build, ">Build Process Failed: " + end.failureReason("the compiler") + time,
                      TextKind::Success);
    } else {
        // The backup stands for a clean build: one with a warning on standard error makes none.
        if (project != nullptr && !project->getClassesDir().empty() && !end.wroteToStderr) {
            const std::string backup = project->getProjectFolder() + "/backupBuild";
            if (!insideProject(backup, *project)) {
                panes_.append(OutputPane::Build,
                              "The backup folder " + backup +
                                  " leads outside the project folder; no backup copy is made.\n",
                              TextKind::Notice);
            } else {
                if (backup_)
                    backup_->wait(60000);
                backup_ = std::make_unique<FolderCopyJob>();
                // A mirror, on the copy's own thread: a class the build wrote again with the same
                // bytes is neither deleted nor written (each delete may wait for the disk), classes
                // the build no longer makes go.
                backup_->startMirror(project->getClassesDir(), backup, ".class");
            }
        }
        panes_.append(OutputPane::Build,
                      end.wroteToStderr ? ">Build Process Completed with Warning" + time
                                        : ">Build Process Completed" + time,
                      TextKind::Success);
    }
    // The classes the index read from the output folder are read again now that the compiler is done.
    if (project != nullptr && !project->getClassesDir().empty() && !unchanged)
        rescanOutput(*project, std::move(then));
    else if (then)
        then();
    return end.succeeded();
}

void ProjectBuilder::rescanOutput(AdmProject& project, std::function<void()> then) {
    PackageManager& index = project.getPackageManager();
    platform::UiPoster* ui = project.services().ui;
    if (ui == nullptr) {
        index.rescan(PackageManager::kOutputList);
        if (then)
            then();
        return;
    }
    const std::uint64_t ticket = ++lastTicket_;
    if (then)
        rescans_.push_back({ticket, std::move(then)});
    // Runs on the index's thread, or at the latest when the project's index goes: the poster
    // outlives the projects, the builder may not.
    index.rescanInBackground(PackageManager::kOutputList,
                             [ui, builder = std::weak_ptr<ProjectBuilder*>(self_), ticket] {
                                 ui->post([builder, ticket] {
                                     if (const std::shared_ptr<ProjectBuilder*> alive = builder.lock())
                                         (*alive)->rescanEnded(ticket);
                                 });
                             });
}

void ProjectBuilder::rescanEnded(std::uint64_t ticket) {
    const auto waiting =
        std::find_if(rescans_.begin(), rescans_.end(),
                     [ticket](const PendingRescan& pending) { return pending.ticket == ticket; });
    if (waiting == rescans_.end())
        return;
    const std::function<void()> then = std::move(waiting->then);
    rescans_.erase(waiting);
    then();
}

bool ProjectBuilder::archiveEnded(const ToolEnd& end, const std::string& partial,
                                  const std::string& archive) {
    const std::string time = " [" + timeOfDay() + "]\n";
    std::error_code error;
    if (!end.succeeded()) {
        fs::remove(partial, error);
        if (!end.stopped)
            panes_.append(OutputPane::Build, ">Build Process Failed: " + end.failureReason("jar") + time,
                          TextKind::Success);
        return false;
    }
    fs::rename(partial, archive, error);
    if (error) {
        panes_.append(OutputPane::Build,
                      ">Error: cannot put the archive in place as " + archive + ": " + error.message() + time,
                      TextKind::Notice);
        fs::remove(partial, error);
        return false;
    }
    panes_.append(OutputPane::Build,
                  end.wroteToStderr ? ">Build Process Completed with Warning" + time
                                    : ">Build Process Completed" + time,
                  TextKind::Success);
    return true;
}

bool ProjectBuilder::waitForBackup(std::uint32_t timeoutMs) {
    return !backup_ || backup_->wait(timeoutMs);
}

} // namespace talvor
