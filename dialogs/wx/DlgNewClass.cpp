/*
 * Collects a class description from one or two pages and writes the source file, holding OK back
 * while the project's index is being read. reading() gives the id of a progress text or 0, and a
 * timer asks it again every 200 ms. When it reaches 0, the timer stops, the interface page is told
 * so, and an OK that was waiting goes on to generate(). A failed write leaves the wizard open with
 * its message in lastError_.
 */
#include "dialogs/wx/DlgNewClass.h"

#include "core/ResourceStrings.h"
#include "dialogs/NewClassFile.h"
#include "dialogs/TemplateText.h"
#include "dialogs/wx/PageFit.h"
#include "dialogs/wx/WizardPictures.h"
#include "project/model/AdmSource.h"
#include "resources/StringTable.h"
#include "ui/wx/CMessageBoxDialog.h"

namespace talvor {

DlgNewClass::DlgNewClass(wxWindow* parent, bool isInterface, AdmFolder& target, TypeLookup& types,
                         PackageCatalog* catalog, std::string templateFolder, Written written)
    : DlgWizard1(parent, wxString::FromUTF8(loadResourceString(isInterface ? resources::IDS_NEW_INTERFACE
                                                                           : resources::IDS_NEW_CLASS))),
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
    // Cancel, Escape and the close box end a wait, not the wizard.
    cancelButton()->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // Ending the wait leaves the timer running, so the interface page is still updated, but
        // the later ticks no longer generate anything.
        if (waiting_)
            setWaiting(false);
        else
            event.Skip();
    });
    // A timer without an owner sends its events to itself, so the handler is bound on the timer
    // and not on the dialog.
    readingWatch_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { readingWatched(); });
}

DlgNewClass::~DlgNewClass() {
    // The timer's handler uses the pages, so it must not fire while they are being removed.
    readingWatch_.Stop();
    removePage(general_);
    if (interface_ != nullptr)
        removePage(interface_);
}

void DlgNewClass::setReading(Reading reading) {
    reading_ = std::move(reading);
    general_->setReading(reading_);
    // The parameter hides the member function of the same name, hence this->. An interface has no
    // second page to keep up to date, so its timer starts only when OK has to wait.
    if (const int what = this->reading(); what != 0 && interface_ != nullptr) {
        interface_->setReading(wxString::FromUTF8(loadResourceString(what)));
        showCurrentPage();
        readingWatch_.Start(kReadingWatchMs);
    }
}

// False can also mean that the file comes later: after a wait, readingWatched calls generate()
// itself.
bool DlgNewClass::onOK() {
    if (waiting_)
        return false;
    if (const int what = reading(); what != 0) {
        setWaiting(true);
        setSubtitle(wxString::FromUTF8(loadResourceString(what)));
        readingWatch_.Start(kReadingWatchMs);
        return false;
    }
    return generate();
}

void DlgNewClass::setWaiting(bool waiting) {
    waiting_ = waiting;
    // Remembered before the pages are disabled, since a disabled window cannot keep the focus. The
    // reference is weak and becomes null if that window is destroyed during the wait.
    if (waiting)
        focusBeforeWait_ = wxWindow::FindFocus();
    for (DlgWizardPane* page : pages())
        page->Enable(!waiting);
    if (waiting) {
        for (wxButton* button : {okButton(), backButton(), nextButton()})
            button->Disable();
    } else {
        // The buttons are not simply enabled again: the current page and the validity of the
        // values decide their state.
        showCurrentPage();
        general_->validate();
        // The field the user was in before OK gets the keys again.
        if (wxWindow* focused = focusBeforeWait_.get(); focused != nullptr && focused->IsEnabled())
            focused->SetFocus();
        focusBeforeWait_ = nullptr;
    }
}

void DlgNewClass::readingWatched() {
    if (const int what = reading(); what != 0) {
        // The JDK's classes read, the project's sources not yet: the text follows.
        const wxString text = wxString::FromUTF8(loadResourceString(what));
        if (interface_ != nullptr && interface_->reading())
            interface_->setReading(text);
        // A waiting OK shows the text on whatever page is up; otherwise it belongs to the
        // interface page alone.
        if (waiting_ || (interface_ != nullptr && pages()[currentIndex()] == interface_))
            setSubtitle(text);
        return;
    }
    readingWatch_.Stop();
    if (interface_ != nullptr && interface_->reading()) {
        interface_->setRead();
        // Only the words change: the user may be typing in another field.
        if (!waiting_ && pages()[currentIndex()] == interface_)
            setSubtitle(interface_->getDescription());
    }
    // The timer is stopped and the wait ended first, because generate() may open a modal message,
    // during which another tick would start it again.
    if (waiting_) {
        setWaiting(false);
        generate();
    }
}

bool DlgNewClass::generate() {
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
    // Reached both without a source folder and after a failed write; quiet mode leaves the message
    // in lastError_ alone.
    if (!quiet_)
        CMessageBoxDialog(this, wxString::FromUTF8(lastError_), GetTitle(), PromptIcon::Error,
                          MessageBoxButtons::Ok)
            .ShowModal();
    general_->validate();
    return false;
}

} // namespace talvor
