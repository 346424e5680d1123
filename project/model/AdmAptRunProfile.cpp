/*
 * Builds the applet viewer's command line: the viewer text is split into arguments, the JDK
 * placeholder is filled in and the page is appended last. The page is either the stored one or, in
 * class mode, one a project service writes for the applet class. A custom command bypasses all of
 * this, including the check that the viewer can be found.
 */
#include "project/model/AdmAptRunProfile.h"

#include "core/PathUtils.h"
#include "core/ProcessHelpers.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmProject.h"
#include "project/model/ModelPaths.h"
#include "project/model/ProjectServices.h"

namespace talvor {

namespace {

std::string resolvePage(const std::string& page, const std::string& outputFolder) {
    // An address with a scheme goes to the viewer as it is. An empty page becomes the output
    // folder itself, and "./Demo.html" is resolved against that folder.
    if (page.find("://") != std::string::npos)
        return page;
    if (page.empty())
        return outputFolder;
    return readModelPath(page, outputFolder);
}

} // namespace

std::unique_ptr<AdmRunProfile> AdmAptRunProfile::clone() const {
    auto copy = std::make_unique<AdmAptRunProfile>(getProject());
    copyFieldsTo(*copy);
    copy->appletUrl_ = appletUrl_;
    copy->appletClass_ = appletClass_;
    copy->viewer_ = viewer_;
    copy->usingAppletClass_ = usingAppletClass_;
    return copy;
}

RunCommand AdmAptRunProfile::getCommandLine(bool debug, bool skipClassCheck) const {
    (void)skipClassCheck;
    if (std::optional<CommandSpec> custom = customCommandSpec(debug))
        return {std::move(custom), {}};
    RunCommand run = getViewerCommand(getProject(), viewer_, usingAppletClass_,
                                      usingAppletClass_ ? appletClass_ : appletUrl_, usingAppletClass_);
    // JDK 11 and later ship no applet viewer: say so instead of failing to start one.
    if (run.command && !run.command->argv.empty() && findProgram(run.command->argv.front()).empty())
        return RunCommand::failed(std::string(kNoViewer) + " (" + run.command->argv.front() + " is missing)");
    return run;
}

RunCommand AdmAptRunProfile::getViewerCommand(AdmProject* project, const std::string& viewerText,
                                              bool useClass, const std::string& pageOrClass,
                                              bool generatePage) {
    CommandSpec spec;
    spec.argv = splitCommandLine(viewerText, kMaxCommandArguments);
    // Without a project there is no JDK to ask, so the arguments keep their placeholder and no
    // page or working folder is set.
    if (project == nullptr) {
        spec.display = spec.quotedForDisplay();
        return {spec, {}};
    }
    spec.workingFolder = project->getProjectFolder();
    std::string page;
    if (useClass) {
        // The service is optional, so it is tested before the call. When it is absent or the class
        // name is empty, the page stays empty and resolves to the output folder.
        if (!pageOrClass.empty() && generatePage && project->services().writeAppletTestPage)
            page = project->services().writeAppletTestPage(*project, pageOrClass);
    } else {
        page = pageOrClass;
    }
    const AdmCompiler* jdk = project->getCompiler();
    if (jdk == nullptr) {
        // Without a JDK the viewer text stays as stored, without a page.
        spec.display = spec.quotedForDisplay();
        return {spec, {}};
    }
    // Replaced after the split, so a JDK folder with a blank in its path stays within one
    // argument.
    for (std::string& argument : spec.argv)
        argument = replaceEvery(argument, "[$JAVAHOME]", jdk->getHomePath());
    spec.argv.push_back(resolvePage(page, project->getOutputPath()));
    // Taken once the arguments are final, so the text shown matches what is run.
    spec.display = spec.quotedForDisplay();
    return {spec, {}};
}

} // namespace talvor
