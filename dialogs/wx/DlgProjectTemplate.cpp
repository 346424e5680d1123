/*
 * Shows the project templates found in a folder as icons and reports the choice through two
 * callbacks. scanProjectTemplates fills templates_ and the list together, and each row's item data
 * holds the index of its template, which is how selectedTemplate and selectTemplate get from a row
 * back to the data. Selecting a row updates the description and calls clicked_; activating it ends
 * in next_. Either callback may be unset.
 */
#include "dialogs/wx/DlgProjectTemplate.h"

#include "core/ResourceStrings.h"
#include "dialogs/wx/WizardPictures.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

namespace {

std::string lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for the negative values that
    // bytes above 127 can have as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

DlgProjectTemplate::DlgProjectTemplate(wxWindow* parent, std::string templatesFolder)
    : DlgWizardPane(parent), folder_(std::move(templatesFolder)) {
    setCaption(wxString::FromUTF8(loadResourceString(resources::IDS_TEMPLATE)));
    setDescription(wxString::FromUTF8(loadResourceString(resources::IDS_TEMPLATE_DESCRIPTION)));
    setHelpTopic("CreateProjectTemp.html");
    list_ = new ZemitListCtrl(this, 1098, wxLC_ICON | wxLC_SINGLE_SEL | wxLC_AUTOARRANGE);
    // Assigned rather than set: the control takes ownership of the image list and deletes it.
    list_->AssignImageList(makeTemplateIcons(), wxIMAGE_LIST_NORMAL);
    list_->setOwner(this);
    // No label stands above the list: it is read by the page's caption.
    AccessibleName::set(*list_, caption());
    setClientSizeDlu(300, 136);
    placeControlDlu(list_, 4, 4, 292, 128, 15);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) {
        if (const ProjectTemplates::Template* chosen = selectedTemplate())
            setDescription(wxString::FromUTF8(chosen->name));
        if (clicked_)
            clicked_();
    });
    // Enter on a template goes on, as a double click does.
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { onListDoubleClick(); });
    scanProjectTemplates();
}

void DlgProjectTemplate::scanProjectTemplates() {
    list_->DeleteAllItems();
    templates_ = ProjectTemplates::scan(folder_);
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        // An index outside 0 to 3 falls back to icon 0: 2 stays 2, while 7 and -1 become 0.
        const int icon = templates_[i].icon >= 0 && templates_[i].icon < 4 ? templates_[i].icon : 0;
        const long row =
            list_->InsertItem(static_cast<long>(i), wxString::FromUTF8(templates_[i].name), icon);
        list_->SetItemData(row, static_cast<long>(i));
    }
    if (const auto preselected = ProjectTemplates::preselected(templates_)) {
        list_->SetItemState(static_cast<long>(*preselected), wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        setDescription(wxString::FromUTF8(templates_[*preselected].name));
    }
}

// The pointer leads into templates_, so it must not be kept across a call of scanProjectTemplates,
// which replaces that vector.
const ProjectTemplates::Template* DlgProjectTemplate::selectedTemplate() const {
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(list_->GetItemData(row));
    return index < templates_.size() ? &templates_[index] : nullptr;
}

bool DlgProjectTemplate::selectTemplate(const std::string& name) {
    for (long row = 0; row < list_->GetItemCount(); ++row) {
        const auto index = static_cast<std::size_t>(list_->GetItemData(row));
        // The first match wins when two names differ only in case.
        if (index < templates_.size() && lower(templates_[index].name) == lower(name)) {
            list_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            return true;
        }
    }
    return false;
}

void DlgProjectTemplate::onListDoubleClick() {
    if (next_)
        next_();
}

} // namespace talvor
