/*
 * Turns a path or a block of bytes into an open, active editor. Both ways pick a template by
 * extension and then share create, which makes the document, loads it and brings it to the front.
 * Null means that no template was found or that the document could not be made or loaded.
 */
#include "editors/wx/EditorDocOpener.h"

#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/EditorDoc.h"

namespace talvor {

CSharedDocTemplate* EditorDocOpener::templateFor(const std::string& path) const {
    CSharedDocTemplate* plain = nullptr;
    for (wxObject* object : manager_.GetTemplates()) {
        // The language's own cast: the page templates share wx's class record of every template.
        auto* shared = dynamic_cast<CSharedDocTemplate*>(object);
        if (shared == nullptr)
            continue;
        if (shared->matchesExtension(path))
            return shared;
        // Only the first template without a default extension is kept as the fallback. The search
        // goes on, because a later template may still match the extension.
        if (plain == nullptr && shared->GetDefaultExtension().empty())
            plain = shared;
    }
    return plain;
}

OpenEditor* EditorDocOpener::create(CSharedDocTemplate& documentTemplate, const wxString& path) {
    // This makes the document and its view but loads no text; OnOpenDocument does that below.
    wxDocument* document = documentTemplate.CreateDocument(path, wxDOC_SILENT);
    auto* editor = wxDynamicCast(document, EditorDoc);
    if (editor == nullptr)
        return nullptr;
    if (!editor->OnOpenDocument(path)) {
        // Closes the empty editor without a question, and wx deletes the document with its view.
        editor->closeNow();
        return nullptr;
    }
    editor->activate();
    return editor;
}

OpenEditor* EditorDocOpener::openPath(const std::string& path) {
    CSharedDocTemplate* documentTemplate = templateFor(path);
    if (documentTemplate == nullptr)
        return nullptr;
    OpenEditor* editor = create(*documentTemplate, wxString::FromUTF8(path));
    // Only a successful open enters the history. openBytes adds nothing, as its name is not a file
    // on disk.
    if (editor != nullptr)
        manager_.AddFileToHistory(wxString::FromUTF8(path));
    return editor;
}

OpenEditor* EditorDocOpener::openBytes(std::string bytes, const std::string& name) {
    // An entry opens in the editor of its own extension.
    CSharedDocTemplate* documentTemplate = templateFor(name);
    if (documentTemplate == nullptr)
        return nullptr;
    // Must come before create, whose OnOpenDocument call takes the bytes.
    documentTemplate->setPendingBytes(std::move(bytes));
    OpenEditor* editor = create(*documentTemplate, wxString::FromUTF8(name));
    documentTemplate->takePendingBytes(); // never left for the next document
    return editor;
}

} // namespace talvor
