/*
 * Defers each report to the application's event loop, so the caller returns before anything is
 * shown.
 */
#include "shell/wx/PostingUserReporter.h"

#include "ui/wx/CMessageBoxDialog.h"

#include <wx/app.h>

namespace talvor {

void PostingUserReporter::report(ReportKind kind, const std::string& text) {
    wxAppConsole* app = wxTheApp;
    if (app == nullptr) {
        return;
    }
    // The text is captured by value because the caller's string may be gone when this runs; the
    // reporter itself is captured by pointer and must still exist then.
    app->CallAfter([this, kind, text] {
        if (kind == ReportKind::Notice && notice_) {
            notice_(text);
            return;
        }
        const PromptIcon icon = kind == ReportKind::Error     ? PromptIcon::Error
                                : kind == ReportKind::Warning ? PromptIcon::Exclamation
                                                              : PromptIcon::Information;
        CMessageBoxDialog box(nullptr, wxString::FromUTF8(text), {}, icon, MessageBoxButtons::Ok);
        box.ShowModal();
    });
}

} // namespace talvor
