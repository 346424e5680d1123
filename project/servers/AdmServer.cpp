/*
 * Gives servers their common parts: copying and comparing settings, saving them as XML, turning a
 * command line into a runnable command, and starting that command in the Server pane. A start
 * first gets its command from startCommandFor, which checks that the program exists, and hands it
 * to startInServerPane, which waits for the pane's previous tool to end. Failures are reported in
 * the same pane.
 */
#include "project/servers/AdmServer.h"

#include "core/FileUtils.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ProcessHelpers.h"
#include "core/ResourceStrings.h"
#include "platform/Process.h"
#include "project/build/ToolRunner.h"
#include "project/files/ProfileXml.h"
#include "project/model/ModelPaths.h"
#include "project/workspace/WorkspaceTaskQueue.h"
#include "resources/StringTable.h"

#include <filesystem>

namespace talvor {

AdmServer::~AdmServer() = default;

// The counter is shared by all servers, so the one with the highest number was started last.
void AdmServer::setStarted() {
    // UI thread only, as every start.
    static std::uint64_t starts = 0;
    started_ = ++starts;
}

std::unique_ptr<AdmServer> AdmServer::clone() const {
    auto copy = std::make_unique<AdmServer>();
    copyCommonFields(*copy);
    return copy;
}

void AdmServer::copyCommonFields(AdmServer& copy) const {
    copy.setHomePath(getHomePath());
    copy.port_ = port_;
    copy.cmdStartup_ = cmdStartup_;
    copy.cmdShutdown_ = cmdShutdown_;
}

// The start number is left out, so having been started does not make a server differ.
bool AdmServer::equals(const AdmServer& other) const {
    return name_ == other.name_ && getHomePath() == other.getHomePath() && cmdStartup_ == other.cmdStartup_ &&
           cmdShutdown_ == other.cmdShutdown_ && port_ == other.port_;
}

// This version runs nothing and reports that no start took place.
bool AdmServer::start(const std::string& folder, const std::string& projectName, ServerRunContext& run) {
    (void)run;
    (void)folder;
    (void)projectName;
    return false;
}

void AdmServer::queueServerReady(ServerRunContext& run) const {
    // Without a task queue there is nobody to tell, and the call does nothing.
    if (run.tasks != nullptr)
        run.tasks->append(WorkspaceTask{WorkspaceTask::kServerReady, run.project, nullptr, nullptr, nullptr});
}

bool AdmServer::acceptsProjectName(ServerRunContext& run, const std::string& projectName) {
    // The name becomes a file in the server's folders and part of the page's address.
    if (isValidProjectName(projectName))
        return true;
    run.output.show(OutputPane::Server);
    run.output.append(OutputPane::Server,
                      ">" + loadResourceString(resources::IDS_INVALID_PROJECT_NAME) + "\n", TextKind::Notice);
    return false;
}

// An empty result means the missing line is already on its way to the pane, so the caller has only
// to stop.
std::optional<CommandSpec> AdmServer::startCommandFor(ServerRunContext& run, const std::string& missingLine,
                                                      TextKind missingKind) const {
    CommandSpec command = getStartupCommandExpanded();
    if (!run.javaHome.empty())
        command.envOverlay["JAVA_HOME"] = run.javaHome;
    // The program alone must exist: a command may carry arguments.
    std::error_code error;
    // The empty check protects front(). With the error code, a path that cannot be examined counts
    // as missing instead of throwing. The program is taken as a path and not looked up in PATH.
    if (!command.argv.empty() && std::filesystem::is_regular_file(command.argv.front(), error))
        return command;
    startInServerPane(run, std::nullopt, missingLine, missingKind);
    return std::nullopt;
}

void AdmServer::startInServerPane(ServerRunContext& run, std::optional<CommandSpec> command,
                                  const std::string& errorLine, TextKind errorKind) {
    // Bound to the objects themselves, so that the waiting call below does not depend on `run`,
    // which may be gone by then.
    OutputSink& panes = run.output;
    ToolRunner& runner = run.tools;
    // Logged here because the command is moved into the waiting call further down.
    if (command)
        TLOG_INFO(logcat::ProjectManager, "Starting server: " << command->display);
    panes.show(OutputPane::Server);
    runner.stop(OutputPane::Server);
    // The panes and the runner outlive the runner's waiting calls; the profile may not.
    runner.whenIdle(OutputPane::Server,
                    [&panes, &runner, command = std::move(command), errorLine, errorKind] {
                        // Cleared only once the old tool is idle, so that its last lines are wiped
                        // too and do not mix with the new server's.
                        panes.clear(OutputPane::Server);
                        panes.append(OutputPane::Server, ">Starting up server...\n", TextKind::Success);
                        if (command)
                            runner.start(OutputPane::Server, *command);
                        else
                            panes.append(OutputPane::Server, errorLine, errorKind);
                    });
}

TiXmlElement AdmServer::toXml() const {
    TiXmlElement element("server");
    element.SetAttribute("type", getServerType());
    element.SetAttribute("name", name_);
    element.SetAttribute("homepath", getHomePath());
    element.SetAttribute("port", port_);
    // The commands are saved as they are stored, with placeholders unexpanded, so they follow a
    // later change of the home path.
    element.SetAttribute("cmdStartup", cmdStartup_);
    element.SetAttribute("cmdShutdown", cmdShutdown_);
    ProfileXml::writeClasspath(classpath(), element);
    return element;
}

CommandSpec AdmServer::expand(const std::string& command) const {
    CommandSpec spec;
    // Split first, replace afterwards: a home path with blanks then stays within one argument.
    // With the home "/opt/my server", "[$HOME]/run.sh start" gives "/opt/my server/run.sh" and
    // "start".
    for (const std::string& argument : splitCommandLine(command, kMaxCommandArguments))
        spec.argv.push_back(replacePlaceholders(argument));
    spec.workingFolder = getHomePath();
    // Made last, from the finished arguments.
    spec.display = spec.quotedForDisplay();
    return spec;
}

std::string AdmServer::replacePlaceholders(const std::string& argument) const {
    return replaceEvery(argument, "[$HOME]", getHomePath());
}

} // namespace talvor
