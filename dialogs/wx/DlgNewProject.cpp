/*
 * Gathers a project's settings over several pages and turns them into a plan that a callback
 * carries out. Moving on with Next fits the later pages to the chosen template and folder:
 * showKind adds or removes the web server page, and followPath passes the project path to the
 * source and class-path pages. OK reads the pages into a request, lets the plan check it, asks
 * about files that are already there and then calls create_. A cancelled question or a failure
 * leaves the wizard open.
 */
#include "dialogs/wx/DlgNewProject.h"

#include "core/ResourceStrings.h"
#include "dialogs/SourceRootFinder.h"
#include "dialogs/TemplateText.h"
#include "dialogs/wx/DlgEditProject.h"
#include "dialogs/wx/PageFit.h"
#include "dialogs/wx/WizardPictures.h"
#include "project/settings/ProfileRegistry.h"
#include "resources/StringTable.h"
#include "ui/wx/CMessageBoxDialog.h"

#include <filesystem>

namespace talvor {

DlgNewProject::DlgNewProject(wxWindow* parent, std::string templatesFolder, std::string defaultFolder,
                             ProjectServices& services, Create create)
    : DlgWizard1(parent, wxString::FromUTF8(loadResourceString(resources::IDS_NEW_PROJECT))),
      defaultFolder_(std::move(defaultFolder)), services_(services), create_(std::move(create)) {
    setHelpTopic("CreateProject.html");
    template_ = new DlgProjectTemplate(pageParent(), std::move(templatesFolder));
    general_ = new DlgProjectGeneral(pageParent(), defaultFolder_, -1);
    general_->setHelpTopic("CreateProjectGen.html");
    source_ = new DlgProjectSource(pageParent(), defaultFolder_, services.prompter);
    source_->setHelpTopic("CreateProjectSource.html");
    classpath_ = new DlgProjectClasspath(pageParent(), defaultFolder_, services.prompter);
    classpath_->setHelpTopic("CreateProjectClass.html");
    // The JDK page starts on the default profile.
    compiler_ = new DlgProjectCompiler(pageParent(), services.profiles, services.profiles.defaultCompiler());
    compiler_->setHelpTopic("CreateProjectJDK.html");
    template_->setOnClicked([this] { setSubtitle(template_->getDescription()); });
    template_->setOnNext([this] { nextPage(); });
    for (DlgWizardPane* page :
         std::initializer_list<DlgWizardPane*>{template_, general_, source_, classpath_, compiler_})
        addPage(page);
    showCurrentPage();
    PageFit::fitWizard(*this);
    setPicture(wxBitmapBundle(wizardHeaderPicture(WizardPicture::NewFile)));
    // The wizard opens on the template page, where OK is not offered; updateOk enables it later.
    okButton()->Disable();
    okButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOK(); });
    // The name is judged as it is typed: nothing closes or is written for a name the model refuses.
    general_->nameEdit()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        updateOk();
    });
    // The answer has three states: true keeps the files, false replaces them, and no value means
    // cancel, which stops OK with the wizard still open.
    askKeep_ = [this](const std::vector<std::string>& existing) {
        std::string list;
        for (const std::string& path : existing)
            list += "\n" + path;
        CMessageBoxDialog ask(this, wxString::FromUTF8("These files are there already:" + list), GetTitle(),
                              PromptIcon::Question, MessageBoxButtons::YesNoCancel);
        ask.buttonOf(kAnswerYes)->SetLabel("Keep");
        ask.buttonOf(kAnswerNo)->SetLabel("Replace");
        // Esc cancels: nothing is replaced by a key that means "not now".
        const int answer = ask.ShowModal();
        return answer == kAnswerCancel ? std::nullopt : std::optional<bool>(answer == kAnswerYes);
    };
    // Needs at least one file, as onOK makes sure. Each path is put after a line break, so a and b
    // give "\na\nb", and substr(1) drops the first break; on an empty list it would throw.
    askAddSources_ = [this](const std::string& folder, const std::vector<std::string>& files) {
        std::string list;
        for (const std::string& path : files)
            list += "\n" + path;
        CMessageBoxDialog ask(this,
                              wxString::FromUTF8(formatResourceString(resources::IDS_TEMPLATE_INTO_SOURCES,
                                                                      {folder, list.substr(1)})),
                              GetTitle(), PromptIcon::Question, MessageBoxButtons::YesNoCancel);
        ask.buttonOf(kAnswerYes)->SetLabel("Add");
        ask.buttonOf(kAnswerNo)->SetLabel("Leave Out");
        const int answer = ask.ShowModal();
        return answer == kAnswerCancel ? std::nullopt : std::optional<bool>(answer == kAnswerYes);
    };
}

