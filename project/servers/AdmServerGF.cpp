/*
 * Runs a GlassFish domain through its asadmin tool and deploys a project's web archive in two
 * phases. start() launches the domain, prepares the deploy command and queues a task that points
 * back at this profile; deploy() later uses that command up and queues the server-ready step.
 * Credentials join a command only as it is handed out or run, so the deploy command kept in
 * between carries none.
 */
#include "project/servers/AdmServerGF.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "project/build/ToolRunner.h"
#include "project/model/ModelPaths.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/WorkspaceTaskQueue.h"
#include "resources/StringTable.h"

namespace talvor {

AdmServerGF::AdmServerGF(const std::string& adminPassword) : adminPassword_(adminPassword) {
    setStartupCommand("[$HOME]/bin/asadmin start-domain [$DOMAIN]");
    setShutdownCommand("[$HOME]/bin/asadmin stop-domain [$DOMAIN]");
}

std::unique_ptr<AdmServer> AdmServerGF::clone() const {
    auto copy = std::make_unique<AdmServerGF>(adminPassword_);
    copyCommonFields(*copy);
    // An answer given for the session is not copied, so a clone with no stored password asks for
    // its own.
    copy->adminUser_ = adminUser_;
    return copy;
}

std::string AdmServerGF::replacePlaceholders(const std::string& argument) const {
    return replaceEvery(AdmServer::replacePlaceholders(argument), "[$DOMAIN]", domain_);
}

CommandSpec AdmServerGF::withCredentials(CommandSpec spec) const {
    spec.envOverlay["AS_ADMIN_USER"] = adminUser_;
    // A stored password wins over the session's answer; with neither, the variable is set to an
    // empty text.
    spec.envOverlay["AS_ADMIN_PASSWORD"] =
        adminPassword_.empty() && sessionPassword_ ? *sessionPassword_ : adminPassword_;
    return spec;
}

CommandSpec AdmServerGF::getStartupCommandExpanded() const {
    return withCredentials(expand(getStartupCommand()));
}

CommandSpec AdmServerGF::getShutdownCommandExpanded() const {
    return withCredentials(expand(getShutdownCommand()));
}

bool AdmServerGF::start(const std::string& folder, const std::string& projectName, ServerRunContext& run) {
    if (!acceptsProjectName(run, projectName))
        return false;
    std::optional<CommandSpec> command =
        startCommandFor(run, ">Error: server profile startup file not exist\n", TextKind::Notice);
    // The command is checked first, so nobody is asked for a password when the start program is
    // missing.
    if (!command || !obtainPassword(run))
        return false;
    startInServerPane(run, withCredentials(std::move(*command)), {}, TextKind::Plain);

    // Replaces a deploy still waiting from an earlier start. Folder "/work/dist" and project
    // "shop" give "/work/dist/shop.war".
    deployCommand_ = CommandSpec();
    deployCommand_.argv = {getHomePath() + "/bin/asadmin", "deploy", folder + "/" + projectName + ".war"};
    if (!run.javaHome.empty())
        deployCommand_.envOverlay["JAVA_HOME"] = run.javaHome;
    deployCommand_.workingFolder = getHomePath();
    deployCommand_.display = deployCommand_.quotedForDisplay();
    setStarted();
    queueDeploy(run);
    return true;
}

bool AdmServerGF::obtainPassword(ServerRunContext& run) {
    if (!adminPassword_.empty() || sessionPassword_)
        return true;
    if (run.prompter != nullptr)
        sessionPassword_ = run.prompter->askPassword(
            formatResourceString(resources::IDS_SERVER_PASSWORD_PROMPT, {getName()}));
    // Presence counts, not content: an empty answer is still an answer.
    if (sessionPassword_)
        return true;
    run.output.show(OutputPane::Server);
    run.output.append(OutputPane::Server,
                      ">" + formatResourceString(resources::IDS_SERVER_START_NO_PASSWORD, {getName()}) + "\n",
                      TextKind::Notice);
    return false;
}

void AdmServerGF::queueDeploy(ServerRunContext& run) {
    if (run.tasks != nullptr)
        run.tasks->append(
            WorkspaceTask{WorkspaceTask::kGlassFishDeploy, run.project, nullptr, nullptr, this});
}

void AdmServerGF::deploy(ServerRunContext& run) {
    if (deployCommand_.argv.empty())
        return;
    const CommandSpec command = withCredentials(deployCommand_);
    // Emptied before the run, so a second queued deploy step finds no arguments and returns.
    deployCommand_ = CommandSpec();
    TLOG_INFO(logcat::ProjectManager, "Deploying: " << command.display);
    run.output.show(OutputPane::Server);
    run.tools.start(OutputPane::Server, command);
    queueServerReady(run);
}

} // namespace talvor
