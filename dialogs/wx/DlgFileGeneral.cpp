/*
 * Lets the user pick the template for a new file from two lists, categories and their templates,
 * with a description below. scanFileTemplates() fills the categories and selects one, then
 * readFileTemplate() loads the templates of the selected category; selecting another category runs
 * the second step again. Each row carries its index into categories_ or templates_ as item data,
 * and selectedTemplate() finds its way back through it. Activating a template ends in
 * onListDoubleClick(), which calls choose_.
 */
#include "dialogs/wx/DlgFileGeneral.h"

#include "core/ResourceStrings.h"
#include "dialogs/wx/WizardPictures.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

namespace talvor {

namespace {

constexpr int kCategoryListId = 1275;
constexpr int kTemplateListId = 1276;
constexpr int kDescriptionId = 1279;
constexpr int kAllSides = 15;
// Follows the bottom edge and stretches with the width.
constexpr int kBottomStretch = 13;

} // namespace

DlgFileGeneral::DlgFileGeneral(wxWindow* parent, const FileTemplateCatalog& catalog)
    : DlgWizardPane(parent), catalog_(catalog) {
    setCaption(resourceText(resources::IDS_NEW_FILE));
    setDescription(resourceText(resources::IDS_CREATE_NEW_FILE_33658));
    setHelpTopic("CreateFile.html");
    categoryList_ = new ZemitListCtrl(this, kCategoryListId);
    templateList_ = new ZemitListCtrl(this, kTemplateListId);
    description_ = new wxStaticText(this, kDescriptionId, wxEmptyString);
    categoryList_->AppendColumn(resourceText(resources::IDS_CATEGORIES), wxLIST_FORMAT_LEFT, FromDIP(210));
    templateList_->AppendColumn(resourceText(resources::IDS_FILE_TEMPLATE), wxLIST_FORMAT_LEFT, FromDIP(210));
    // Each list is read by its column's heading, the only words above it.
    AccessibleName::set(*categoryList_, resourceText(resources::IDS_CATEGORIES));
    AccessibleName::set(*templateList_, resourceText(resources::IDS_FILE_TEMPLATE));
    // One icon list for both: the categories' folder, the templates' kinds.
    categoryList_->AssignImageList(makeFileListImages(), wxIMAGE_LIST_SMALL);
    // Set, not assigned: the category list already owns the images, and a second owner would
    // delete them twice.
    templateList_->SetImageList(categoryList_->GetImageList(wxIMAGE_LIST_SMALL), wxIMAGE_LIST_SMALL);
    templateList_->setOwner(this);
    // Laid out in the wizard's page area, so that nothing is squeezed when the page takes it.
    setClientSizeDlu(300, 136);
    placeControlDlu(categoryList_, 4, 4, 144, 100, kAllSides);
    placeControlDlu(templateList_, 152, 4, 144, 100, kAllSides);
    placeControlDlu(description_, 4, 108, 292, 24, kBottomStretch);

    // The old description belongs to a template that is no longer listed, so it is cleared with
    // the change of category.
    categoryList_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        readFileTemplate();
        description_->SetLabel(wxEmptyString);
    });
    templateList_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        if (const FileTemplate* chosen = selectedTemplate()) {
            description_->SetLabel(wxString::FromUTF8(chosen->name + "\n" + chosen->description));
        }
    });
    // Enter on a template makes the file, as a double-click does (the list's own double-click is
    // taken before it, so only the keys activate here).
    templateList_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { onListDoubleClick(); });
    scanFileTemplates();
    readFileTemplate();
}

// Starting at -1 includes row 0 in the search. The answer is the first selected row, or -1 when
// there is none.
long DlgFileGeneral::selectedRow(const wxListCtrl& list) {
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void DlgFileGeneral::scanFileTemplates() {
    categoryList_->DeleteAllItems();
    categories_ = catalog_.categories();
    // An index into categories_, usable as a row below because the rows are inserted in the same
    // order. A negative value leaves the list without a selection.
    const int preselected = FileTemplateCatalog::preselected(categories_);
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        const long row =
            categoryList_->InsertItem(static_cast<long>(i), wxString::FromUTF8(categories_[i].name), 2);
        categoryList_->SetItemData(row, static_cast<long>(i));
    }
    if (preselected >= 0) {
        // Selected without the event: the templates are read by the caller.
        categoryList_->SetEvtHandlerEnabled(false);
        categoryList_->SetItemState(preselected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        categoryList_->SetEvtHandlerEnabled(true);
    }
}

// List and vector are emptied before anything is looked up, so each early return leaves no
// templates and selectedTemplate() answers nullptr.
void DlgFileGeneral::readFileTemplate() {
    templateList_->DeleteAllItems();
    templates_.clear();
    const long row = selectedRow(*categoryList_);
    if (row < 0) {
        return;
    }
    // A negative item data value would become a huge index in this cast and be turned away by the
    // range check.
    const auto category = static_cast<std::size_t>(categoryList_->GetItemData(row));
    if (category >= categories_.size()) {
        return;
    }
    templates_ = FileTemplateCatalog::templates(categories_[category].folder);
    // Events are off while the list is filled, so preselecting a template does not run the
    // selection handler. They must be switched on again after the loop, or later clicks would go
    // unnoticed.
    templateList_->SetEvtHandlerEnabled(false);
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        const std::string& extension = templates_[i].extension;
        // These are positions in the image list from makeFileListImages(), as is the 2 used for
        // categories, so that list's order and these numbers must change together. The empty
        // extension is tested first and never reaches kindFor().
        const int icon = extension.empty()                                                  ? 0
                         : FileTemplateCatalog::kindFor(extension) == NewDocumentKind::Java ? 3
                                                                                            : 4;
        const long item =
            templateList_->InsertItem(static_cast<long>(i), wxString::FromUTF8(templates_[i].name), icon);
        templateList_->SetItemData(item, static_cast<long>(i));
        if (templates_[i].defaultSelected) {
            templateList_->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    templateList_->SetEvtHandlerEnabled(true);
}

// The pointer leads into templates_ and is valid only until readFileTemplate() next refills it; a
// caller that needs the template longer must copy it.
const FileTemplate* DlgFileGeneral::selectedTemplate() const {
    const long row = selectedRow(*templateList_);
    if (row < 0) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(templateList_->GetItemData(row));
    return index < templates_.size() ? &templates_[index] : nullptr;
}

// Does nothing without a selected template, as after a double-click on empty space with no
// selection, or while choose_ is not set.
void DlgFileGeneral::onListDoubleClick() {
    if (choose_ && selectedTemplate() != nullptr) {
        choose_();
    }
}

} // namespace talvor
