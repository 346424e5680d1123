/*
 * Puts one page in a wizard and lets the page's validity drive the OK button. OK creates the
 * folders on disk first, then adds them to the project and tells the caller, so a failure on disk
 * leaves the project unchanged.
 */
#include "dialogs/wx/DlgNewPackage.h"

#include "core/ResourceStrings.h"
#include "dialogs/NewPackagePath.h"
#include "dialogs/wx/PageFit.h"
#include "dialogs/wx/WizardPictures.h"
#include "project/model/AdmSource.h"
#include "resources/StringTable.h"
#include "ui/wx/CMessageBoxDialog.h"

namespace talvor {

DlgNewPackage::DlgNewPackage(wxWindow* parent, AdmProject& project, Created created)
    : DlgWizard1(parent, wxString::FromUTF8(loadResourceString(resources::IDS_NEW_PACKAGE))),
      created_(std::move(created)) {
    setHelpTopic("CreatePackage.html");
    page_ = new DlgPackage(pageParent(), project);
    page_->setOnValidity([this](bool valid) { okButton()->Enable(valid); });
    addPage(page_);
    showCurrentPage();
    PageFit::fitWizard(*this);
    setPicture(wxBitmapBundle(wizardHeaderPicture(WizardPicture::NewPackage)));
    // The callback was set after the page was built, so the page's first state has to be fetched
    // here.
    okButton()->Enable(page_->isValid());
    setDefaultButton(okButton());
    okButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOK(); });
}

DlgNewPackage::~DlgNewPackage() {
    removePage(page_);
}

bool DlgNewPackage::onOK() {
    // Judges the current name and folder again, so that the checks below do not rest on an older
    // result.
    page_->onNameOrFolderChanged();
    AdmSource* root = page_->selectedRoot();
    if (!page_->isValid() || root == nullptr)
        return false;
    std::filesystem::path folder;
    std::string error;
    if (!NewPackagePath::create(root->getPath(), page_->packageName(), folder, &error)) {
        CMessageBoxDialog(this, wxString::FromUTF8(error), GetTitle(), PromptIcon::Error,
                          MessageBoxButtons::Ok)
            .ShowModal();
        return false;
    }
    NewPackagePath::addItems(*root, folder);
    // Called before the dialog ends and only after the project has its new items, so the caller
    // can find them.
    if (created_)
        created_(*root, folder.string());
    endDialog(wxID_OK);
    return true;
}

} // namespace talvor
