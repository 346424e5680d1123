#pragma once

#include "project/model/AdmBase.h"
#include "project/workspace/WorkspaceTaskQueue.h"

#include <functional>
#include <string>
#include <vector>

// The project tree's commands that walk the selected items (compile, delete, exclude, exclude from
// the class path), as plans made before the first step: a step never reaches an item that an
// earlier one removed. An item below another selected item is left out; it goes with that one.
namespace talvor {

class AdmWorkspace;
struct ProjectServices;

class ProjectItemWalks {
public:
    struct Step {
        enum class Kind {
            SourceRoot,   // a source root of a project
            ExternalFile, // a file of the workspace's external files
            Item,         // any other file or folder
            Classpath,    // a class-path entry of a project
        };
        Kind kind = Kind::Item;
        AdmBase* item = nullptr;

        bool operator==(const Step&) const = default;
    };

    // One compile step (kind 5) per file or folder, in selection order.
    static std::vector<WorkspaceTask> compilePlan(const std::vector<AdmBase*>& selected);
    // Files and folders; nothing when the first selected item is no file or folder.
    static std::vector<Step> deletePlan(const std::vector<AdmBase*>& selected);
    // Source roots and external files; other items are not excluded.
    static std::vector<Step> excludePlan(const std::vector<AdmBase*>& selected);
    // Class-path entries of projects.
    static std::vector<Step> excludeClasspathPlan(const std::vector<AdmBase*>& selected);

    struct Outcome {
        int done = 0;                      // steps carried out
        bool externalFilesChanged = false; // the tree's external files need a refresh
        std::vector<std::string> failures; // one line each
    };

    // Appends the steps to the workspace's queue and starts it; false when nothing started.
    static bool compile(const std::vector<WorkspaceTask>& plan, AdmWorkspace& workspace);
    // Sends each step's file or folder to the trash (the caller asked first). A source root leaves
    // its project, which is marked modified; an external file leaves the workspace's group. A step
    // whose entry could not go keeps its item.
    static Outcome remove(const std::vector<Step>& plan, AdmWorkspace& workspace, ProjectServices& services);
    // Asks for each source root and takes it off its project (the folder stays on disk), saving
    // the project at once; closes an external file's editor (a modified one is saved or its changes
    // dropped as the user chooses; cancel keeps it) and takes it out of the group.
    static Outcome exclude(const std::vector<Step>& plan, AdmWorkspace& workspace, ProjectServices& services);
    // Asks for each entry; Yes takes it off its project, saves the project and hands the class path
    // to the package index again. No goes on with the next one.
    static Outcome excludeClasspath(const std::vector<Step>& plan, ProjectServices& services);
};

} // namespace talvor
