#pragma once

#include "dialogs/ClassSpec.h"
#include "dialogs/PackageCatalog.h"
#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitComboBox.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

// The class wizard's first page: the name, the source folder and package, the superclass (a class)
// or the super-interfaces (an interface), the modifiers and the generated methods. Every change is
// checked at once; the reason a choice is refused is shown and the wizard's OK stays disabled.
namespace talvor {

class AdmFolder;
class AdmProject;
class AdmSource;

class DlgClassGeneral : public DlgWizardPane {
public:
    // target: the source root or folder the wizard was opened on.
    DlgClassGeneral(wxWindow* parent, bool isInterface, AdmFolder& target, PackageCatalog* catalog);

    // The choices of this page; `interfaces` holds the listed super-interfaces.
    ClassSpec spec() const;
    AdmSource* selectedRoot() const;
    // Empty when OK may be pressed.
    std::string problem() const;
    // Checks the page again and tells the wizard.
    void validate();
    void setOnValidity(std::function<void(bool)> report) { report_ = std::move(report); }

    void onSourceFolderChanged();
    void onBrowseSuperclass();
    void onBrowsePackage();
    void onAddInterface();
    void onRemoveInterface();

    wxTextCtrl* nameEdit() const { return name_; }
    wxTextCtrl* extendsEdit() const { return extends_; }
    ZemitComboBox* folderList() const { return folders_; }
    ZemitComboBox* packageBox() const { return package_; }
    wxListBox* interfaceList() const { return interfaces_; }
    wxCheckBox* abstractBox() const { return abstract_; }
    wxCheckBox* finalBox() const { return final_; }
    wxCheckBox* mainBox() const { return main_; }
    wxCheckBox* constructorsBox() const { return constructors_; }
    wxStaticText* problemText() const { return problem_; }
    // Replaces the browser in tests: answers the browser's result for (mode, preset), and in mode 2
    // appends to the list itself.
    using Browse =
        std::function<std::string(int mode, const std::string& preset, std::vector<std::string>* list)>;
    void setBrowser(Browse browse) { browse_ = std::move(browse); }
    // What the project's index is still reading (a resource id, 0 once read): the package browser
    // says so and fills again once it is read.
    void setReading(std::function<int()> reading) { reading_ = std::move(reading); }

private:
    std::string browse(int mode, const std::string& preset, std::vector<std::string>* list);

    bool isInterface_;
    AdmProject& project_;
    PackageCatalog* catalog_;
    wxTextCtrl* name_;
    ZemitComboBox* folders_;
    ZemitComboBox* package_;
    wxTextCtrl* extends_;
    wxListBox* interfaces_;
    std::vector<std::string> interfaceNames_;
    wxCheckBox* public_;
    wxCheckBox* abstract_;
    wxCheckBox* final_;
    wxCheckBox* main_;
    wxCheckBox* constructors_;
    wxStaticText* problem_;
    std::function<void(bool)> report_;
    Browse browse_;
    std::function<int()> reading_;
};

} // namespace talvor
