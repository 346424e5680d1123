/*
 * Lays out a path list with a column of six buttons, each of which hands its click to one method
 * of the list. The list itself holds the lines; the page keeps no copy.
 */
#include "dialogs/wx/ClasspathPage.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"

namespace talvor {

ClasspathPage::ClasspathPage(wxWindow* parent, const std::string& defaultFolder) : DlgWizardPane(parent) {
    setCaption(wxString::FromUTF8(loadResourceString(resources::IDS_CLASS_PATH)));
    setHelpTopic("JDKProClass.html");
    list_ = new ZemitListBox(this, 1184, PathListMode::Classpath);
    list_->setDefaultFolder(defaultFolder);
    // The list is read by the page it fills.
    AccessibleName::set(*list_, caption());
    // Labels, ids and buttons_ are matched by position. The handlers below and the header's button
    // accessors rely on the same order, so a change here must be made in all of them.
    const char* labels[] = {"Add", "Add Archive", "Exclude", "Up", "Down", "New"};
    const int ids[] = {1185, 1186, 1187, 1188, 274, 1283};
    setClientSizeDlu(300, 200);
    placeControlDlu(list_, 4, 4, 238, 192, kKeepLeft | kKeepTop | kMoveRight | kMoveBottom);
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = new wxButton(this, ids[i], labels[i]);
        // Rows are 18 dialog units apart and 14 high, so the tops run from 4 to 94 with gaps of 4.
        placeControlDlu(buttons_[i], 246, 4 + 18 * i, 50, 14, kKeepTop | kMoveRight);
    }
    buttons_[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->addFolder(); });
    buttons_[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->addArchive(); });
    buttons_[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->deleteSelection(); });
    buttons_[3]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->moveSelectionUp(); });
    buttons_[4]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->moveSelectionDown(); });
    buttons_[5]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { list_->newEntry(); });
    list_->enableItemTips();
}

void ClasspathPage::setEditingEnabled(bool enabled) {
    // Disables the list together with the buttons, so the lines cannot be changed in place either.
    list_->Enable(enabled);
    for (wxButton* button : buttons_)
        button->Enable(enabled);
}

} // namespace talvor
