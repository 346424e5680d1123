/*
 * Creates the plain-text and CSS templates, which share one document class and one view class.
 */
#include "editors/wx/EditorTemplates.h"

#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "project/settings/DocumentTypes.h"

namespace talvor {

// The plain template's empty default extension is what EditorDocOpener::templateFor recognises as
// the fallback, so it must stay empty.
void EditorTemplates::addGeneric(wxDocManager& manager, EditorServices& services) {
    // Templates register themselves with the manager, which owns them.
    new CSharedDocTemplate(&manager, "Plain Text", "*.*", "", "General.Document", "General.View",
                           CLASSINFO(EditorDoc), CLASSINFO(GenericEditorView), services);
    auto* css =
        new CSharedDocTemplate(&manager, "CSS File (*.css)", "*.css", ".css", "CSS.Document", "CSS.View",
                               CLASSINFO(EditorDoc), CLASSINFO(GenericEditorView), services);
    // Both templates name the same view class, so the language has to be set on the template.
    css->setEditorKind(EditorLexer::Css, kDocCss);
}

} // namespace talvor
