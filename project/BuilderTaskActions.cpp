/*
 * Carries out queued steps by passing compiles, cleans and runs to the project builder, and
 * deploys, start pages and saves to callbacks that may be empty.
 */
#include "project/BuilderTaskActions.h"

#include "project/AdmProject.h"
#include "project/AdmRunProfile.h"
#include "project/ProjectBuilder.h"

namespace talvor {

bool BuilderTaskActions::compileProject(AdmProject& project) {
    return builder_.compile(project);
}

bool BuilderTaskActions::cleanProject(AdmProject& project) {
    return builder_.clean(project);
}

bool BuilderTaskActions::runProfile(AdmRunProfile& profile, bool debug) {
    AdmProject* project = profile.getProject();
    // A profile without a project answers false before the pointer is dereferenced.
    return project != nullptr && builder_.execute(*project, profile, debug, true);
}

void BuilderTaskActions::deploy(AdmServer& server) {
    // Calling an empty std::function would throw, so a step without a hook does nothing.
    if (web_.deploy)
        web_.deploy(server);
}

void BuilderTaskActions::openStartPage(AdmProject& project) {
    if (web_.openStartPage)
        web_.openStartPage(project);
}

void BuilderTaskActions::saveAll() {
    if (saveAll_)
        saveAll_();
}

} // namespace talvor
