#pragma once

#include "dialogs/wx/DlgPackage.h"
#include "ui/wx/DlgWizard1.h"

#include <functional>
#include <string>

// The project manager's "Create New Package": one page; OK makes the package's folders below the
// chosen source folder, adds their items to the project and tells the caller, which shows them.
namespace talvor {

class DlgNewPackage : public DlgWizard1 {
public:
    using Created = std::function<void(AdmSource& root, const std::string& folder)>;

    // The caller has made sure the project has a source folder.
    DlgNewPackage(wxWindow* parent, AdmProject& project, Created created);
    ~DlgNewPackage() override;

    DlgPackage& page() { return *page_; }
    // OK: false (the wizard stays open, the reason shown) when the folders cannot be made.
    bool onOK();

private:
    Created created_;
    DlgPackage* page_;
};

} // namespace talvor
