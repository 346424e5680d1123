/*
 * Turns the project tree's selection into a context menu in two steps. ProjectSelectionFacts::of
 * reads the model once and condenses the selected items into plain values;
 * ProjectMenuBuilder::buildMenu then picks a menu from those values without touching the model
 * again. The facts describe the first item, apart from the count, the external flag and the check
 * that the items share one class. The menus are lists of command and text ids, and no state is
 * kept between calls.
 */
#include "panes/ProjectMenuBuilder.h"

#include "core/PathUtils.h"
#include "project/model/AdmClasspath.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmGroup.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/AdmWeb.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"

#include <typeinfo>

namespace talvor {

namespace {

using Kind = ProjectSelectionFacts::Kind;
using Entry = ProjectMenuBuilder::MenuEntry;

constexpr Entry kMenuSeparator{0, 0};

// Tests the derived classes before the general one: source, output and web roots are folders too,
// so testing AdmFolder earlier would report a source root as Kind::Folder and give it the wrong
// menu. A new folder class needs its test above the AdmFolder one.
Kind kindOf(const AdmBase& item) {
    if (dynamic_cast<const AdmWorkspace*>(&item) != nullptr)
        return Kind::Workspace;
    if (dynamic_cast<const AdmProject*>(&item) != nullptr)
        return Kind::Project;
    if (dynamic_cast<const AdmSource*>(&item) != nullptr)
        return Kind::SourceFolder;
    if (dynamic_cast<const AdmOutput*>(&item) != nullptr)
        return Kind::OutputFolder;
    if (dynamic_cast<const AdmWeb*>(&item) != nullptr)
        return Kind::WebFolder;
    if (dynamic_cast<const AdmFolder*>(&item) != nullptr)
        return Kind::Folder;
    if (dynamic_cast<const AdmClasspath*>(&item) != nullptr)
        return Kind::Classpath;
    if (dynamic_cast<const AdmGroup*>(&item) != nullptr)
        return Kind::ExternalGroup;
    if (dynamic_cast<const AdmFile*>(&item) != nullptr)
        return Kind::File;
    return Kind::None;
}

// Ignores ASCII case by lowering the file's extension. The candidates are compared as given, so
// they have to be lower case and carry the dot: Main.JAVA becomes .java and matches ".java".
bool hasExtension(const std::string& fileName, std::initializer_list<const char*> extensions) {
    const std::string extension = lowerAscii(getFileExtension(fileName));
    for (const char* candidate : extensions)
        if (extension == candidate)
            return true;
    return false;
}

std::vector<Entry> workspaceMenu() {
    return {{kCmdAddNewProject, resources::IDS_ADD_NEW_PROJECT},
            {kCmdAddExistingProject, resources::IDS_ADD_EXISTING_PROJECT},
            kMenuSeparator,
            {kCmdSaveWorkspace, resources::IDS_SAVE_33428},
            {kCmdSaveWorkspaceAs, resources::IDS_SAVE_AS_33429},
            kMenuSeparator,
            {kCmdRefreshWorkspace, resources::IDS_REFRESH_33426},
            {kCmdCloseWorkspace, resources::IDS_CLOSE_33427}};
}

std::vector<Entry> projectMenu(bool valid) {
    // A project whose file did not open can still be taken out of the workspace, but the commands
    // that work on its contents are held back.
    if (!valid)
        return {{kCmdRemoveProject, resources::IDS_REMOVE_FROM_WORKSPACE_33432}};
    return {{kCmdNewClass, resources::IDS_CREATE_NEW_CLASS_33414},
            {kCmdNewInterface, resources::IDS_CREATE_NEW_INTERFACE_33415},
            {kCmdCreatePackage, resources::IDS_CREATE_NEW_PACKAGE},
            kMenuSeparator,
            {kCmdCompileProject, resources::IDS_BUILD_PROJECT_33419},
            {kCmdRun, resources::IDS_RUN_33417},
            {kCmdGenerateAntScript, resources::IDS_GENERATE_ANT_SCRIPT},
            kMenuSeparator,
            {kCmdSetAsActive, resources::IDS_SET_AS_ACTIVE},
            kMenuSeparator,
            {kCmdSaveProject, resources::IDS_SAVE_33428},
            {kCmdSaveProjectAs, resources::IDS_SAVE_AS_33429},
            {kCmdRemoveProject, resources::IDS_REMOVE_FROM_WORKSPACE_33432},
            kMenuSeparator,
            {kCmdLocateInPackageView, resources::IDS_SWITCH_TO_PACKAGE_VIEW_33433},
            kMenuSeparator,
            {kCmdProperties, resources::IDS_PROPERTIES_33434}};
}

std::vector<Entry> sourceFolderMenu() {
    return {{kCmdCompileFile, resources::IDS_COMPILE_33431},
            kMenuSeparator,
            {kCmdNewFolder, resources::IDS_CREATE_NEW_FOLDER_33420},
            {kCmdNewFile, resources::IDS_CREATE_NEW_FILE_33421},
            {kCmdNewClass, resources::IDS_CREATE_NEW_CLASS_33414},
            {kCmdNewInterface, resources::IDS_CREATE_NEW_INTERFACE_33415},
            kMenuSeparator,
            {kCmdImportFolder, resources::IDS_IMPORT_FOLDER_33422},
            {kCmdImportFiles, resources::IDS_IMPORT_FILES_33423},
            kMenuSeparator,
            {kCmdPaste, resources::IDS_PASTE_33413},
            {kCmdDelete, resources::IDS_DELETE_33412},
            {kCmdExclude, resources::IDS_EXCLUDE_33425},
            kMenuSeparator,
            {kCmdLocateInPackageView, resources::IDS_SWITCH_TO_PACKAGE_VIEW_33433}};
}

std::vector<Entry> outputFolderMenu() {
    return {{kCmdNewFolder, resources::IDS_CREATE_NEW_FOLDER_33420},
            {kCmdNewFile, resources::IDS_CREATE_NEW_FILE_33421},
            kMenuSeparator,
            {kCmdImportFolder, resources::IDS_IMPORT_FOLDER_33422},
            {kCmdImportFiles, resources::IDS_IMPORT_FILES_33423},
            kMenuSeparator,
            {kCmdPaste, resources::IDS_PASTE_33413}};
}

// A folder below a source root gets three more rows than others: the interface command in the
// first block, and a separator with the package view command at the end. That makes 14 entries
// against 11.
std::vector<Entry> folderMenu(bool inSourceTree) {
    std::vector<Entry> menu{{kCmdNewFolder, resources::IDS_CREATE_NEW_FOLDER_33420},
                            {kCmdNewFile, resources::IDS_CREATE_NEW_FILE_33421}};
    if (inSourceTree)
        menu.push_back({kCmdNewInterface, resources::IDS_CREATE_NEW_INTERFACE_33415});
    menu.insert(menu.end(), {kMenuSeparator,
                             {kCmdImportFolder, resources::IDS_IMPORT_FOLDER_33422},
                             {kCmdImportFiles, resources::IDS_IMPORT_FILES_33423},
                             kMenuSeparator,
                             {kCmdCopy, resources::IDS_COPY_33411},
                             {kCmdCut, resources::IDS_CUT_33410},
                             {kCmdPaste, resources::IDS_PASTE_33413},
                             {kCmdDelete, resources::IDS_DELETE_33412},
                             {kCmdRename, resources::IDS_RENAME_33424}});
    if (inSourceTree)
        menu.insert(menu.end(),
                    {kMenuSeparator, {kCmdLocateInPackageView, resources::IDS_SWITCH_TO_PACKAGE_VIEW_33433}});
    return menu;
}

std::vector<Entry> fileMenu(const ProjectSelectionFacts& facts) {
    const Entry copy{kCmdCopy, resources::IDS_COPY_33411}, cut{kCmdCut, resources::IDS_CUT_33410},
        del{kCmdDelete, resources::IDS_DELETE_33412}, rename{kCmdRename, resources::IDS_RENAME_33424};
    const Entry outline{kCmdOpenAndShowOutline, resources::IDS_SWITCH_TO_OUTLINE_VIEW_33437};
    // Several files get a short menu without rename or outline. Whether compile is offered hangs
    // on the first file's name, while one external file anywhere in the selection rules it out.
    // Three .java files of a project give compile, separator, copy, cut and delete.
    if (facts.count >= 2) {
        std::vector<Entry> menu;
        if (!facts.anyExternal && hasExtension(facts.fileName, {".java"}))
            menu.insert(menu.end(), {{kCmdCompileFile, resources::IDS_COMPILE_33431}, kMenuSeparator});
        menu.insert(menu.end(), {copy, cut, del});
        return menu;
    }
    // Tested before the extension, so a lone external .java file gets exclude here and no compile,
    // rename or outline entry.
    if (facts.fileKind == AdmFile::kExternalFile)
        return {copy, cut, del, kMenuSeparator, {kCmdExclude, resources::IDS_EXCLUDE_33425}};
    if (hasExtension(facts.fileName, {".java"}))
        return {{kCmdCompileFile, resources::IDS_COMPILE_33431},
                kMenuSeparator,
                copy,
                cut,
                del,
                rename,
                kMenuSeparator,
                outline};
    // Special entries are gathered first and the shared edit commands follow. For a web file
    // page.jsp this gives dynamic page, static page, separator, copy, cut, delete, rename,
    // separator and outline, nine entries.
    std::vector<Entry> menu;
    // Adds no separator of its own: a .jsp name also passes the next test, which adds one after
    // the static page entry.
    if (hasExtension(facts.fileName, {".jsp"}) && facts.fileKind == AdmFile::kWebFile)
        menu.push_back({kCmdViewDynamicPage, resources::IDS_VIEW_AS_DYNAMIC_PAGE_34044});
    if (hasExtension(facts.fileName, {".htm", ".html", ".jsp"}))
        menu.insert(menu.end(),
                    {{kCmdOpenInBrowser, resources::IDS_VIEW_AS_STATIC_PAGE_33438}, kMenuSeparator});
    // Needs the three facts together: a .class file that is not an output file, or one in a
    // project of another type, gets the plain edit commands.
    if (hasExtension(facts.fileName, {".class"}) && facts.projectType == 1 &&
        facts.fileKind == AdmFile::kOutputFile)
        menu.insert(menu.end(),
                    {{kCmdGenerateHtmlFile, resources::IDS_GENERATE_HTML_FILE_33440}, kMenuSeparator});
    // Compares the whole name with its case, unlike the extension tests, so Build.xml does not get
    // this entry. A matching file still gets the outline entry below through .xml.
    if (facts.fileName == "build.xml")
        menu.insert(menu.end(),
                    {{kCmdRunDefaultTarget, resources::IDS_RUN_DEFAULT_TARGET_34045}, kMenuSeparator});
    menu.insert(menu.end(), {copy, cut, del, rename});
    if (hasExtension(facts.fileName, {".htm", ".html", ".jsp", ".xml"}))
        menu.insert(menu.end(), {kMenuSeparator, outline});
    return menu;
}

} // namespace

// Judges the selection by its first item and compares the others with it. An empty selection or a
// null first item leaves kind at None, though count still holds the size given.
ProjectSelectionFacts ProjectSelectionFacts::of(const std::vector<AdmBase*>& selected) {
    ProjectSelectionFacts facts;
    facts.count = selected.size();
    if (selected.empty() || selected.front() == nullptr)
        return facts;
    const AdmBase& first = *selected.front();
    for (const AdmBase* item : selected) {
        // Exact classes are compared, so a source root and an ordinary folder are mixed although
        // both are folders. The early return leaves name, file kind and project type at their
        // defaults; buildMenu does not read them for Mixed.
        if (item == nullptr || typeid(*item) != typeid(first)) {
            facts.kind = Kind::Mixed;
            return facts;
        }
        if (const auto* file = dynamic_cast<const AdmFile*>(item);
            file != nullptr && file->getKind() == AdmFile::kExternalFile)
            facts.anyExternal = true;
    }
    facts.kind = kindOf(first);
    if (const auto* project = dynamic_cast<const AdmProject*>(&first))
        facts.projectValid = project->isAvailable();
    if (const auto* folder = dynamic_cast<const AdmFolder*>(&first))
        facts.folderInSourceTree = folder->getKind() == AdmFolder::kSourceFolder;
    if (const auto* file = dynamic_cast<const AdmFile*>(&first)) {
        facts.fileName = file->getFileName();
        facts.fileKind = file->getKind();
        // A file without a project keeps the type at -1, which fails the project type test in
        // fileMenu.
        if (file->getProject() != nullptr)
            facts.projectType = file->getProject()->getProjectType();
    }
    return facts;
}

std::vector<ProjectMenuBuilder::MenuEntry> ProjectMenuBuilder::buildMenu(const ProjectSelectionFacts& facts) {
    switch (facts.kind) {
    case Kind::Workspace:
        return workspaceMenu();
    case Kind::Project:
        return projectMenu(facts.projectValid);
    case Kind::SourceFolder:
        return sourceFolderMenu();
    case Kind::OutputFolder:
    case Kind::WebFolder:
        return outputFolderMenu();
    case Kind::Folder:
        return folderMenu(facts.folderInSourceTree);
    case Kind::Classpath:
        return {{kCmdExcludeClasspath, resources::IDS_EXCLUDE_33425}};
    case Kind::ExternalGroup:
        return {{kCmdHideExternalFiles, resources::IDS_HIDE_EXTERNAL_FILES_33776}};
    case Kind::File:
        return fileMenu(facts);
    case Kind::None:
    case Kind::Mixed:
        break;
    }
    return {};
}

} // namespace talvor
