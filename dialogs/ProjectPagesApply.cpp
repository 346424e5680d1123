/*
 * Turns the values read from the project property pages into changes on an AdmProject, or into a
 * refusal that names a page. applyProjectPages drives it: validateProjectPages tests the values on
 * a const project, then the needed folder is made, the source and class-path lists are brought in
 * line through reconcile plans, the profiles are assigned, and the project is marked modified,
 * shown and saved. Refusals and folder errors end the run early after a message; once the lists
 * are touched, it goes on to the save.
 */
#include "dialogs/ProjectPagesApply.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "dialogs/PathReconcile.h"
#include "dialogs/SourceListEntries.h"
#include "platform/SafeFileWrite.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmProject.h"
#include "project/model/ItemObserver.h"
#include "project/model/ProjectServices.h"
#include "resources/StringTable.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

namespace {

// The root "/" keeps its slash, while "/w/p//" becomes "/w/p", so that paths compare equal however
// many slashes ended them.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string reasonOf(int error) {
    return std::strerror(error);
}

// Why the project file cannot be written in place: the safe write's own test, which also refuses
// the superuser a file without write permission.
std::optional<std::string> fileProblem(const std::string& file) {
    // An existing file is judged by itself. For a missing one its folder must allow both writing
    // and passing through, since the file has to be made there.
    if (::access(file.c_str(), F_OK) == 0) {
        std::string why;
        if (platform::mayReplaceFile(file, &why))
            return std::nullopt;
        // The message names the file already.
        if (why.starts_with(file + ": "))
            why.erase(0, file.size() + 2);
        return why;
    }
    const std::string folder = withoutTrailingSlashes(getDirectoryPart(file));
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return reasonOf(errno);
    return std::nullopt;
}

// Empty text stays empty instead of becoming the folder itself, which lets validateProjectPages
// refuse a web project without a web folder.
std::string resolvedAgainst(const std::string& text, const std::string& folder) {
    if (text.empty())
        return text;
    return withoutTrailingSlashes(text.front() == '/' ? text : toAbsolutePath(text, folder));
}

// The web text as applied: relative to the project folder when not absolute.
std::string effectiveWebPath(const ProjectPageValues& values, const std::string& projectFolder) {
    return resolvedAgainst(values.webPath, projectFolder);
}

ProjectPagesProblem problem(ProjectPage page, std::string message, PromptIcon icon = PromptIcon::Error) {
    return {page, std::move(message), icon};
}

// The reason comes in as text, so callers have read errno before the string lookup here could
// change it.
std::string cannotCreate(const std::string& path, const std::string& reason) {
    return loadResourceString(resources::IDS_CANNOT_CREATE_DIRECTORY) + "\r\n" + path + ": " + reason;
}

// The folder a changed output or web root leaves: its items leave the tree, and it is read again
// from the new place when the tree shows it.
void forgetListedItems(AdmFolder& folder, ItemObserver* observer) {
    // The observer hears of it first, while the folder still has the children that clearChildren
    // then drops.
    if (observer != nullptr)
        observer->removed(folder);
    folder.clearChildren();
}

// The paths are copied, so a plan made from them does not depend on entries that its own steps
// remove.
template <typename Entry>
std::vector<std::string> pathsOf(const std::vector<std::unique_ptr<Entry>>& entries) {
    std::vector<std::string> paths;
    for (const auto& entry : entries)
        paths.push_back(entry->getPath());
    return paths;
}

// Carries out the steps one after another. Each index is looked up in the list as the earlier
// steps left it, so the steps cannot be reordered. Keep and Move leave the path of a root alone
// here; only Insert uses step.path.
void applySourcePlan(AdmProject& project, const PathReconcilePlan& plan, ItemObserver* observer) {
    for (const PathReconcileStep& step : plan.steps) {
        switch (step.kind) {
        case PathReconcileStep::Kind::Remove: {
            // The project tells the tree itself.
            project.removeSourceRoot(*project.getSourceRoots()[step.from]);
            break;
        }
        case PathReconcileStep::Kind::Move:
            project.moveSourceRoot(step.from, step.to);
            break;
        case PathReconcileStep::Kind::Insert:
            project.insertSourceRoot(step.to, step.path);
            break;
        case PathReconcileStep::Kind::Keep:
            break;
        }
    }
}

