#pragma once

#include "dialogs/TypeLookup.h"
#include "dialogs/wx/DlgClassGeneral.h"
#include "dialogs/wx/DlgClassInterface.h"
#include "ui/wx/DlgWizard1.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <string>

// New Class (two pages) or New Interface (one page). OK writes the filled template into the source
// folder, adds the file to the project and hands its path to the caller, which opens it. A refused
// choice keeps OK disabled; a failure to write is reported and the wizard stays open. While the
// project's index is still read (the JDK's classes, the project's sources) OK waits with the wizard up
// and saying so, since the stubs come from the supertypes in the index; Cancel ends the wait alone.
// The interface tree is filled again once the index is read, and cannot be used before; the package
// browser opened from the first page says what is read and fills again once it is.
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
    // What the project's index is still reading: the resource id of the text saying so, 0 once it
    // is read. Unset: read.
    using Reading = std::function<int()>;
    void setReading(Reading reading);
    // OK was pressed and waits for the index.
    bool waiting() const { return waiting_; }

private:
    bool generate();
    int reading() const { return reading_ ? reading_() : 0; }
    void readingWatched();
    void setWaiting(bool waiting);

    bool isInterface_;
    TypeLookup& types_;
    std::string templateFolder_;
    Written written_;
    DlgClassGeneral* general_;
    DlgClassInterface* interface_ = nullptr;
    std::string lastError_;
    bool quiet_ = false;
    Reading reading_;
    wxTimer readingWatch_;
    bool waiting_ = false;
    wxWeakRef<wxWindow> focusBeforeWait_;
    static constexpr int kReadingWatchMs = 200;
};

} // namespace talvor
