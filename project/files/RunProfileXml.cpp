/*
 * Maps a run profile to the attributes of one XML element and back, choosing the attribute set by
 * the profile's dynamic type. Both directions handle the name first and then branch on the kind;
 * applications and applets share a helper pair for program, class path and custom command, while
 * the web kind handles its own. The element is never asked for the kind, so the caller must pass
 * read a profile already created as the right one. An attribute that is present but empty
 * overwrites the field.
 */
#include "project/files/RunProfileXml.h"

#include "core/PathUtils.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/model/AdmAptRunProfile.h"
#include "project/model/AdmJspRunProfile.h"
#include "project/model/ModelPaths.h"

namespace talvor {

namespace {

// ".\page.html" as written on Windows reads as "./page.html".
std::string pageFromFile(const std::string& stored) {
    // Only this prefix triggers the conversion; other text, such as a page address with a scheme,
    // comes back unchanged.
    if (stored.starts_with(".\\"))
        return fromWindowsPath(stored);
    return stored;
}

} // namespace

void RunProfileXml::write(const AdmRunProfile& profile, TiXmlElement& element, const std::string& folder) {
    element.SetAttribute("name", profile.getName());
    // A profile of none of the three kinds gets its name and nothing else.
    if (const auto* app = dynamic_cast<const AdmAppRunProfile*>(&profile)) {
        element.SetAttribute("mainclass", app->getMainClass());
        element.SetAttribute("mainclassparameter", app->getArguments());
        // TinyXML keeps attributes in the order they are first set, so the place of this call
        // decides where the shared attributes land: after the main class here, but before the
        // applet's own ones in the next branch.
        writeProgram(profile, element, "javaexe", app->getJavaExe());
    } else if (const auto* applet = dynamic_cast<const AdmAptRunProfile*>(&profile)) {
        writeProgram(profile, element, "appletexe", applet->getViewer());
        element.SetAttribute("appletUsingAppletClass", xmlFlagText(applet->isUsingAppletClass()));
        element.SetAttribute("appletURL", applet->getAppletUrl());
        element.SetAttribute("appletClass", applet->getAppletClass());
    } else if (const auto* web = dynamic_cast<const AdmJspRunProfile*>(&profile)) {
        // Read has to be given the same folder, since the stored path is resolved against it
        // again.
        element.SetAttribute("runningpath", writeModelPath(web->getRunningPath(), folder));
        element.SetAttribute("directoryIndex", web->getDirectoryIndex());
        element.SetAttribute("isCustomEdit", xmlFlagText(profile.isCustomEdit()));
        element.SetAttribute("customcommand", profile.getCustomCommand());
    }
}

void RunProfileXml::read(AdmRunProfile& profile, const TiXmlElement& element, const std::string& folder) {
    if (auto name = xmlAttribute(element, "name"))
        profile.setName(*name);
    if (auto* app = dynamic_cast<AdmAppRunProfile*>(&profile)) {
        if (auto value = xmlAttribute(element, "mainclass"))
            app->setMainClass(*value);
        if (auto value = xmlAttribute(element, "mainclassparameter"))
            app->setArguments(*value);
        // The call does more than fetch the program: it also stores class path and custom command
        // settings in the profile, even when the element has no "javaexe" and nothing is returned.
        if (auto program = readProgram(profile, element, "javaexe", "[$JAVAHOME]\\bin\\java.exe",
                                       AdmAppRunProfile::kDefaultLauncher))
            app->setJavaExe(*program);
    } else if (auto* applet = dynamic_cast<AdmAptRunProfile*>(&profile)) {
        if (auto program = readProgram(profile, element, "appletexe", "[$JAVAHOME]\\bin\\appletviewer.exe",
                                       AdmAptRunProfile::kDefaultViewer))
            applet->setViewer(*program);
        // xmlFlag answers false for a missing attribute too, so presence is tested first;
        // otherwise a missing one would overwrite the profile's default with false.
        if (xmlAttribute(element, "appletUsingAppletClass"))
            applet->setUsingAppletClass(xmlFlag(element, "appletUsingAppletClass"));
        if (auto value = xmlAttribute(element, "appletURL"))
            applet->setAppletUrl(pageFromFile(*value));
        if (auto value = xmlAttribute(element, "appletClass"))
            applet->setAppletClass(*value);
    } else if (auto* web = dynamic_cast<AdmJspRunProfile*>(&profile)) {
        // An empty value stays empty and does not go through readModelPath.
        if (auto value = xmlAttribute(element, "runningpath"))
            web->setRunningPath(value->empty() ? std::string() : readModelPath(*value, folder));
        if (auto value = xmlAttribute(element, "directoryIndex"))
            web->setDirectoryIndex(*value);
        if (xmlAttribute(element, "isCustomEdit"))
            profile.setCustomEdit(xmlFlag(element, "isCustomEdit"));
        if (auto value = xmlAttribute(element, "customcommand"))
            profile.setCustomCommand(*value);
    }
}

void RunProfileXml::writeProgram(const AdmRunProfile& profile, TiXmlElement& element,
                                 const char* programAttribute, const std::string& program) {
    element.SetAttribute(programAttribute, program);
    element.SetAttribute("classpath", profile.getClasspath());
    element.SetAttribute("isCustomEdit", xmlFlagText(profile.isCustomEdit()));
    element.SetAttribute("customcommand", profile.getCustomCommand());
}

std::optional<std::string> RunProfileXml::readProgram(AdmRunProfile& profile, const TiXmlElement& element,
                                                      const char* programAttribute,
                                                      const char* windowsProgram, const char* ourProgram) {
    std::optional<std::string> program = xmlAttribute(element, programAttribute);
    if (program) {
        // The comparison is exact, so [$JAVAHOME]\bin\java.exe is replaced with or without the
        // surrounding quotes, but the same program followed by an option, or in other letter case,
        // stays as stored.
        const std::string quoted = "\"" + std::string(windowsProgram) + "\"";
        if (*program == windowsProgram || *program == quoted)
            program = std::string(ourProgram);
    }
    if (auto value = xmlAttribute(element, "classpath"))
        profile.setClasspath(*value);
    if (xmlAttribute(element, "isCustomEdit"))
        profile.setCustomEdit(xmlFlag(element, "isCustomEdit"));
    if (auto value = xmlAttribute(element, "customcommand"))
        profile.setCustomCommand(*value);
    // Empty when the attribute is missing; the caller then leaves the profile's default program in
    // place.
    return program;
}

} // namespace talvor