DlgNewProject::~DlgNewProject() {
    // The pages are child windows and go with the wizard; the list pages empty themselves first.
    source_->clearList();
    classpath_->clearList();
}

void DlgNewProject::setProfilesCommands(std::function<bool(wxWindow*)> jdk,
                                        std::function<bool(wxWindow*)> servers) {
    compiler_->setProfilesCommand(std::move(jdk));
    // Kept as well as passed on, because the server page may not exist yet and is built anew each
    // time a web template is chosen again.
    serverProfiles_ = std::move(servers);
    if (webServer_ != nullptr)
        webServer_->setProfilesCommand(serverProfiles_);
}

void DlgNewProject::showKind() {
    const ProjectTemplates::Template* chosen = template_->selectedTemplate();
    const std::string name = chosen != nullptr ? chosen->name : std::string();
    // The empty project shares the application's kind but not its picture.
    std::string key = name;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can have for non-ASCII text.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    wxBitmap picture;
    if (key == "empty project")
        picture = wizardHeaderPicture(WizardPicture::NewFile);
    else if (key == "java application")
        picture = wizardHeaderPicture(WizardPicture::JavaApplication);
    else if (key == "applet application")
        picture = wizardHeaderPicture(WizardPicture::AppletApplication);
    else if (key == "web application")
        picture = wizardHeaderPicture(WizardPicture::WebApplication);
    // A template with another name leaves the bitmap invalid and so gets an empty bundle in place
    // of a picture.
    setPicture(picture.IsOk() ? wxBitmapBundle(picture) : wxBitmapBundle());

    const bool web = ProjectTemplates::kindOf(name) == ProjectTemplates::Kind::Web;
    // The server page exists just while a web template is chosen, so webServer_ also tells whether
    // it is there; repeated calls with the same kind change nothing here.
    if (web && webServer_ == nullptr) {
        // The frame's current server profile, else the default one.
        ProfileRegistry& profiles = services_.profiles;
        AdmServer* current =
            profiles.activeServer() != nullptr ? profiles.activeServer() : profiles.defaultServer();
        webServer_ = new DlgProjectWebServer(pageParent(), profiles, current, false, std::string());
        webServer_->setHelpTopic(std::string());
        if (serverProfiles_)
            webServer_->setProfilesCommand(serverProfiles_);
        addPage(webServer_);
        // The wizard was fitted without this page, so its size is worked out again.
        PageFit::fitWizard(*this);
    } else if (!web && webServer_ != nullptr) {
        // Taken out of the wizard before it is destroyed, and the pointer cleared, since
        // setProfilesCommands and request() use it whenever it is not null.
        removePage(webServer_);
        webServer_->Destroy();
        webServer_ = nullptr;
    }
    general_->showWebControls(web);
}

// Runs on Next and again from request(), so a path changed just before OK still reaches the other
// pages. For /work/demo the suggested source folder is /work/demo/src.
void DlgNewProject::followPath() {
    general_->readControls();
    const std::string path = general_->getProjectPath();
    source_->setDefaultSourceText((std::filesystem::path(path) / "src").string());
    source_->setBaseFolder(path);
    classpath_->setDefaultFolder(path);
    classpath_->list()->setBaseFolder(path);
    // A tree that is there already: its packages' folders are the sources, not a new src folder.
    if (path != searchedPath_) {
        // Each new path is searched once; going back and forth with the same path does not offer
        // the folders again over the user's choices.
        searchedPath_ = path;
        source_->offerFolders(SourceRootFinder::findRoots(path), path);
    }
}

// Both updates come before the move, since the base class then steps through a page list that must
// already fit the template, to a page that should show the current path.
void DlgNewProject::nextPage() {
    showKind();
    followPath();
    DlgWizard1::nextPage();
    updateOk();
}

void DlgNewProject::previousPage() {
    DlgWizard1::previousPage();
    updateOk();
}

