#pragma once

#include "dialogs/OptionsPageValues.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/DesktopIntegration.h"

#include <string>
#include <vector>

// The File Association page's values: one row per file type, sorted by name, over a copy of the
// program's list. Extension edits and Restore reach the live list and the desktop only when the
// page is applied; a type whose association could not be changed keeps its real state.
namespace talvor {

struct FileAssociationRow {
    std::string name;
    std::string extensions;
    int state = 0;         // 0 none associated, 1 all, 2 some (left as it is)
    bool readOnly = false; // the program's own types keep their extensions
    int shownState = 0;    // the state the page showed before the user changed it
};

class FileAssociationOptions : public OptionsPageValues {
public:
    FileAssociationOptions(AdmFileTypes& liveTypes, DesktopIntegration& desktop);

    // Rows from the live list with the desktop's states.
    void fromTypes();
    const std::vector<FileAssociationRow>& rows() const { return rows_; }
    // False (nothing changed) for a read-only row or an index outside the rows.
    bool setExtensions(std::size_t row, const std::string& extensions);
    void setState(std::size_t row, int state);

    void appendTo(TiXmlElement& options) const override;
    // Associates the rows checked, removes those cleared, leaves the mixed ones; then the live list
    // becomes the rows. Failures are kept in failures() and their rows show the real state.
    unsigned applyTo(CGlobalSetting& settings) override;
    // The built-in types with the states the desktop has for them now.
    void restoreDefaults() override;

    // "name: reason" of each type whose association could not be changed by the last apply.
    const std::vector<std::string>& failures() const { return failures_; }

private:
    void fillFrom(const AdmFileTypes& types);

    AdmFileTypes& liveTypes_;
    DesktopIntegration& desktop_;
    std::vector<FileAssociationRow> rows_;
    std::vector<std::string> failures_;
};

} // namespace talvor
