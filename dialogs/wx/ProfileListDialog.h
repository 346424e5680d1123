#pragma once

#include "dialogs/ProfileListRules.h"
#include "resources/CommandId.h"
#include "ui/wx/ZemitDialog.h"
#include "ui/wx/ZemitEventContainer.h"
#include "ui/wx/ZemitListCtrl.h"

#include <wx/button.h>

#include <optional>
#include <string>
#include <vector>

// The pattern the JDK, run and server profile lists share: a report list whose default (or active)
// profile's row is drawn semi-bold, Add, Edit, Delete and Close, a right-click menu with Duplicate,
// Delete and Set As Default, and a header click that sorts by the column. Each row's item data is the
// profile's index in the model's list, so a sorted list still finds its profiles.
namespace talvor {

class UserPrompter;

class ProfileListDialog : public ZemitDialog, public ZemitEventContainer {
public:
    // The context menu's commands.
    static constexpr int kDuplicate = resources::kCmdProfileDuplicate;
    static constexpr int kDelete = resources::kCmdProfileDelete;
    static constexpr int kSetDefault = resources::kCmdProfileSetDefault;

    struct Column {
        wxString title;
        int width; // pixels; <= 0: the rest of the list's width
    };
    struct Row {
        std::vector<std::string> texts;
        bool bold = false;
    };

    ProfileListDialog(wxWindow* parent, const wxString& title, const std::vector<Column>& columns,
                      bool multipleSelection, UserPrompter& prompter);

    ZemitListCtrl* list() const { return list_; }
    wxButton* addButton() const { return add_; }
    wxButton* editButton() const { return edit_; }
    wxButton* deleteButton() const { return delete_; }
    wxButton* closeButton() const { return close_; }
    bool isModified() const { return modified_; }

    // Rebuilds the rows from the model, keeping the sort; the bold row is selected.
    void fillList();
    void sortByColumn(int column);
    const ProfileSortState& sortState() const { return sort_; }
    // The model indexes of the selected rows, in row order; of the focused row.
    std::vector<std::size_t> selectedProfiles() const;
    std::optional<std::size_t> markedProfile() const;
    // Selects the row of the model's index.
    void selectProfile(std::size_t index);

    // The commands as the buttons and the menu run them.
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnDuplicate();
    void OnSetDefault();
    void OnClose();
    // The right-click menu, built at the click from the string table; shown by onListRightClick.
    wxMenu* buildContextMenu();

protected:
    virtual std::vector<Row> rows() const = 0;
    virtual void addProfile() = 0;
    virtual void editProfile(std::size_t index) = 0;
    virtual void deleteProfiles(const std::vector<std::size_t>& indexes) = 0;
    virtual void duplicateProfile(std::size_t index) = 0;
    virtual void setDefaultProfile(std::size_t index) = 0;
    // Whether Delete may run on the profile (the button and the menu follow it).
    virtual bool canDelete(std::size_t) const { return true; }
    // Writes the list when the dialog closes with changes.
    virtual void saveProfiles() = 0;

    void setModified() { modified_ = true; }
    UserPrompter& prompter() { return prompter_; }
    // Shows the string's text (with the insert for "%1") as an error.
    void showError(unsigned stringId, const std::string& insert = {});
    void updateDeleteButton();

private:
    void onListDoubleClick() override;
    void onListRightClick(unsigned flags, int x, int y) override;

    ZemitListCtrl* list_;
    wxButton* add_;
    wxButton* edit_;
    wxButton* delete_;
    wxButton* close_;
    UserPrompter& prompter_;
    ProfileSortState sort_;
    bool modified_ = false;
    int restWidthColumn_ = -1;
};

} // namespace talvor
