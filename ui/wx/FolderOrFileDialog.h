#pragma once

#include "project/model/UserPrompter.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/dirctrl.h>
#include <wx/textctrl.h>

#include <string>

// A folder dialog that shows files as well (the desktop's folder dialog cannot), so a folder or an
// archive can be picked: the disk as a tree opened at the start folder, a filter of the files shown
// (archives, or all files), and an edit box with the chosen path, which may also be typed. OK takes
// only a path that exists.
namespace talvor {

class FolderOrFileDialog : public ZemitDialog {
public:
    // prompter: where a missing path is reported (a WxUserPrompter over this dialog when null).
    FolderOrFileDialog(wxWindow* parent, const wxString& title, const std::string& startFolder,
                       UserPrompter* prompter = nullptr);

    // The chosen path, once the dialog ended with OK.
    std::string path() const { return path_; }
    wxGenericDirCtrl* tree() const { return tree_; }
    wxTextCtrl* pathEdit() const { return edit_; }
    // OK: the edit's path when it names an existing folder or file; else a message, and the dialog
    // stays. True when it ended.
    bool OnOK();

private:
    wxGenericDirCtrl* tree_;
    wxTextCtrl* edit_;
    UserPrompter* prompter_;
    std::string path_;
};

} // namespace talvor
