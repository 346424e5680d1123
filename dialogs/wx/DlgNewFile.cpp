/*
 * Shows a single page of templates and passes the selected one to a callback before closing; the
 * OK button and the page's own choose signal both end in choose().
 */
#include "dialogs/wx/DlgNewFile.h"

#include "core/ResourceStrings.h"
#include "dialogs/wx/PageFit.h"
#include "dialogs/wx/WizardPictures.h"
#include "resources/StringTable.h"

namespace talvor {

DlgNewFile::DlgNewFile(wxWindow* parent, FileTemplateCatalog catalog, Create create)
    : DlgWizard1(parent, wxString::FromUTF8(loadResourceString(resources::IDS_NEW_FILE))),
      catalog_(std::move(catalog)), create_(std::move(create)) {
    setHelpTopic("SetFileTemp.html");
    // The page gets the member, because the parameter has already been moved from.
    page_ = new DlgFileGeneral(pageParent(), catalog_);
    page_->setOnChoose([this] { choose(); });
    addPage(page_);
    showCurrentPage();
    PageFit::fitWizard(*this);
    setPicture(wxBitmapBundle(wizardHeaderPicture(WizardPicture::NewFile)));
    okButton()->Enable();
    okButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { choose(); });
}

DlgNewFile::~DlgNewFile() {
    removePage(page_);
}

void DlgNewFile::choose() {
    if (create_) {
        create_(page_->selectedTemplate());
    }
    endDialog(wxID_OK);
}

} // namespace talvor
