#pragma once

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

// "About TALVOR": the product's name and version, the maker's lines and links to the program's help
// and support pages, the system information a user copies into a support request, and the export of
// the program's log.
namespace talvor {

struct AboutEnvironment;

class DlgAboutBox : public wxDialog {
public:
    // defaultFolder: where Log Export's file dialog starts (the settings' default folder).
    DlgAboutBox(wxWindow* parent, const AboutEnvironment& environment, std::string logPath,
                std::string defaultFolder);

    wxTextCtrl* systemInformation() const { return information_; }
    // Copies the log to the path (the file dialog asked before replacing a file); a failure is shown.
    bool exportLogTo(const std::string& target);

private:
    void onCopy(wxCommandEvent& event);
    void onExport(wxCommandEvent& event);

    std::string logPath_;
    std::string defaultFolder_;
    wxTextCtrl* information_;
};

} // namespace talvor
