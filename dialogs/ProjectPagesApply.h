#pragma once

#include "dialogs/ProjectPageValues.h"
#include "project/model/UserPrompter.h"

#include <functional>
#include <optional>
#include <string>

// Applying the project properties pages to an open project: every value is checked first, then the
// project changes, then its file is saved in place. A refusal changes nothing in the project or on
// disk; only a project whose file was written counts as applied.
namespace talvor {

class AdmProject;

struct ProjectPagesProblem {
    ProjectPage page = ProjectPage::General;
    std::string message;
    PromptIcon icon = PromptIcon::Error;
};

enum class ProjectApplyResult { Applied, Refused, SaveFailed };

struct ProjectApplyOutcome {
    ProjectApplyResult result = ProjectApplyResult::Refused;
    // What the General page's output text becomes (an empty text's derived folder).
    std::string outputPath;
    // The page to show with the problem of a refusal.
    ProjectPage page = ProjectPage::General;
};

// The General page's path, or the per-user data folder + "/" + name when it is empty.
std::string effectiveProjectPath(const ProjectPageValues& values);
// The output text, or the path + "/output" (one separator) when it is empty; a relative text is
// taken against the project's folder.
std::string effectiveOutputPath(const ProjectPageValues& values, const std::string& projectFolder);

// The first reason the values cannot be applied to the project, in the order the user meets them:
// a read-only project, the path, the output and web folders (they must be folders or creatable),
// a web project's server choice, and the project file's access.
std::optional<ProjectPagesProblem> validateProjectPages(const AdmProject& project,
                                                        const ProjectPageValues& values);

// The JDK page's profile and a web project's server choice (an external server with its address, or
// a server profile); the active project's profiles become the active ones.
void assignProjectProfiles(AdmProject& project, const ProjectPageValues& values);

// Checks, then applies: folders created, web root and output folder, source roots and class path
// brought in line with the lists (the source roots' and entries' items leave the tree first), the
// index told, the JDK and server profiles (made active when the project is the active one), the file
// saved; refreshTree then shows the project again. A problem is told through the project's prompter.
ProjectApplyOutcome applyProjectPages(AdmProject& project, const ProjectPageValues& values,
                                      const std::function<void(AdmProject&)>& refreshTree = {});

} // namespace talvor
