#pragma once

#include "editing/wx/EditorControl.h"
#include "editors/EditorServices.h"

#include <wx/docview.h>

#include <optional>
#include <string>

// The document template of every editor: makes its document and view classes by their class info,
// matches a path by its extension (at most two, "ext" or "ext1;ext2", any case), and carries the
// editors' services and, while a memory document opens, the bytes it opens from.
namespace talvor {

class CSharedDocTemplate : public wxDocTemplate {
public:
    // extensions: "" for the plain-text template (matched by no extension), ".java", ".htm;.html".
    CSharedDocTemplate(wxDocManager* manager, const wxString& description, const wxString& filter,
                       const wxString& extensions, const wxString& docTypeName, const wxString& viewTypeName,
                       wxClassInfo* docClassInfo, wxClassInfo* viewClassInfo, EditorServices& services);

    EditorServices& services() const { return services_; }
    // Whether the path's extension is one of the template's.
    bool matchesExtension(const std::string& path) const;
    bool FileMatchesTemplate(const wxString& path) override;

    // The lexer and document type (style set) its generic views use; language views choose their own.
    void setEditorKind(EditorLexer lexer, int documentType) {
        lexer_ = lexer;
        documentType_ = documentType;
    }
    EditorLexer lexer() const { return lexer_; }
    int documentType() const { return documentType_; }

    // Bytes the next document made by this template opens from, in place of a file.
    void setPendingBytes(std::string bytes) { pending_ = std::move(bytes); }
    std::optional<std::string> takePendingBytes();

private:
    wxString extensions_;
    EditorServices& services_;
    std::optional<std::string> pending_;
    EditorLexer lexer_ = EditorLexer::None;
    int documentType_ = 0;
};

} // namespace talvor