void applyClasspathPlan(AdmProject& project, const PathReconcilePlan& plan, ItemObserver* observer) {
    for (const PathReconcileStep& step : plan.steps) {
        switch (step.kind) {
        case PathReconcileStep::Kind::Remove: {
            project.removeClasspathEntry(*project.getClasspathEntries()[step.from]);
            break;
        }
        case PathReconcileStep::Kind::Move:
            project.moveClasspathEntry(step.from, step.to);
            // The entry is looked up at step.to because it has just left step.from. Its path is
            // written again, as for a kept entry, so that it takes the text the plan carries;
            // source roots get no such rewrite.
            project.getClasspathEntries()[step.to]->setPath(step.path);
            break;
        case PathReconcileStep::Kind::Insert:
            project.insertClasspathEntry(step.to, step.path);
            break;
        case PathReconcileStep::Kind::Keep:
            project.getClasspathEntries()[step.to]->setPath(step.path);
            break;
        }
    }
}

} // namespace

std::string effectiveProjectPath(const ProjectPageValues& values) {
    if (!values.path.empty())
        return withoutTrailingSlashes(values.path);
    return getUserDataFolder() + "/" + values.name;
}

// A typed folder resolves against projectFolder, but the default is built from the path in the
// values: "/w/p/" gives "/w/p/output", and "/" gives "/output" without a doubled slash.
std::string effectiveOutputPath(const ProjectPageValues& values, const std::string& projectFolder) {
    if (!values.outputPath.empty())
        return resolvedAgainst(values.outputPath, projectFolder);
    const std::string path = effectiveProjectPath(values);
    return path.ends_with('/') ? path + "output" : path + "/output";
}

// The tests run in a fixed order and the first failure is returned, so the user sees one problem
// at a time. A new check belongs here rather than in applyProjectPages, which starts to make
// changes once this returns nothing.
std::optional<ProjectPagesProblem> validateProjectPages(const AdmProject& project,
                                                        const ProjectPageValues& values) {
    if (project.isReadOnly())
        return problem(ProjectPage::General, loadResourceString(resources::IDS_THE_PROJECT_IS_OPENED_IN),
                       PromptIcon::Information);
    if (!values.path.empty()) {
        if (std::optional<std::string> reason = pathSyntaxProblem(values.path))
            return problem(ProjectPage::General,
                           loadResourceString(resources::IDS_ERROR_INVALID_PROJECT_PATH) + "\r\n" +
                               values.path + ": " + *reason);
    }
    const std::string folder = project.getProjectFolder();
    // A folder inside another would give its files two package names.
    if (const std::string clash = SourceListEntries::firstIntersection(values.sourceLines, folder);
        !clash.empty())
        return problem(ProjectPage::Source,
                       loadResourceString(resources::IDS_ERROR_CANNOT_ADD_THE_FOLDER_33458) + "\r\n" + clash);
    const int type = project.getProjectType();
    if (type == 0 || type == 1) {
        // Worked out by the same call as in applyProjectPages, so an empty output text is tested
        // as its default folder.
        const std::string output = effectiveOutputPath(values, folder);
        if (std::optional<std::string> reason = folderProblem(output))
            return problem(ProjectPage::General, cannotCreate(output, *reason));
    }
    if (const auto* web = dynamic_cast<const AdmJspProject*>(&project)) {
        const std::string webPath = effectiveWebPath(values, folder);
        if (webPath.empty())
            return problem(ProjectPage::General, cannotCreate(values.webPath, "no web folder given"));
        // An unchanged web root is not tested, and applyProjectPages does not create it either.
        // Both compare without trailing slashes, so a stored "/w/p/web/" equals "/w/p/web".
        if (webPath != withoutTrailingSlashes(web->webRootPath())) {
            if (std::optional<std::string> reason = folderProblem(webPath))
                return problem(ProjectPage::General, cannotCreate(webPath, *reason));
        }
        // An external server needs neither profile. Otherwise both are required, and when both are
        // missing the JDK page is the one named.
        if (!values.externalServer && (values.jdk == nullptr || values.server == nullptr))
            return problem(values.jdk == nullptr ? ProjectPage::Jdk : ProjectPage::WebServer,
                           loadResourceString(resources::IDS_PLEASE_SET_SERVER_PROFILES),
                           PromptIcon::Exclamation);
    }
    // A project file that cannot be written is reported while the project is still as it was. The
    // save itself can fail later all the same, which is why applyProjectPages has a separate
    // result for it.
    const std::string file = project.getPath();
    if (std::optional<std::string> reason = fileProblem(file))
        return problem(ProjectPage::General,
                       formatResourceString(resources::IDS_SAVE_FAILED, {file, *reason}));
    return std::nullopt;
}

