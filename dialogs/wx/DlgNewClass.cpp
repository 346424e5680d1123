#include "dialogs/wx/DlgNewClass.h"

#include "core/ResourceStrings.h"
#include "dialogs/NewClassFile.h"
#include "dialogs/TemplateText.h"
#include "dialogs/wx/PageFit.h"
#include "dialogs/wx/WizardPictures.h"
#include "project/model/AdmSource.h"
#include "ui/wx/CMessageBoxDialog.h"

namespace talvor {

DlgNewClass::DlgNewClass(wxWindow* parent, bool isInterface, AdmFolder& target, TypeLookup& types,
                         PackageCatalog* catalog, std::string templateFolder, Written written)
    : DlgWizard1(parent, wxString::FromUTF8(loadResourceString(isInterface ? 33657 : 33656))),
      isInterface_(isInterface), types_(types), templateFolder_(std::move(templateFolder)),
      written_(std::move(written)) {
    setHelpTopic(isInterface ? "CreateInterface.html" : "CreateClass.html");
    general_ = new DlgClassGeneral(pageParent(), isInterface, target, catalog);
    general_->setOnValidity([this](bool valid) { okButton()->Enable(valid); });
    addPage(general_);
    if (!isInterface) {
        interface_ = new DlgClassInterface(pageParent(), catalog);
        addPage(interface_);
    }
    showCurrentPage();
    PageFit::fitWizard(*this);
    setPicture(wxBitmapBundle(
        wizardHeaderPicture(isInterface ? WizardPicture::NewInterface : WizardPicture::NewClass)));
    general_->validate();
    okButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOK(); });
}

DlgNewClass::~DlgNewClass() {
    removePage(general_);
    if (interface_ != nullptr)
        removePage(interface_);
}

bool DlgNewClass::onOK() {
    ClassSpec spec = general_->spec();
    if (interface_ != nullptr) {
        spec.interfaces = interface_->getCheckedClasses();
        spec.inheritedAbstractMethods = interface_->createInheritedAbstractMethods();
    }
    spec.fileDate = TemplateText::dateNow();
    AdmSource* root = general_->selectedRoot();
    std::string file;
    lastError_.clear();
    if (root == nullptr) {
        lastError_ = "Choose a source folder.";
    } else if (NewClassFile::write(*root, spec, NewClassFile::templatePath(templateFolder_, isInterface_),
                                   types_, file, &lastError_)) {
        if (written_)
            written_(file);
        endDialog(wxID_OK);
        return true;
    }
    if (!quiet_)
        CMessageBoxDialog(this, wxString::FromUTF8(lastError_), GetTitle(), PromptIcon::Error,
                          MessageBoxButtons::Ok)
            .ShowModal();
    general_->validate();
    return false;
}

} // namespace talvor
