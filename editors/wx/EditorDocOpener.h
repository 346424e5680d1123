#pragma once

#include "editors/OpenEditor.h"

#include <wx/docview.h>

// Opens editors through the document manager: the template whose extensions match the path, else
// the plain-text template (the first editor template); bytes from memory through the template's
// pending bytes. No dialog is shown for a missing file or an unmatched extension.
namespace talvor {

class CSharedDocTemplate;

class EditorDocOpener : public EditorOpener {
public:
    explicit EditorDocOpener(wxDocManager& manager) : manager_(manager) {}

    OpenEditor* openPath(const std::string& path) override;
    OpenEditor* openBytes(std::string bytes, const std::string& name) override;
    // The editor template for the path's extension; the plain-text one when none matches.
    CSharedDocTemplate* templateFor(const std::string& path) const;

private:
    OpenEditor* create(CSharedDocTemplate& documentTemplate, const wxString& path);

    wxDocManager& manager_;
};

} // namespace talvor