// Activation comes before the setters, because whether a profile changed is decided against the
// one the project still holds; with the setters first, old and new would compare equal and
// activateProfiles would not be called.
void assignProjectProfiles(AdmProject& project, const ProjectPageValues& values) {
    auto* web = dynamic_cast<AdmJspProject*>(&project);
    const auto activate = [&project](AdmCompiler* jdk, AdmServer* server) {
        if (project.isActiveProject() && project.services().activateProfiles)
            project.services().activateProfiles(jdk, server);
    };
    if (web == nullptr || values.externalServer) {
        // Without a JDK choice the assigned one stays, since this branch also serves projects for
        // which validateProjectPages does not ask for a JDK.
        if (values.jdk != nullptr) {
            if (values.jdk != project.getAssignedCompiler())
                activate(values.jdk, nullptr);
            project.setCompiler(values.jdk);
        }
        if (web != nullptr) {
            web->setExternalServer(true);
            web->setServerHomePath(values.externalServerPath);
        }
    } else {
        // Both choices are used as they come. validateProjectPages refuses a null JDK or server in
        // this case, so a caller that skips it must check them itself.
        web->setExternalServer(false);
        if (values.jdk != project.getAssignedCompiler() || values.server != web->getServerProfile())
            activate(values.jdk, values.server);
        project.setCompiler(values.jdk);
        web->setServerProfile(values.server);
    }
}

// The early returns leave outcome.result at its initial value, and outcome.page is set only when
// validation refused the values, not when a folder could not be made.
ProjectApplyOutcome applyProjectPages(AdmProject& project, const ProjectPageValues& values,
                                      const std::function<void(AdmProject&)>& refreshTree) {
    ProjectApplyOutcome outcome;
    UserPrompter& prompter = project.services().prompter;
    if (std::optional<ProjectPagesProblem> refused = validateProjectPages(project, values)) {
        prompter.inform(refused->message, refused->icon);
        outcome.page = refused->page;
        return outcome;
    }
    const std::string folder = project.getProjectFolder();
    ItemObserver* observer = project.services().observer;
    auto* web = dynamic_cast<AdmJspProject*>(&project);
    const int type = project.getProjectType();
    outcome.outputPath = effectiveOutputPath(values, folder);

    // The folders first: a folder that cannot be made leaves the project as it was.
    if (web != nullptr) {
        const std::string webPath = effectiveWebPath(values, folder);
        if (webPath != withoutTrailingSlashes(web->webRootPath())) {
            if (!createDirectoryTree(webPath)) {
                prompter.inform(cannotCreate(webPath, reasonOf(errno)), PromptIcon::Error);
                return outcome;
            }
            forgetListedItems(web->getWebRoot(), observer);
            web->setWebRootPath(webPath);
        }
    } else if (type == 0 || type == 1) {
        // This runs for an unchanged path as well, so an output folder deleted in the meantime is
        // made again; the listed items are dropped only when the path differs.
        if (!createDirectoryTree(outcome.outputPath)) {
            prompter.inform(cannotCreate(outcome.outputPath, reasonOf(errno)), PromptIcon::Error);
            return outcome;
        }
        if (outcome.outputPath != project.getOutputPath()) {
            forgetListedItems(project.getOutput(), observer);
            project.setOutputPath(outcome.outputPath);
        }
    }

    // The plan compares the lines with the paths the project holds before the first step.
    // applySourcePaths then follows once, after the whole plan, as applyClasspath does for the
    // entries.
    applySourcePlan(project, reconcilePaths(pathsOf(project.getSourceRoots()), values.sourceLines, folder),
                    observer);
    project.applySourcePaths();
    applyClasspathPlan(project,
                       reconcilePaths(pathsOf(project.getClasspathEntries()), values.classpathLines, folder),
                       observer);
    project.applyClasspath();

    assignProjectProfiles(project, values);

    project.setModified(true);
    // The model holds the new values whether or not its file takes them: the tree shows them, and a
    // folder that left the tree above comes back in its place.
    if (refreshTree)
        refreshTree(project);
    // A failure here is unlike the early returns: lists and profiles have already changed and are
    // not rolled back, so the caller must tell SaveFailed from a refusal.
    if (!project.save(false)) {
        outcome.result = ProjectApplyResult::SaveFailed;
        return outcome;
    }
    outcome.result = ProjectApplyResult::Applied;
    return outcome;
}

} // namespace talvor
