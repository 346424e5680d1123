#pragma once

#include "project/model/UserPrompter.h"
#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitListBox.h"

#include <wx/button.h>

#include <string>
#include <vector>

// What the Source and Classpath pages share: the path list with its in-place editor and context
// menu, Exclude, Up, Down and New beside it, and a tip showing the full text of the entry under the
// mouse. The pages add their own Add buttons.
namespace talvor {

class ProjectPathListPage : public DlgWizardPane {
public:
    struct Ids {
        int list, add, exclude, up, down, newEntry;
    };

    ProjectPathListPage(wxWindow* parent, const Ids& ids, PathListMode mode, std::string defaultFolder,
                        UserPrompter& prompter);

    ZemitListBox* list() const { return list_; }
    std::vector<std::string> lines() const { return list_->items(); }
    void setLines(std::vector<std::string> lines) { list_->setItems(std::move(lines)); }
    // Deletes the last entry until none is left.
    void clearList();
    wxButton* addButton() const { return add_; }
    // Where the page's folder and file dialogs start.
    void setDefaultFolder(std::string folder) { defaultFolder_ = std::move(folder); }

protected:
    // Where a new button goes: under the last one.
    void placeButton(wxButton* button, int row);
    const std::string& defaultFolder() const { return defaultFolder_; }
    UserPrompter& prompter() { return prompter_; }

private:
    ZemitListBox* list_;
    wxButton* add_;
    std::string defaultFolder_;
    UserPrompter& prompter_;
};

} // namespace talvor
