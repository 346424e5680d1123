/*
 * Builds the command that starts a main class. A custom command wins, even without a project;
 * otherwise the project assembles the launcher line and the debug agent is added last.
 */
#include "project/model/AdmAppRunProfile.h"

#include "core/ResourceStrings.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectServices.h"
#include "resources/StringTable.h"

namespace talvor {

std::unique_ptr<AdmRunProfile> AdmAppRunProfile::clone() const {
    // The base copies its own fields through copyFieldsTo; a new field of this class needs its own
    // line here.
    auto copy = std::make_unique<AdmAppRunProfile>(getProject());
    copyFieldsTo(*copy);
    copy->mainClass_ = mainClass_;
    copy->arguments_ = arguments_;
    copy->javaExe_ = javaExe_;
    return copy;
}

RunCommand AdmAppRunProfile::getCommandLine(bool debug, bool skipClassCheck) const {
    AdmProject* project = getProject();
    if (std::optional<CommandSpec> custom = customCommandSpec(debug))
        return {std::move(custom), {}};
    if (project == nullptr)
        return {};
    // Works on a local copy, so a main class found by the service is not stored and is looked up
    // again next time.
    std::string mainClass = mainClass_;
    if (mainClass.empty() && project->services().findMainClass)
        mainClass = project->services().findMainClass(*project).value_or("");
    if (mainClass.empty())
        return RunCommand::failed(formatResourceString(resources::IDS_NO_MAIN_CLASS, {project->getName()}));
    RunCommand result =
        project->buildJavaCommand(javaExe_, getClasspath(), mainClass, arguments_, skipClassCheck);
    if (debug && result.command)
        addDebugAgent(*result.command, project->services().debuggerPort);
    return result;
}

} // namespace talvor
