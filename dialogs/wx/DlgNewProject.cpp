#include "dialogs/wx/DlgNewProject.h"

#include "core/ResourceStrings.h"
#include "dialogs/TemplateText.h"
#include "dialogs/wx/WizardPictures.h"

#include <wx/msgdlg.h>

namespace talvor {

DlgNewProject::DlgNewProject(wxWindow* parent, std::string templatesFolder, std::string defaultFolder,
                             Create create)
    : DlgWizard1(parent, wxString::FromUTF8(loadResourceString(33659))), create_(std::move(create)) {
    setHelpTopic("CreateProject.html");
    template_ = new DlgProjectTemplate(pageParent(), std::move(templatesFolder));
    basics_ = new DlgProjectBasics(pageParent(), std::move(defaultFolder));
    template_->setOnClicked([this] { setSubtitle(template_->getDescription()); });
    template_->setOnNext([this] { nextPage(); });
    addPage(template_);
    addPage(basics_);
    showCurrentPage();
    setPicture(wxBitmapBundle(wizardHeaderPicture(WizardPicture::NewFile)));
    okButton()->Disable();
    okButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOK(); });
    askKeep_ = [this](const std::vector<std::string>& existing) {
        std::string list;
        for (const std::string& path : existing)
            list += "\n" + path;
        wxMessageDialog ask(this, wxString::FromUTF8("These files are there already:" + list), GetTitle(),
                            wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION);
        ask.SetYesNoLabels("Keep", "Replace");
        return ask.ShowModal() != wxID_NO;
    };
}

DlgNewProject::~DlgNewProject() {
    removePage(template_);
    removePage(basics_);
}

void DlgNewProject::showKind() {
    const ProjectTemplates::Template* chosen = template_->selectedTemplate();
    const std::string name = chosen != nullptr ? chosen->name : std::string();
    // The empty project shares the application's kind but not its picture.
    std::string key = name;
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
    setPicture(picture.IsOk() ? wxBitmapBundle(picture) : wxBitmapBundle());
    basics_->showWebControls(ProjectTemplates::kindOf(name) == ProjectTemplates::Kind::Web);
}

void DlgNewProject::nextPage() {
    showKind();
    okButton()->Enable();
    DlgWizard1::nextPage();
}

void DlgNewProject::previousPage() {
    DlgWizard1::previousPage();
    if (currentIndex() == 0)
        okButton()->Disable();
}

bool DlgNewProject::onOK() {
    lastError_.clear();
    const ProjectTemplates::Template* chosen = template_->selectedTemplate();
    NewProjectPlan::Request request;
    request.name = basics_->name();
    request.folder = basics_->folder();
    request.outputPath = "output";
    request.sourceFolders = {"src"};
    if (chosen != nullptr && ProjectTemplates::kindOf(chosen->name) == ProjectTemplates::Kind::Web)
        request.webFolder = basics_->webFolder();
    if (chosen != nullptr) {
        request.templateName = chosen->name;
        request.templateInfoPath = chosen->infoPath;
    }
    request.date = TemplateText::dateNow();
    NewProjectPlan plan;
    if (chosen == nullptr) {
        lastError_ = loadResourceString(34025);
    } else if (const std::string problem = basics_->problem(); !problem.empty()) {
        lastError_ = problem;
    } else if (plan.prepare(request, &lastError_)) {
        const std::vector<std::string> existing = plan.existingFiles();
        const bool replace = !existing.empty() && askKeep_ && !askKeep_(existing);
        if (create_ && create_(plan, replace, &lastError_)) {
            endDialog(wxID_OK);
            return true;
        }
    }
    if (!lastError_.empty() && !quiet_)
        wxMessageBox(wxString::FromUTF8(lastError_), GetTitle(), wxOK | wxICON_ERROR, this);
    return false;
}

} // namespace talvor
