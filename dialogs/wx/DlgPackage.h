#pragma once

#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitComboBox.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

// The New Package wizard's page: the package's name, the source folder it goes into and the
// folder that results. The name is checked as it is typed; a refused name shows why and no path.
namespace talvor {

class AdmProject;
class AdmSource;

class DlgPackage : public DlgWizardPane {
public:
    DlgPackage(wxWindow* parent, AdmProject& project);

    // Runs on every change of the name or the source folder: shows the path or the reason it is
    // refused, and tells the wizard whether OK may be pressed.
    void onNameOrFolderChanged();
    void setOnValidity(std::function<void(bool)> report) { report_ = std::move(report); }

    AdmSource* selectedRoot() const;
    std::string packageName() const;
    bool isValid() const { return valid_; }

    wxTextCtrl* nameEdit() const { return name_; }
    ZemitComboBox* folderList() const { return folders_; }
    wxTextCtrl* pathEdit() const { return path_; }
    wxStaticText* problemText() const { return problem_; }

private:
    AdmProject& project_;
    wxTextCtrl* name_;
    ZemitComboBox* folders_;
    wxTextCtrl* path_;
    wxStaticText* problem_;
    std::function<void(bool)> report_;
    bool valid_ = false;
};

} // namespace talvor
