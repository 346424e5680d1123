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

#include <typeinfo>

namespace talvor {

namespace {

using Kind = ProjectSelectionFacts::Kind;
using Entry = ProjectMenuBuilder::MenuEntry;

constexpr Entry kSeparator{0, 0};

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

bool hasExtension(const std::string& fileName, std::initializer_list<const char*> extensions) {
    const std::string extension = lowerAscii(getFileExtension(fileName));
    for (const char* candidate : extensions)
        if (extension == candidate)
            return true;
    return false;
}

std::vector<Entry> workspaceMenu() {
    return {{kCmdAddNewProject, 33435},    {kCmdAddExistingProject, 33436}, kSeparator,
            {kCmdSaveWorkspace, 33428},    {kCmdSaveWorkspaceAs, 33429},    kSeparator,
            {kCmdRefreshWorkspace, 33426}, {kCmdCloseWorkspace, 33427}};
}

std::vector<Entry> projectMenu(bool valid) {
    if (!valid)
        return {{kCmdRemoveProject, 33432}};
    return {{kCmdNewClass, 33414},
            {kCmdNewInterface, 33415},
            {kCmdCreatePackage, 33416},
            kSeparator,
            {kCmdCompileProject, 33419},
            {kCmdRun, 33417},
            {kCmdGenerateAntScript, 33450},
            kSeparator,
            {kCmdSetAsActive, 33451},
            kSeparator,
            {kCmdSaveProject, 33428},
            {kCmdSaveProjectAs, 33429},
            {kCmdRemoveProject, 33432},
            kSeparator,
            {kCmdLocateInPackageView, 33433},
            kSeparator,
            {kCmdProperties, 33434}};
}

std::vector<Entry> sourceFolderMenu() {
    return {{kCmdCompileFile, 33431},
            kSeparator,
            {kCmdNewFolder, 33420},
            {kCmdNewFile, 33421},
            {kCmdNewClass, 33414},
            {kCmdNewInterface, 33415},
            kSeparator,
            {kCmdImportFolder, 33422},
            {kCmdImportFiles, 33423},
            kSeparator,
            {kCmdPaste, 33413},
            {kCmdDelete, 33412},
            {kCmdExclude, 33425},
            kSeparator,
            {kCmdLocateInPackageView, 33433}};
}

std::vector<Entry> outputFolderMenu() {
    return {{kCmdNewFolder, 33420},   {kCmdNewFile, 33421}, kSeparator,        {kCmdImportFolder, 33422},
            {kCmdImportFiles, 33423}, kSeparator,           {kCmdPaste, 33413}};
}

std::vector<Entry> folderMenu(bool inSourceTree) {
    std::vector<Entry> menu{{kCmdNewFolder, 33420}, {kCmdNewFile, 33421}};
    if (inSourceTree)
        menu.push_back({kCmdNewInterface, 33415});
    menu.insert(menu.end(), {kSeparator,
                             {kCmdImportFolder, 33422},
                             {kCmdImportFiles, 33423},
                             kSeparator,
                             {kCmdCopy, 33411},
                             {kCmdCut, 33410},
                             {kCmdPaste, 33413},
                             {kCmdDelete, 33412},
                             {kCmdRename, 33424}});
    if (inSourceTree)
        menu.insert(menu.end(), {kSeparator, {kCmdLocateInPackageView, 33433}});
    return menu;
}

std::vector<Entry> fileMenu(const ProjectSelectionFacts& facts) {
    const Entry copy{kCmdCopy, 33411}, cut{kCmdCut, 33410}, del{kCmdDelete, 33412}, rename{kCmdRename, 33424};
    const Entry outline{kCmdOpenAndShowOutline, 33437};
    if (facts.count >= 2) {
        std::vector<Entry> menu;
        if (!facts.anyExternal && hasExtension(facts.fileName, {".java"}))
            menu.insert(menu.end(), {{kCmdCompileFile, 33431}, kSeparator});
        menu.insert(menu.end(), {copy, cut, del});
        return menu;
    }
    if (facts.fileKind == AdmFile::kExternalFile)
        return {copy, cut, del, kSeparator, {kCmdExclude, 33425}};
    if (hasExtension(facts.fileName, {".java"}))
        return {{kCmdCompileFile, 33431}, kSeparator, copy, cut, del, rename, kSeparator, outline};
    std::vector<Entry> menu;
    if (hasExtension(facts.fileName, {".jsp"}) && facts.fileKind == AdmFile::kWebFile)
        menu.push_back({kCmdViewDynamicPage, 34044});
    if (hasExtension(facts.fileName, {".htm", ".html", ".jsp"}))
        menu.insert(menu.end(), {{kCmdOpenInBrowser, 33438}, kSeparator});
    if (hasExtension(facts.fileName, {".class"}) && facts.projectType == 1 &&
        facts.fileKind == AdmFile::kOutputFile)
        menu.insert(menu.end(), {{kCmdGenerateHtmlFile, 33440}, kSeparator});
    if (facts.fileName == "build.xml")
        menu.insert(menu.end(), {{kCmdRunDefaultTarget, 34045}, kSeparator});
    menu.insert(menu.end(), {copy, cut, del, rename});
    if (hasExtension(facts.fileName, {".htm", ".html", ".jsp", ".xml"}))
        menu.insert(menu.end(), {kSeparator, outline});
    return menu;
}

} // namespace

ProjectSelectionFacts ProjectSelectionFacts::of(const std::vector<AdmBase*>& selected) {
    ProjectSelectionFacts facts;
    facts.count = selected.size();
    if (selected.empty() || selected.front() == nullptr)
        return facts;
    const AdmBase& first = *selected.front();
    for (const AdmBase* item : selected) {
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
        return {{kCmdExcludeClasspath, 33425}};
    case Kind::ExternalGroup:
        return {{kCmdHideExternalFiles, 33776}};
    case Kind::File:
        return fileMenu(facts);
    case Kind::None:
    case Kind::Mixed:
        break;
    }
    return {};
}

} // namespace talvor
