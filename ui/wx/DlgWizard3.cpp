#include "ui/wx/DlgWizard3.h"

#include "platform/wx/AccessibleName.h"

namespace talvor {

DlgWizard3::DlgWizard3(wxWindow* parent, const wxString& title)
    : ZemitDialog(parent, title, wxDEFAULT_DIALOG_STYLE) {
    separator_ = new CSeparator(this, 251);
    ok_ = new wxButton(this, wxID_OK);
    cancel_ = new wxButton(this, wxID_CANCEL);
    tabs_ = new wxNotebook(this, 253);
    // The page tabs are read by the dialog they turn the pages of.
    AccessibleName::set(*tabs_, title);
    // Enter in a field takes what was typed, as OK does.
    setDefaultButton(ok_);

    setClientSizeDlu(300, 200);
    placeControlDlu(tabs_, 4, 4, 292, 168, 15);
    placeControlDlu(separator_, 0, 176, 300, 1, 13);
    placeControlDlu(cancel_, 246, 182, 50, 14, 12);
    placeControlDlu(ok_, 192, 182, 50, 14, 12);

    tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        // The arrow keys on the tabs leave the keyboard there, to go on to the next tab.
        if (event.GetEventObject() == tabs_ && wxWindow::FindFocus() != tabs_)
            showPage(-1);
        event.Skip();
    });
}

void DlgWizard3::addPage(DlgWizardPane* page) {
    if (page == nullptr)
        return;
    tabs_->AddPage(page, page->caption(), false);
}

void DlgWizard3::showPage(int index) {
    int count = static_cast<int>(tabs_->GetPageCount());
    if (count == 0)
        return;
    if (index < 0)
        index = tabs_->GetSelection() == wxNOT_FOUND ? 0 : tabs_->GetSelection();
    if (index >= count)
        return;
    if (tabs_->GetSelection() != index)
        tabs_->ChangeSelection(static_cast<size_t>(index));
    tabs_->GetPage(static_cast<size_t>(index))->SetFocus();
}

void DlgWizard3::SetTitle(const wxString& title) {
    ZemitDialog::SetTitle(title);
    AccessibleName::set(*tabs_, title);
}

bool DlgWizard3::showHelp() {
    int selected = tabs_->GetSelection();
    if (selected != wxNOT_FOUND) {
        if (auto* page = dynamic_cast<DlgWizardPane*>(tabs_->GetPage(static_cast<size_t>(selected))))
            return page->showHelp();
    }
    return ZemitDialog::showHelp();
}

} // namespace talvor
