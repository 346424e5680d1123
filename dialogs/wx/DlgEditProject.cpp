/*
 * Edits an open project through a set of pages that the constructor fills and valuesOf() reads
 * back. Apply and OK both go through applyPages(), which passes the values to applyProjectPages()
 * and acts on the outcome; OK closes the dialog only when the values were applied or the project
 * is read-only. items_ leads from a page kind to its tree item and titles_ from a pane to its
 * heading, so a new page needs an entry in both. webServer_ stays null unless the project is an
 * AdmJspProject.
 */
#include "dialogs/wx/DlgEditProject.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "dialogs/wx/DlgProjectClasspath.h"
#include "dialogs/wx/DlgProjectCompiler.h"
#include "dialogs/wx/DlgProjectGeneral.h"
#include "dialogs/wx/DlgProjectSource.h"
#include "dialogs/wx/DlgProjectWebServer.h"
#include "project/model/AdmJspProject.h"
#include "project/model/ProjectServices.h"
#include "resources/StringTable.h"

namespace talvor {

DlgEditProject::DlgEditProject(wxWindow* parent, AdmProject& project, int startPage,
                               const std::string& defaultFolder)
    : DlgWizard2(parent, wxString::FromUTF8(loadResourceString(resources::IDS_PROJECT_PROPERTIES))),
      project_(project) {
    setHelpTopic("ProjectProp.html");
    UserPrompter& prompter = project.services().prompter;
    ProfileRegistry& profiles = project.services().profiles;
    auto* web = dynamic_cast<AdmJspProject*>(&project);
    const std::string folder = project.getProjectFolder();

    general_ = new DlgProjectGeneral(pageParent(), defaultFolder, project.getProjectType());
    general_->setAll(project.getName(), getDirectoryPart(project.getPath()), project.getOutputPath(),
                     web != nullptr ? web->webRootPath() : std::string());
    items_[ProjectPage::General] = addPage(general_);
    titles_[general_] = DlgProjectGeneral::getTitle();

    source_ = new DlgProjectSource(pageParent(), defaultFolder, prompter);
    std::vector<std::string> lines;
    // The lines are made relative to the project folder, which the page also receives as its base
    // folder; the two must be the same folder.
    for (const auto& root : project.getSourceRoots())
        lines.push_back(toRelativePath(root->getPath(), folder));
    source_->setLines(lines);
    source_->removePlaceholder();
    source_->setBaseFolder(folder);
    items_[ProjectPage::Source] = addPage(source_);
    titles_[source_] = DlgProjectSource::getTitle();

    classpath_ = new DlgProjectClasspath(pageParent(), defaultFolder, prompter);
    // The vector is reused: without clearing it the source roots would be listed as classpath
    // entries too.
    lines.clear();
    for (const auto& entry : project.getClasspathEntries())
        lines.push_back(toRelativePath(entry->getPath(), folder));
    classpath_->setLines(lines);
    classpath_->list()->setBaseFolder(folder);
    items_[ProjectPage::Classpath] = addPage(classpath_);
    titles_[classpath_] = DlgProjectClasspath::getTitle();

    compiler_ = new DlgProjectCompiler(pageParent(), profiles, project.getAssignedCompiler());
    compiler_->setPreviewProject(&project);
    items_[ProjectPage::Jdk] = addPage(compiler_);
    titles_[compiler_] = DlgProjectCompiler::getTitle();

    if (web != nullptr) {
        webServer_ = new DlgProjectWebServer(pageParent(), profiles, web->getServerProfile(),
                                             web->isExternalServer(), web->getServerHomePath());
        items_[ProjectPage::WebServer] = addPage(webServer_);
        titles_[webServer_] = DlgProjectWebServer::getTitle();
    }

    // General is the fallback, also when the Web Server page is asked for on a project that has
    // none.
    ProjectPage first = ProjectPage::General;
    if (startPage == kSourcePage)
        first = ProjectPage::Source;
    else if (startPage == kClasspathPage)
        first = ProjectPage::Classpath;
    else if (startPage == kJdkPage)
        first = ProjectPage::Jdk;
    else if (startPage == kWebServerPage && webServer_ != nullptr)
        first = ProjectPage::WebServer;
    // Must come after all pages are added, since it looks in items_ and titles_.
    showProjectPage(first);

    // The handlers do not skip their events, so onOK() can keep the dialog open. Closing the
    // window takes the same way as Cancel.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { onCancel(); });
}

void DlgEditProject::setProfilesCommands(std::function<bool(wxWindow*)> jdk,
                                         std::function<bool(wxWindow*)> servers) {
    compiler_->setProfilesCommand(std::move(jdk));
    if (webServer_ != nullptr)
        webServer_->setProfilesCommand(std::move(servers));
}

// A page that was not added has no item, so the selection then stays where it is.
void DlgEditProject::showProjectPage(ProjectPage page) {
    const auto at = items_.find(page);
    if (at != items_.end())
        pageTree()->SelectItem(at->second);
    // Selecting the item already selected sends no event.
    onPageSelected();
}

// The base class runs first, so the title from titles_ is the one that remains.
void DlgEditProject::onPageSelected() {
    DlgWizard2::onPageSelected();
    if (DlgWizardPane* page = selectedPage()) {
        const auto title = titles_.find(page);
        if (title != titles_.end())
            titleText()->SetLabel(title->second);
    }
}

ProjectPageValues DlgEditProject::pageValues() {
    return valuesOf(*general_, *source_, *classpath_, *compiler_, webServer_);
}

ProjectPageValues DlgEditProject::valuesOf(DlgProjectGeneral& general, const DlgProjectSource& source,
                                           const DlgProjectClasspath& classpath,
                                           const DlgProjectCompiler& compiler,
                                           const DlgProjectWebServer* webServer) {
    // Has to run before the getters below are asked, which is why the General page is the one
    // passed as non-const.
    general.readControls();
    ProjectPageValues values;
    values.name = general.getProjectName();
    values.path = general.getProjectPath();
    values.outputPath = general.getOutputPath();
    values.webPath = general.getWebPath();
    values.sourceLines = source.lines();
    values.classpathLines = classpath.lines();
    values.jdk = compiler.selectedProfile();
    // Without a web server page the server values keep their defaults.
    if (webServer != nullptr) {
        values.externalServer = webServer->usesExternalServer();
        values.externalServerPath = webServer->getExternalServerPath();
        values.server = webServer->selectedProfile();
    }
    return values;
}

// On a refusal the page at fault is shown, except for a read-only project, where no page is to
// blame. A result that is neither Refused nor Applied still updates the output path, but leaves
// applied_ alone.
ProjectApplyResult DlgEditProject::applyPages() {
    const ProjectApplyOutcome outcome = applyProjectPages(project_, pageValues(), refreshTree_);
    if (outcome.result == ProjectApplyResult::Refused && !project_.isReadOnly()) {
        showProjectPage(outcome.page);
        if (outcome.page == ProjectPage::General)
            general_->focusPath();
    }
    if (outcome.result != ProjectApplyResult::Refused)
        general_->setOutputPath(outcome.outputPath);
    // applied_ is not cleared again, so wasApplied() stays true when an Apply is followed by a
    // refused one or by Cancel.
    if (outcome.result == ProjectApplyResult::Applied) {
        applied_ = true;
        // The command follows the roots and entries just applied.
        compiler_->setPreviewProject(&project_);
    }
    return outcome.result;
}

// The result is not needed: Apply leaves the dialog open whatever comes out.
void DlgEditProject::apply() {
    applyPages();
}

// Any result but Applied leaves a writable project's dialog open with its lists intact, so the
// user can correct the values and try again.
void DlgEditProject::onOK() {
    const ProjectApplyResult result = applyPages();
    if (result == ProjectApplyResult::Applied) {
        source_->clearList();
        classpath_->clearList();
        endDialog(wxID_OK);
    } else if (project_.isReadOnly()) {
        // Nothing can be changed: told, and the dialog closes without applying.
        onCancel();
    }
}

// Discards only what is still in the controls; values saved by an earlier Apply stay in the
// project.
void DlgEditProject::onCancel() {
    source_->clearList();
    classpath_->clearList();
    endDialog(wxID_CANCEL);
}

} // namespace talvor
