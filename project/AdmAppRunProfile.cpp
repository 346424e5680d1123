/*
 * Builds the Java command of an application profile and carries its fields to and from XML. The
 * user's custom command is taken when there is one; else the project assembles a command from the
 * main class, arguments and launcher kept here and the class path. Reading and writing share their
 * attribute names, so a name changed on one side alone loses the value.
 */
#include "project/AdmAppRunProfile.h"

#include "core/ResourceStrings.h"
#include "project/AdmProject.h"
#include "project/ProjectServices.h"
#include "project/ProjectXml.h"
#include "resources/StringTable.h"

namespace talvor {

namespace {

// The launcher as files written on Windows name it stands for ours.
std::string launcherFromFile(const std::string& stored) {
    // Only these two exact spellings, quoted or bare, are replaced; a path such as
    // C:\jdk\bin\java.exe is kept as stored.
    if (stored == "\"[$JAVAHOME]\\bin\\java.exe\"" || stored == "[$JAVAHOME]\\bin\\java.exe")
        return AdmAppRunProfile::kDefaultLauncher;
    return stored;
}

} // namespace

std::unique_ptr<AdmRunProfile> AdmAppRunProfile::clone() const {
    auto copy = std::make_unique<AdmAppRunProfile>(getProject());
    copyFieldsTo(*copy);
    copy->mainClass_ = mainClass_;
    copy->arguments_ = arguments_;
    copy->javaExe_ = javaExe_;
    return copy;
}

RunCommand AdmAppRunProfile::getCommandLine(bool debug, bool skipClassCheck) const {
    AdmProject* project = getProject();
    // Asked first, so a custom command needs neither a project nor a main class.
    if (std::optional<CommandSpec> custom = customCommandSpec(debug))
        return {std::move(custom), {}};
    if (project == nullptr)
        return {};
    std::string mainClass = mainClass_;
    // A class found by the service serves this one command: mainClass_ stays empty, so the next
    // call searches again.
    if (mainClass.empty() && project->services().findMainClass)
        mainClass = project->services().findMainClass(*project).value_or("");
    if (mainClass.empty())
        return RunCommand::failed(formatResourceString(resources::IDS_NO_MAIN_CLASS, {project->getName()}));
    RunCommand result =
        project->buildJavaCommand(javaExe_, getClasspath(), mainClass, arguments_, skipClassCheck);
    // The agent needs a command to go into; a build that gave none is returned as it is.
    if (debug && result.command)
        addDebugAgent(*result.command, project->services().debuggerPort);
    return result;
}

void AdmAppRunProfile::writeAttributes(TiXmlElement& element, const std::string& folder) const {
    AdmRunProfile::writeAttributes(element, folder);
    element.SetAttribute("mainclass", mainClass_);
    element.SetAttribute("mainclassparameter", arguments_);
    element.SetAttribute("javaexe", javaExe_);
    element.SetAttribute("classpath", getClasspath());
    element.SetAttribute("isCustomEdit", xmlFlagText(isCustomEdit()));
    element.SetAttribute("customcommand", getCustomCommand());
}

void AdmAppRunProfile::readAttributes(const TiXmlElement& element, const std::string& folder) {
    AdmRunProfile::readAttributes(element, folder);
    if (auto value = xmlAttribute(element, "mainclass"))
        mainClass_ = *value;
    if (auto value = xmlAttribute(element, "mainclassparameter"))
        arguments_ = *value;
    if (auto value = xmlAttribute(element, "javaexe"))
        javaExe_ = launcherFromFile(*value);
    if (auto value = xmlAttribute(element, "classpath"))
        setClasspath(*value);
    // Presence is tested apart from the value, so a missing flag keeps the present setting, as the
    // other attributes do.
    if (xmlAttribute(element, "isCustomEdit"))
        setCustomEdit(xmlFlag(element, "isCustomEdit"));
    if (auto value = xmlAttribute(element, "customcommand"))
        setCustomCommand(*value);
}

} // namespace talvor
