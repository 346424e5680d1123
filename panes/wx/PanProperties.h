#pragma once

#include "panes/PropertyRows.h"
#include "project/model/AdmBase.h"
#include "project/model/UserPrompter.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <string>

class wxPropertyGridEvent;
class wxPropertyGridManager;

// The "Properties" pane: a property grid with the rows of the current project item (PropertyRows),
// or of an open document without a file. Editing the name of the workspace, a folder or a file
// renames it; the grid shows the new value only through the refresh after a rename that worked.
//
// The main frame makes it with the plain constructor, keeps setContext up to date (workspace,
// documents, file types), and calls showItemProperties after a click in the project tree, a
// workspace change or an editor's activation, showDocumentProperties for a document whose file
// does not exist.
namespace talvor {

class PanProperties : public wxPanel {
public:
    PanProperties(wxWindow* parent, UserPrompter& prompter, wxWindowID id = wxID_ANY);

    void setContext(const PropertyContext& context) { context_ = context; }
    // The item whose rows are shown (nullptr: none); it must stay alive until the next call.
    void setCurrentItem(AdmBase* item) { currentItem_ = item; }
    AdmBase* currentItem() const { return currentItem_; }
    // Empties the grid and fills it with the current item's rows.
    void showItemProperties();
    void showItemProperties(AdmBase* item) {
        currentItem_ = item;
        showItemProperties();
    }
    // The rows of a document (its path, empty for an unnamed one); the current item stays.
    void showDocumentProperties(const std::string& path);
    // The item is about to be deleted: when it is the current item or holds it, the grid lets go
    // and empties.
    void itemRemoved(const AdmBase& item);
    // A file's "Modified" row follows its editor (a save, an edit) without a click: checked while the
    // pane shows, twice a second, by the file's path alone.
    void refreshModified();

    wxPropertyGridManager& grid() { return *grid_; }

private:
    void fill(const std::vector<PropertyRow>& rows);
    // The description box tells the selected row, or nothing when none is.
    void describeSelection();
    void onChanging(wxPropertyGridEvent& event);

    // The description box's height and the least the rows above it get, in rows.
    static constexpr int kDescriptionRows = 4;
    static constexpr int kLeastRows = 4;

    UserPrompter& prompter_;
    wxPropertyGridManager* grid_ = nullptr;
    // Whether the description box is on (or asked for).
    bool describing_ = false;
    PropertyContext context_;
    AdmBase* currentItem_ = nullptr;
    // Whether the grid shows a document's rows (nothing there renames).
    bool showingDocument_ = false;
    // A rename from a value is being made (its refusal may be on screen).
    bool renaming_ = false;
    // The file whose rows are shown, the row of its "Modified" and the value shown there.
    std::string filePath_;
    int modifiedRow_ = -1;
    std::string modifiedShown_;
    // The rows the grid shows, as last filled.
    std::vector<PropertyRow> shownRows_;
    wxTimer refresh_;
};

} // namespace talvor