void DlgNewProject::updateOk() {
    // The name is taken from the page's stored values, so the controls have to be read first.
    general_->readControls();
    const std::string problem = NewProjectPlan::nameProblem(general_->getProjectName());
    // The first page chooses the template: no line there; an untouched name is no fault yet.
    general_->setProblem(general_->getProjectName().empty() ? std::string() : problem);
    // The problem itself decides, not the line shown: for an empty name the line is blank even if
    // there is a problem. Going back to the first page turns OK off again.
    okButton()->Enable(currentIndex() > 0 && problem.empty());
}

// The form as the plan needs it, with defaults filled in for a blank folder, output path and
// server.
NewProjectPlan::Request DlgNewProject::request() {
    followPath();
    const ProjectTemplates::Template* chosen = template_->selectedTemplate();
    const ProjectPageValues values =
        DlgEditProject::valuesOf(*general_, *source_, *classpath_, *compiler_, webServer_);
    NewProjectPlan::Request request;
    request.name = values.name;
    request.folder = values.path;
    if (request.folder.empty()) {
        std::string name = values.name;
        // Trims the blanks around the name for the folder only; request.name stays as typed. From
        // "  demo " the first erase leaves "demo " and the second "demo". A name of blanks alone
        // becomes empty: the first erase clears it, and npos + 1 wraps to 0 in the second.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        request.folder = (std::filesystem::path(defaultFolder_) / name).string();
    }
    request.outputPath = values.outputPath.empty() ? std::string("output") : values.outputPath;
    request.sourceFolders = values.sourceLines;
    request.classpath = values.classpathLines;
    if (chosen != nullptr) {
        request.templateName = chosen->name;
        request.templateInfoPath = chosen->infoPath;
        // The web folder is taken for web templates only, so for another kind the request's field
        // is left as it is.
        if (ProjectTemplates::kindOf(chosen->name) == ProjectTemplates::Kind::Web)
            request.webFolder = values.webPath;
    }
    request.jdk = values.jdk;
    request.externalServer = values.externalServer;
    request.externalServerPath = values.externalServerPath;
    // No row chosen: the frame's current server profile.
    request.server = values.server != nullptr ? values.server : services_.profiles.activeServer();
    request.date = TemplateText::dateNow();
    return request;
}

bool DlgNewProject::onOK() {
    lastError_.clear();
    // Enter presses OK even while it is greyed.
    if (!okButton()->IsEnabled())
        return false;
    // request() also brings the pages up to date with the path, so the plan sees the same values
    // as the pages show.
    const NewProjectPlan::Request asked = request();
    NewProjectPlan plan;
    if (template_->selectedTemplate() == nullptr) {
        lastError_ = loadResourceString(resources::IDS_PLEASE_SELECT_A_PROJECT_TEMPLATE);
    } else if (plan.prepare(asked, &lastError_)) {
        // A tree that is there already: the template's Main.java goes into it only when asked for.
        if (const std::vector<std::string> into = plan.sourcesIntoExistingTree();
            !into.empty() && askAddSources_) {
            // Add leaves the plan as it is, Leave Out drops the template's sources, and Cancel
            // ends OK before anything is created.
            const std::optional<bool> add = askAddSources_(plan.firstSourceFolder(), into);
            if (!add)
                return false;
            if (!*add)
                plan.leaveOutSources();
        }
        // Asked after the sources may have been left out, so the list fits the plan as it now
        // stands.
        const std::vector<std::string> existing = plan.existingFiles();
        // With no existing files, or no question set, the answer counts as keep, so nothing is
        // replaced without the user's word.
        const std::optional<bool> keep =
            !existing.empty() && askKeep_ ? askKeep_(existing) : std::optional<bool>(true);
        if (!keep)
            return false;
        // The callback takes the opposite flag, whether to replace: Keep passes false and Replace
        // passes true. The wizard closes only when the callback reports success.
        if (create_ && create_(plan, !*keep, &lastError_)) {
            endDialog(wxID_OK);
            return true;
        }
    }
    // Cancelled questions have returned above without a message; what arrives here is a missing
    // template, a refused plan or a failed creation.
    if (!lastError_.empty() && !quiet_)
        CMessageBoxDialog(this, wxString::FromUTF8(lastError_), GetTitle(), PromptIcon::Error,
                          MessageBoxButtons::Ok)
            .ShowModal();
    return false;
}

} // namespace talvor
