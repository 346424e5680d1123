/*
 * Asks one question for several modified documents, and answers true without asking when the host
 * reports none of them modified or the dialog's plan has no entries.
 */
#include "editors/wx/SaveFilesPrompt.h"

#include "ui/wx/DlgSave.h"

namespace talvor {

void SaveFilesPrompt::install(OpenDocumentRegistry& registry, std::function<wxWindow*()> parent) {
    // The callback keeps a reference to the registry and calls `parent` at each prompt, so the
    // window is looked up when needed.
    registry.setSaveModifiedDialog(
        [&registry, parent = std::move(parent)](const std::vector<DocumentHost::DocumentId>& modified) {
            return run(parent ? parent() : nullptr, registry, modified);
        });
}

bool SaveFilesPrompt::run(wxWindow* parent, DocumentHost& host,
                          const std::vector<DocumentHost::DocumentId>& modified) {
    // The dialog lists what is modified now; a list that holds nothing needs no question.
    bool any = false;
    for (const DocumentHost::DocumentId document : modified)
        any = any || host.isModified(document);
    if (!any)
        return true;
    DlgSave dialog(parent, host);
    if (dialog.plan().entries().empty())
        return true;
    return dialog.ShowModal() == wxID_OK;
}

} // namespace talvor
