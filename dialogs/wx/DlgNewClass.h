#pragma once

#include "dialogs/TypeLookup.h"
#include "dialogs/wx/DlgClassGeneral.h"
#include "dialogs/wx/DlgClassInterface.h"
#include "ui/wx/DlgWizard1.h"

#include <functional>
#include <string>

// New Class (two pages) or New Interface (one page). OK writes the filled template into the source
// folder, adds the file to the project and hands its path to the caller, which opens it. A refused
// choice keeps OK disabled; a failure to write is reported and the wizard stays open.
namespace talvor {

class DlgNewClass : public DlgWizard1 {
public:
    using Written = std::function<void(const std::string& file)>;

    // The types and the catalog come from the target project's package index.
    DlgNewClass(wxWindow* parent, bool isInterface, AdmFolder& target, TypeLookup& types,
                PackageCatalog* catalog, std::string templateFolder, Written written);
    ~DlgNewClass() override;

    DlgClassGeneral& generalPage() { return *general_; }
    // Null for an interface.
    DlgClassInterface* interfacePage() { return interface_; }
    // OK: false when nothing was written (the reason shown).
    bool onOK();
    // The last failure's message (tests read it instead of the message box).
    const std::string& lastError() const { return lastError_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }

private:
    bool isInterface_;
    TypeLookup& types_;
    std::string templateFolder_;
    Written written_;
    DlgClassGeneral* general_;
    DlgClassInterface* interface_ = nullptr;
    std::string lastError_;
    bool quiet_ = false;
};

} // namespace talvor
