/*
 * Passes the workspace queue's steps on: compiling, cleaning, running and forgetting a project go
 * to the builder, saving and deploying to callables given at construction. A callable left empty
 * makes its step do nothing, except for the start page, which falls back to the web project's own.
 */
#include "project/build/ProjectTaskActions.h"

#include "project/build/ProjectBuilder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmRunProfile.h"

namespace talvor {

ProjectTaskActions::ProjectTaskActions(ProjectBuilder& builder, std::function<void()> saveAll, WebSteps web)
    : builder_(builder), saveAll_(std::move(saveAll)), web_(std::move(web)) {}

bool ProjectTaskActions::compileProject(AdmProject& project) {
    return builder_.compile(project);
}

bool ProjectTaskActions::cleanProject(AdmProject& project) {
    return builder_.clean(project);
}

bool ProjectTaskActions::runProfile(AdmRunProfile& profile, bool debug) {
    AdmProject* project = profile.getProject();
    // A profile that belongs to no project counts as a failed run, and the builder is not asked.
    return project != nullptr && builder_.execute(*project, profile, debug, false);
}

void ProjectTaskActions::deploy(AdmServer& server) {
    if (web_.deploy)
        web_.deploy(server);
}

void ProjectTaskActions::openStartPage(AdmProject& project) {
    if (web_.openStartPage)
        web_.openStartPage(project);
    else if (auto* web = dynamic_cast<AdmJspProject*>(&project))
        web->openStartPage();
}

void ProjectTaskActions::forgetProject(const AdmProject& project) {
    builder_.forgetProject(project);
}

void ProjectTaskActions::saveAll() {
    if (saveAll_)
        saveAll_();
}

} // namespace talvor
