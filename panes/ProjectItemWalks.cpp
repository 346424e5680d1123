/*
 * Compiles, deletes or excludes the selected tree items in two stages: a plan function sorts the
 * selection into steps without changing anything, and a second function carries the steps out. The
 * steps point at the model's own items, so a plan has to be run while those items still exist. A
 * step that fails or is declined is passed over and the rest go on, with failures collected in the
 * outcome. Before an item leaves the model through a source root, the queued tasks that name it or
 * its children are purged.
 */
#include "panes/ProjectItemWalks.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "project/model/AdmClasspath.h"
#include "project/model/AdmCustomFile.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ItemObserver.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/DocumentHost.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace talvor {

namespace {

using Step = ProjectItemWalks::Step;

// Whether an item above this one is selected too.
bool underSelected(const AdmBase* item, const std::vector<AdmBase*>& selected) {
    const auto* custom = dynamic_cast<const AdmCustomFile*>(item);
    // Climbs from parent to parent and stops at the first item that isn't an AdmCustomFile, after
    // comparing it too. With a folder and a file inside it selected, the file is under the folder
    // and the folder itself is not.
    for (const AdmBase* parent = custom != nullptr ? custom->getParent() : nullptr; parent != nullptr;) {
        if (std::find(selected.begin(), selected.end(), parent) != selected.end())
            return true;
        const auto* above = dynamic_cast<const AdmCustomFile*>(parent);
        parent = above != nullptr ? above->getParent() : nullptr;
    }
    return false;
}

bool isExternal(const AdmBase* item) {
    const auto* file = dynamic_cast<const AdmFile*>(item);
    return file != nullptr && file->getKind() == AdmFile::kExternalFile;
}

std::string confirmExclude(const std::string& name) {
    return loadResourceStringWithName(resources::IDS_CONFIRMATION_EXCLUDE_S, name);
}

bool folderExists(const std::string& path) {
    std::error_code error;
    // Looks at a link itself and doesn't follow it, so a link whose target is gone still exists.
    // The error overload keeps a failed query from throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Takes the external file out of the workspace's group and the tree.
void dropExternal(AdmWorkspace& workspace, ProjectServices& services, const AdmFile& file) {
    // Goes on only if the group's entry for this path is this very object; another object with the
    // same path is left alone.
    if (workspace.getLooseFiles().findFile(file.getPath()) != &file)
        return;
    // The observer and the document host are told while the file is still in the group; it is
    // taken out only afterwards.
    if (services.observer != nullptr)
        services.observer->removed(file);
    // An external file has no project to tell its document that it goes.
    if (services.documents != nullptr && file.getDocument() != 0)
        services.documents->forgetItem(file.getDocument(), const_cast<AdmFile*>(&file));
    workspace.getLooseFiles().removeFile(file);
    workspace.setModified(true);
}

// Queued steps naming the item or anything below it go: the item is leaving the model.
void purgeSubtree(WorkspaceTaskQueue& tasks, const AdmCustomFile& item) {
    // Purges the item first and then walks down, as a task may name a single file deep inside the
    // folder.
    tasks.purgeTarget(&item);
    if (const auto* folder = dynamic_cast<const AdmFolder*>(&item))
        for (const auto& child : folder->getChildren())
            purgeSubtree(tasks, *child);
}

} // namespace

std::vector<WorkspaceTask> ProjectItemWalks::compilePlan(const std::vector<AdmBase*>& selected) {
    std::vector<WorkspaceTask> plan;
    for (AdmBase* item : selected) {
        auto* custom = dynamic_cast<AdmCustomFile*>(item);
        // An item below another selected one gets no task of its own, so a folder selected with
        // its files yields one task.
        if (custom == nullptr || underSelected(item, selected))
            continue;
        WorkspaceTask task;
        task.kind = WorkspaceTask::kCompileItem;
        task.project = custom->getProject();
        task.item = custom;
        plan.push_back(task);
    }
    return plan;
}

std::vector<Step> ProjectItemWalks::deletePlan(const std::vector<AdmBase*>& selected) {
    std::vector<Step> plan;
    // The first item decides: if it isn't a file or folder the plan is empty, whatever follows.
    // The same first-item test enables the Delete command.
    if (selected.empty() || dynamic_cast<const AdmCustomFile*>(selected.front()) == nullptr)
        return plan;
    for (AdmBase* item : selected) {
        if (dynamic_cast<const AdmCustomFile*>(item) == nullptr || underSelected(item, selected))
            continue;
        const Step::Kind kind = dynamic_cast<const AdmSource*>(item) != nullptr ? Step::Kind::SourceRoot
                                : isExternal(item)                              ? Step::Kind::ExternalFile
                                                                                : Step::Kind::Item;
        plan.push_back({kind, item});
    }
    return plan;
}

// Ordinary files and folders are silently left out: only source roots and external files can be
// excluded.
std::vector<Step> ProjectItemWalks::excludePlan(const std::vector<AdmBase*>& selected) {
    std::vector<Step> plan;
    for (AdmBase* item : selected) {
        if (dynamic_cast<const AdmSource*>(item) != nullptr)
            plan.push_back({Step::Kind::SourceRoot, item});
        else if (isExternal(item))
            plan.push_back({Step::Kind::ExternalFile, item});
    }
    return plan;
}

std::vector<Step> ProjectItemWalks::excludeClasspathPlan(const std::vector<AdmBase*>& selected) {
    std::vector<Step> plan;
    for (AdmBase* item : selected) {
        const auto* entry = dynamic_cast<const AdmClasspath*>(item);
        // An entry without an owner is skipped, since there is no project to remove it from.
        if (entry != nullptr && entry->getOwner() != nullptr)
            plan.push_back({Step::Kind::Classpath, item});
    }
    return plan;
}

bool ProjectItemWalks::compile(const std::vector<WorkspaceTask>& plan, AdmWorkspace& workspace) {
    // With an empty plan the queue isn't started, so tasks already waiting in it are not set off
    // by this call.
    if (plan.empty())
        return false;
    // The whole plan is queued before anything runs; the answer is that of starting the next task,
    // which may be one queued earlier.
    for (const WorkspaceTask& task : plan)
        workspace.tasks().append(task);
    return workspace.tasks().runNextTask();
}

ProjectItemWalks::Outcome ProjectItemWalks::remove(const std::vector<Step>& plan, AdmWorkspace& workspace,
                                                   ProjectServices& services) {
    Outcome outcome;
    for (const Step& step : plan) {
        auto* item = dynamic_cast<AdmCustomFile*>(step.item);
        if (item == nullptr)
            continue;
        std::string error;
        if (step.kind == Step::Kind::SourceRoot) {
            auto* root = static_cast<AdmSource*>(item);
            // Read before the removal below, because the root shouldn't be asked once it has left
            // the project.
            AdmProject* project = root->getProject();
            // A root whose folder is already gone skips the deletion but still leaves the project.
            if (folderExists(root->getPath())) {
                // The watch is off during the deletion and goes back on if that fails, since the
                // root then stays in the project.
                root->unwatchPath();
                if (!root->deleteFromDisk(services, &error)) {
                    root->watchPath();
                    // Gives the bare path when there is no error text, otherwise path, colon and
                    // text.
                    outcome.failures.push_back(root->getPath() + (error.empty() ? "" : ": " + error));
                    continue;
                }
            }
            // Has to come before removeSourceRoot, while the root's children can still be walked.
            purgeSubtree(workspace.tasks(), *root);
            // Counted as done only if the project really gave up the root. The project is marked
            // modified but not saved here, unlike in exclude.
            if (project != nullptr && project->removeSourceRoot(*root)) {
                project->applySourcePaths();
                project->setModified(true);
                ++outcome.done;
            }
            continue;
        }
        if (!item->deleteFromDisk(services, &error)) {
            outcome.failures.push_back(item->getPath() + (error.empty() ? "" : ": " + error));
            continue;
        }
        ++outcome.done;
        purgeSubtree(workspace.tasks(), *item);
        if (step.kind == Step::Kind::ExternalFile) {
            // The deleted external file also has to leave the workspace's group, which no project
            // does for it.
            dropExternal(workspace, services, static_cast<AdmFile&>(*item));
            outcome.externalFilesChanged = true;
        }
    }
    return outcome;
}

// Unlike remove, this calls no deletion: a root leaves its project and an external file leaves the
// workspace's group.
ProjectItemWalks::Outcome ProjectItemWalks::exclude(const std::vector<Step>& plan, AdmWorkspace& workspace,
                                                    ProjectServices& services) {
    Outcome outcome;
    for (const Step& step : plan) {
        if (step.kind == Step::Kind::SourceRoot) {
            auto* root = dynamic_cast<AdmSource*>(step.item);
            AdmProject* project = root != nullptr ? root->getProject() : nullptr;
            // Answering anything but Yes skips this one root and moves on to the next step.
            if (project == nullptr ||
                services.prompter.ask(confirmExclude(root->getPath()), PromptButtons::YesNo,
                                      PromptIcon::Question) != PromptAnswer::Yes)
                continue;
            purgeSubtree(workspace.tasks(), *root);
            project->removeSourceRoot(*root);
            project->applySourcePaths();
            project->setModified(true);
            // A failed save doesn't bring the root back: the step is recorded as a failure and
            // still counted as done, so the two numbers can overlap.
            if (!project->save(false))
                outcome.failures.push_back(project->getPath());
            ++outcome.done;
            continue;
        }
        auto* file = dynamic_cast<AdmFile*>(step.item);
        if (step.kind != Step::Kind::ExternalFile || file == nullptr)
            continue;
        if (DocumentHost* documents = services.documents; documents != nullptr) {
            const DocumentHost::DocumentId open = documents->findOpen(file->getPath());
            if (open != 0) {
                // If the changed document isn't saved through the dialog, the file stays in the
                // workspace and its document stays open. An unmodified document is closed without
                // asking.
                if (documents->isModified(open) && !documents->saveModifiedWithDialog({open}))
                    continue;
                documents->close(open);
            }
        }
        dropExternal(workspace, services, *file);
        outcome.externalFilesChanged = true;
        ++outcome.done;
    }
    return outcome;
}

ProjectItemWalks::Outcome ProjectItemWalks::excludeClasspath(const std::vector<Step>& plan,
                                                             ProjectServices& services) {
    Outcome outcome;
    for (const Step& step : plan) {
        auto* entry = dynamic_cast<AdmClasspath*>(step.item);
        // Taken from the entry up front, as the entry isn't touched again once it has been
        // removed.
        AdmProject* project = entry != nullptr ? entry->getOwner() : nullptr;
        if (project == nullptr ||
            services.prompter.ask(confirmExclude(entry->getPath()), PromptButtons::YesNo,
                                  PromptIcon::Question) != PromptAnswer::Yes)
            continue;
        project->removeClasspathEntry(*entry);
        project->setModified(true);
        if (!project->save(false))
            outcome.failures.push_back(project->getPath());
        // Runs whether or not the save worked, so the classpath in use matches the project in
        // memory.
        project->applyClasspath();
        ++outcome.done;
    }
    return outcome;
}

} // namespace talvor
