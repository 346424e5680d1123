#include "ui/wx/DlgWizard2.h"

#include "platform/wx/AccessibleName.h"
#include "ui/wx/TreeExpanderImages.h"

namespace talvor {

namespace {

struct PageData : wxTreeItemData {
    explicit PageData(DlgWizardPane* page) : page(page) {}
    DlgWizardPane* page;
};

} // namespace

DlgWizard2::DlgWizard2(wxWindow* parent, const wxString& title) : ZemitDialog(parent, title) {
    title_ = new wxStaticText(this, 1225, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    title_->SetFont(wxFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).Bold()));
    tree_ = new wxTreeCtrl(this, 1097, wxDefaultPosition, wxDefaultSize,
                           wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    TreeExpanderImages::apply(*tree_);
    // No label stands above the page tree: it is read by the window's title.
    AccessibleName::set(*tree_, title);
    root_ = tree_->AddRoot(wxString());
    pageArea_ = new wxWindow(this, 1094);
    pageArea_->Hide();
    separator_ = new CSeparator(this, 1093);
    ok_ = new wxButton(this, wxID_OK);
    apply_ = new wxButton(this, wxID_APPLY);
    cancel_ = new wxButton(this, wxID_CANCEL);
    // Enter in a field takes what was typed, as OK does.
    setDefaultButton(ok_);

    setClientSizeDlu(400, 200);
    placeControlDlu(pageArea_, 100, 14, 300, 162, 15);
    placeControlDlu(tree_, 4, 4, 92, 168, 11);
    placeControlDlu(separator_, 0, 176, 400, 1, 13);
    placeControlDlu(ok_, 238, 182, 50, 14, 12);
    placeControlDlu(cancel_, 292, 182, 50, 14, 12);
    placeControlDlu(apply_, 346, 182, 50, 14, 12);
    placeControlDlu(title_, 104, 4, 100, 10, 3);

    tree_->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { onPageSelected(); });
    apply_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { apply(); });
}

wxTreeItemId DlgWizard2::addPage(DlgWizardPane* page, const wxTreeItemId& parent) {
    if (page == nullptr)
        return {};
    pages_.push_back(page);
    wxTreeItemId under = parent.IsOk() ? parent : root_;
    wxTreeItemId item = tree_->AppendItem(under, page->caption(), -1, -1, new PageData(page));
    if (under != root_)
        tree_->Expand(under);
    // Tab goes from the page tree into the page, then to OK, as a person reads the window.
    page->MoveBeforeInTabOrder(ok_);
    page->Hide();
    return item;
}

void DlgWizard2::showPage(DlgWizardPane* page) {
    const UiRect* record = anchorLayout().recordOf(pageArea_);
    if (record == nullptr)
        return;
    // A copy: placing pages adds records and may move the one of the page area.
    const UiRect area = *record;
    for (DlgWizardPane* each : pages_) {
        anchorLayout().place(each, area, 15);
        if (each != page)
            each->Hide();
    }
    if (page != nullptr)
        page->Show();
    TransferDataToWindow();
}

DlgWizardPane* DlgWizard2::selectedPage() const {
    wxTreeItemId item = tree_->GetSelection();
    if (!item.IsOk())
        return nullptr;
    auto* data = static_cast<PageData*>(tree_->GetItemData(item));
    return data != nullptr ? data->page : nullptr;
}

void DlgWizard2::onPageSelected() {
    wxTreeItemId item = tree_->GetSelection();
    if (!item.IsOk())
        return;
    showPage(selectedPage());
    title_->SetLabel(tree_->GetItemText(item));
}

bool DlgWizard2::showHelp() {
    if (DlgWizardPane* page = selectedPage())
        return page->showHelp();
    return ZemitDialog::showHelp();
}

} // namespace talvor
