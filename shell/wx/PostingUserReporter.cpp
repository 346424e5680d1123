#include "shell/wx/PostingUserReporter.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace talvor {

void PostingUserReporter::report(ReportKind kind, const std::string& text) {
    wxAppConsole* app = wxTheApp;
    if (app == nullptr) {
        return;
    }
    const long icon = kind == ReportKind::Error     ? wxICON_ERROR
                      : kind == ReportKind::Warning ? wxICON_WARNING
                                                    : wxICON_INFORMATION;
    app->CallAfter([text, icon] {
        wxMessageBox(wxString::FromUTF8(text), wxEmptyString, wxOK | icon,
                     wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    });
}

} // namespace talvor
