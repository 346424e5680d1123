/*
 * Holds what run profiles share: copying their fields and turning a typed custom command into
 * arguments ready to launch. customCommandSpec splits the text, fills in the project's folder and,
 * for debugging, hands the result to addDebugAgent.
 */
#include "project/model/AdmRunProfile.h"

#include "core/ProcessHelpers.h"
#include "project/model/AdmProject.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"

namespace talvor {

std::unique_ptr<AdmRunProfile> AdmRunProfile::clone() const {
    auto copy = std::make_unique<AdmRunProfile>(project_);
    copyFieldsTo(*copy);
    return copy;
}

void AdmRunProfile::copyFieldsTo(AdmRunProfile& copy) const {
    copy.classpath_ = classpath_;
    copy.customCommand_ = customCommand_;
    copy.customEdit_ = customEdit_;
    // Set rather than copied, so a clone of the built-in profile counts as one of the user's own.
    copy.builtIn_ = false;
}

RunCommand AdmRunProfile::getCommandLine(bool debug, bool skipClassCheck) const {
    (void)debug;
    (void)skipClassCheck;
    return {};
}

std::optional<CommandSpec> AdmRunProfile::customCommandSpec(bool debug) const {
    if (!customEdit_ || trimmed(customCommand_).empty())
        return std::nullopt;
    CommandSpec spec;
    spec.argv = splitCommandLine(customCommand_, kMaxCommandArguments);
    if (spec.argv.empty())
        return std::nullopt;
    spec.display = spec.quotedForDisplay();
    // The working folder and the debugger port both come from the project, so a profile without
    // one gets neither.
    if (project_ != nullptr) {
        spec.workingFolder = project_->getProjectFolder();
        if (debug)
            addDebugAgent(spec, project_->services().debuggerPort);
    }
    return spec;
}

void AdmRunProfile::addDebugAgent(CommandSpec& command, int port) {
    if (command.argv.empty())
        return;
    // This refers into argv, so it must not be used after the insert below, which can move the
    // strings.
    const std::string& program = command.argv.front();
    const std::size_t slash = program.rfind('/');
    if (program.substr(slash == std::string::npos ? 0 : slash + 1) != "java")
        return;
    // The launcher takes options only before the class name, hence index 1; suspend=y holds the
    // program until a debugger attaches.
    command.argv.insert(command.argv.begin() + 1,
                        "-agentlib:jdwp=transport=dt_socket,server=y,suspend=y,address=127.0.0.1:" +
                            std::to_string(port));
    command.display = command.quotedForDisplay();
}

} // namespace talvor
