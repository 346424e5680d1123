#pragma once

#include "project/model/AdmFile.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/listbox.h>

#include <string>
#include <vector>

// "Project Configuration for Compilation": the project to compile a file in when it belongs to
// several. The projects show in reverse order of the document's file items, the top one selected;
// OK answers the chosen file item, which the caller compiles.
namespace talvor {

class DlgProjectList : public ZemitDialog {
public:
    struct Entry {
        std::string projectName;
        AdmFile* item = nullptr;
    };

    DlgProjectList(wxWindow* parent, const std::vector<Entry>& entries);
    // The entries of the file items (their projects' names).
    static std::vector<Entry> entriesOf(const std::vector<AdmFile*>& items);

    // The item chosen with OK; nullptr after Cancel or with nothing selected.
    AdmFile* chosenItem() const { return chosen_; }
    wxListBox* list() const { return list_; }

private:
    wxListBox* list_;
    std::vector<AdmFile*> shown_; // the item of each row
    AdmFile* chosen_ = nullptr;
};

} // namespace talvor
