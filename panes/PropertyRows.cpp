/*
 * Turns a project item or a document's path into the flat list of rows the properties pane shows,
 * and carries out the renames an edited row asks for. propertiesOf picks the item's kind by
 * dynamic_cast and leaves the larger kinds to helpers, which append to its vector, a category row
 * ahead of the rows it heads. Captions are the link back: renameFromProperty recognises an edit by
 * the exact caption the row was built with, so the two must change together. Rows are snapshots
 * and do not follow later changes of the item or the disk.
 */
#include "panes/PropertyRows.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "panes/ProjectTreeRules.h"
#include "project/model/AdmClasspath.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFileType.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmGroup.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/AdmWeb.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/DocumentHost.h"
#include "resources/StringTable.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace talvor {

namespace {

using resources::StringId;

// A descriptionId of 0 skips the string table and leaves the description empty; value and editable
// keep their defaults.
PropertyRow category(const std::string& caption, unsigned descriptionId) {
    PropertyRow row;
    row.category = true;
    row.caption = caption;
    row.descriptionId = descriptionId;
    row.description = descriptionId != 0 ? loadResourceString(descriptionId) : std::string();
    return row;
}

// Loads the description whatever the id, so a caller that passes 0 and wants a fixed text has to
// set description afterwards, as the "Project Type" row does.
PropertyRow row(const std::string& caption, const std::string& value, unsigned descriptionId,
                bool editable = false) {
    PropertyRow made;
    made.caption = caption;
    made.value = value;
    made.descriptionId = descriptionId;
    made.description = loadResourceString(descriptionId);
    made.editable = editable;
    return made;
}

// stat follows symbolic links, so a link to a missing target counts as absent. Any other stat
// failure, such as a parent directory that may not be searched, gives false as well.
bool exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

const char* yesNo(bool value) {
    return value ? "Yes" : "No";
}

void workspaceRows(const AdmWorkspace& workspace, std::vector<PropertyRow>& rows) {
    rows.push_back(category(
        "General",
        workspace.isUntitled() ? 0u : unsigned{resources::IDS_SPECIFIES_THE_GENERAL_INFORMATION_OF_33674}));
    if (workspace.isUntitled())
        return;
    rows.push_back(
        row("Workspace Name", workspace.getName(), resources::IDS_SPECIFIES_THE_NAME_OF_THE_33675, true));
    rows.push_back(
        row("Workspace Path", workspace.getPath(), resources::IDS_SPECIFIES_THE_PATH_OF_THE_33676));
    // "Yes" needs both conditions: a workspace whose file is gone from disk reads "No" even while
    // isModified is true.
    rows.push_back(row("Modified", yesNo(exists(workspace.getPath()) && workspace.isModified()),
                       resources::IDS_SPECIFIES_IF_THE_WORKSPACE_HAS));
}

// A project that is not available shows fewer rows: the output paths and JDK profile are left out
// and the list stops after "Validity". The compiler, source roots and class path are therefore
// asked for only when isAvailable is true.
void projectRows(const AdmProject& project, std::vector<PropertyRow>& rows) {
    rows.push_back(category("General", resources::IDS_SPECIFIES_THE_GENERAL_INFORMATION_OF_33678));
    rows.push_back(row("Project Name", project.getName(), resources::IDS_SPECIFIES_THE_NAME_OF_THE_33679));
    rows.push_back(row("Project Path", project.getPath(), resources::IDS_SPECIFIES_THE_PATH_OF_THE_33680));
    const int type = project.getProjectType();
    PropertyRow typeRow = row("Project Type",
                              type == 1   ? "Applet Application"
                              : type == 2 ? "Web Application"
                                          : "Java Application",
                              0);
    typeRow.description = "Specifies the type of the project.";
    rows.push_back(typeRow);
    const bool valid = project.isAvailable();
    if (valid) {
        rows.push_back(row("Output class Path", project.getClassesDir(),
                           resources::IDS_SPECIFIES_THE_OUTPUT_CLASS_PATH));
        rows.push_back(
            row("Output jar Path", project.getLibDir(), resources::IDS_SPECIFIES_THE_JAR_FILE_OUTPUT));
        const AdmCompiler* compiler = project.getAssignedCompiler();
        rows.push_back(row("JDK Profile", compiler != nullptr ? compiler->getName() : std::string(),
                           resources::IDS_SPECIFIES_THE_JDK_PROFILE_OF));
    }
    rows.push_back(row("Validity", valid ? "Valid" : "Broken", resources::IDS_SPECIFIES_THE_VALIDITY_OF_THE));
    if (!valid)
        return;
    rows.push_back(row("Modified", yesNo(exists(project.getPath()) && project.isModified()),
                       resources::IDS_SPECIFIES_IF_THE_PROJECT_HAS));
    rows.push_back(category("Source", resources::IDS_SPECIFIES_THE_SOURCE_FOLDERS_OF));
    int number = 1;
    for (const auto& root : project.getSourceRoots())
        rows.push_back(row("Source Path " + std::to_string(number++) + " :", root->getPath(),
                           resources::IDS_SPECIFIES_THE_PATH_OF_THE_33684));
    if (project.getClasspathEntries().empty())
        return;
    rows.push_back(category("Classpath", resources::IDS_SPECIFIES_THE_CLASSPATHS_OF_THE));
    // Set back so that class-path rows are numbered from 1 again instead of carrying on from the
    // source paths.
    number = 1;
    for (const auto& entry : project.getClasspathEntries())
        rows.push_back(row("Classpath " + std::to_string(number++) + " :", entry->getPath(),
                           resources::IDS_SPECIFIES_THE_CLASSPATH_OF_THE));
}

void folderRows(const AdmFolder& folder, std::vector<PropertyRow>& rows) {
    rows.push_back(category("General", resources::IDS_SPECIFIES_THE_GENERAL_INFORMATION_OF_33693));
    // These kinds get a read-only name, matching what renameFromProperty refuses. Source roots are
    // refused there too but need no test here, because propertiesOf handles them before it gets to
    // this function.
    const bool readOnly = dynamic_cast<const AdmOutput*>(&folder) != nullptr ||
                          dynamic_cast<const AdmWeb*>(&folder) != nullptr ||
                          folder.getKind() == AdmFolder::kOutputSubfolder;
    rows.push_back(
        row("Folder Name", folder.getFileName(), resources::IDS_SPECIFIES_THE_NAME_OF_THE_33694, !readOnly));
    rows.push_back(row("Folder Path", folder.getPath(), resources::IDS_SPECIFIES_THE_PATH_OF_THE_33695));
}

std::string fileTypeName(const std::string& fileName, const AdmFileTypes* fileTypes) {
    const std::string extension = getFileExtension(fileName);
    std::string bare = extension;
    while (!bare.empty() && bare.front() == '.')
        bare.erase(bare.begin());
    if (fileTypes != nullptr)
        if (const AdmFileType* type = fileTypes->findByExtension(bare))
            return type->getName();
    return extension + " file";
}

void fileRows(const AdmFile& file, const PropertyContext& context, std::vector<PropertyRow>& rows) {
    rows.push_back(category("General", resources::IDS_SPECIFIES_THE_GENERAL_INFORMATION_OF));
    const std::string path = file.getPath();
    rows.push_back(row("File Name", file.getFileName(), resources::IDS_SPECIFIES_THE_NAME_OF_THE, true));
    rows.push_back(row("File Path", path, resources::IDS_SPECIFIES_THE_PATH_OF_THE));
    rows.push_back(row("File Type", fileTypeName(file.getFileName(), context.fileTypes),
                       resources::IDS_SPECIFIES_THE_NAME_OF_THE));
    struct stat info {};
    const bool onDisk = ::stat(path.c_str(), &info) == 0;
    // A loose file keeps the not-available text for time and size even when it exists on disk.
    const bool known = onDisk && file.getKind() != AdmFile::kLooseFile;
    std::string time = loadResourceString(resources::IDS_NOT_AVAILABLE);
    std::string size = time;
    if (known) {
        std::tm local{};
        const std::time_t seconds = info.st_mtime;
        localtime_r(&seconds, &local);
        // Two digits of the year, as the pane has always shown it.
        char text[40];
        // tm_mon counts from 0 and tm_year from 1900, so 5 March 2024, 14:07:09 arrives as month 2
        // and year 124 and prints as "05-03-24 14:07:09".
        std::snprintf(text, sizeof text, "%02d-%02d-%02d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
        time = text;
        size = std::to_string(static_cast<unsigned long long>(info.st_size)) + " bytes";
    }
    rows.push_back(row("Last Modified Time", time, resources::IDS_SPECIFIES_THE_DATA_AND_TIME));
    rows.push_back(row("Size", size, resources::IDS_SPECIFIES_THE_SIZE_OF_THE));
    // An id of 0 stands for "not open". It is also the result without a document host, so the
    // nonzero test in the next row guards the use of context.documents there.
    const DocumentHost::DocumentId document =
        context.documents != nullptr ? context.documents->findOpen(path) : 0;
    rows.push_back(row("Modified", yesNo(onDisk && document != 0 && context.documents->isModified(document)),
                       resources::IDS_SPECIFIES_IF_THE_FILE_HAS));
    // The null test on the file's project matters: without it, a file outside any project would
    // compare equal to a missing active project and read "Yes".
    const bool active = context.workspace != nullptr && file.getProject() != nullptr &&
                        context.workspace->getActiveProject() == file.getProject();
    rows.push_back(row("Active", yesNo(active), resources::IDS_SPECIFIES_IF_THE_FILE_IS));
}

} // namespace

// The order of the tests matters where kinds overlap: AdmSource is also an AdmFolder, so it must
// be tried first or source roots would get folder rows with an editable name. An item of none of
// the listed kinds gets a lone "General" category without a description. Only file rows use the
// context.
std::vector<PropertyRow> propertiesOf(const AdmBase* item, const PropertyContext& context) {
    std::vector<PropertyRow> rows;
    if (item == nullptr)
        return rows;
    if (const auto* workspace = dynamic_cast<const AdmWorkspace*>(item)) {
        workspaceRows(*workspace, rows);
    } else if (const auto* project = dynamic_cast<const AdmProject*>(item)) {
        projectRows(*project, rows);
    } else if (const auto* root = dynamic_cast<const AdmSource*>(item)) {
        rows.push_back(category("General", resources::IDS_SPECIFIES_THE_GENERAL_INFORMATION_OF_33690));
        rows.push_back(row("Source Path", root->getPath(), resources::IDS_SPECIFIES_THE_PATH_OF_THE_33684));
        struct stat info {};
        // A source root must be a directory; a plain file at that path reads "Invalid". Class-path
        // entries below only have to exist, since they may be jar files as well as folders.
        const bool folder = ::stat(root->getPath().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        rows.push_back(row("Validity", folder ? "Valid" : "Invalid",
                           resources::IDS_SPECIFIES_THE_VALIDITY_OF_THE_33692));
    } else if (const auto* folder = dynamic_cast<const AdmFolder*>(item)) {
        folderRows(*folder, rows);
    } else if (const auto* entry = dynamic_cast<const AdmClasspath*>(item)) {
        rows.push_back(category("General", resources::IDS_SPECIFIES_THE_GENERAL_INFORMATION_OF_33696));
        rows.push_back(row("Classpath", entry->getPath(), resources::IDS_SPECIFIES_THE_CLASSPATH_OF_THE));
        rows.push_back(row("Validity", exists(entry->getPath()) ? "Valid" : "Broken",
                           resources::IDS_SPECIFIES_THE_CLASSPATH_VALIDITY_OF));
    } else if (const auto* file = dynamic_cast<const AdmFile*>(item)) {
        fileRows(*file, context, rows);
    } else {
        rows.push_back(category("General", 0));
    }
    return rows;
}

std::vector<PropertyRow> documentPropertiesOf(const std::string& path) {
    std::vector<PropertyRow> rows;
    rows.push_back(category("General", resources::IDS_SPECIFIES_THE_GENERAL_INFORMATION_OF));
    const std::string base = getFileBaseName(path);
    // What an edit here would rename is open (the document may have no file); the name stays read-only.
    rows.push_back(row("File Name", base.empty() ? "Untitled  (file not save)" : base,
                       resources::IDS_SPECIFIES_THE_NAME_OF_THE));
    rows.push_back(row("File Path", path, resources::IDS_SPECIFIES_THE_PATH_OF_THE));
    return rows;
}

// Matches the caption to the item's kind, turns away protected folders, then validates the text
// and renames. The first two steps return false silently; from validation on, each failure is
// reported through the prompter. The new path is built from the item's present directory part, so
// the item changes its name but stays where it is.
bool renameFromProperty(AdmBase& item, const std::string& caption, const std::string& value,
                        UserPrompter& prompter) {
    auto* workspace = dynamic_cast<AdmWorkspace*>(&item);
    auto* folder = dynamic_cast<AdmFolder*>(&item);
    auto* file = dynamic_cast<AdmFile*>(&item);
    const bool renamesWorkspace = workspace != nullptr && caption == "Workspace Name";
    const bool renamesFolder = folder != nullptr && caption == "Folder Name";
    const bool renamesFile = file != nullptr && caption == "File Name";
    if (!renamesWorkspace && !renamesFolder && !renamesFile)
        return false;
    if (renamesFolder &&
        (dynamic_cast<AdmOutput*>(folder) != nullptr || dynamic_cast<AdmWeb*>(folder) != nullptr ||
         dynamic_cast<AdmSource*>(folder) != nullptr || folder->getKind() == AdmFolder::kOutputSubfolder))
        return false;
    // The workspace extension is added here, so "demo" becomes "demo.cws". The raw text is checked
    // as well as the result: an empty value would become ".cws", which passes isValidItemName by
    // itself.
    const std::string name = renamesWorkspace ? value + ".cws" : value;
    if (!isValidItemName(value) || !isValidItemName(name)) {
        prompter.inform(loadResourceString(resources::IDS_INVALID_ITEM_NAME), PromptIcon::Error);
        return false;
    }
    if (renamesWorkspace) {
        // The name is appended straight to the directory part, which therefore has to end in its
        // separator.
        if (workspace->rename(getDirectoryPart(workspace->getPath()) + name))
            return true;
        prompter.inform(loadResourceString(resources::IDS_ERROR_CANNOT_RENAME_WORKSPACE), PromptIcon::Error);
        return false;
    }
    // Past the workspace branch the item is known to be a folder or a file; the unchecked cast
    // relies on both deriving from AdmCustomFile.
    auto& custom = static_cast<AdmCustomFile&>(item);
    if (custom.renameOnDisk(getDirectoryPart(custom.getPath()) + name))
        return true;
    prompter.inform(loadResourceString(renamesFolder ? resources::IDS_ERROR_CANNOT_RENAME_FOLDER
                                                     : resources::IDS_ERROR_CANNOT_RENAME_FILE),
                    PromptIcon::Error);
    return false;
}

} // namespace talvor
