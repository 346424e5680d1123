/*
 * Registers one document template for each language editor from a local table. Every template
 * shares the same document class, EditorDoc, and differs in its file filter, view class, lexer and
 * document type. The view is given as class information, so each view class needs its wxWidgets
 * dynamic class macros.
 */
#include "editors/wx/LanguageTemplates.h"

#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/CssEditorView.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/HtmlEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/JavaScriptEditorView.h"
#include "editors/wx/JspEditorView.h"
#include "editors/wx/XmlEditorView.h"
#include "project/settings/DocumentTypes.h"

namespace talvor {

void LanguageTemplates::add(wxDocManager& manager, EditorServices& services) {
    struct Entry {
        const char* description;
        const char* filter;
        const char* extensions;
        const char* name;
        wxClassInfo* view;
        EditorLexer lexer;
        int documentType;
    };
    // The lexers match what LanguageControlSetup::lexerOf gives for the same views, hence Cpp for
    // JavaScript and Html for JSP. Several patterns or extensions in one entry are separated by
    // semicolons.
    const Entry entries[] = {
        {"Java File (*.java)", "*.java", ".java", "Java", CLASSINFO(JavaEditorView), EditorLexer::Java,
         kDocJava},
        {"JSP File (*.jsp)", "*.jsp", ".jsp", "JSP", CLASSINFO(JspEditorView), EditorLexer::Html, kDocJsp},
        {"HTML File (*.htm;*.html)", "*.htm;*.html", ".htm;.html", "HTML", CLASSINFO(HtmlEditorView),
         EditorLexer::Html, kDocHtml},
        {"XML File (*.xml)", "*.xml", ".xml", "XML", CLASSINFO(XmlEditorView), EditorLexer::Xml, kDocXml},
        {"JavaScript File (*.js)", "*.js", ".js", "JavaScript", CLASSINFO(JavaScriptEditorView),
         EditorLexer::Cpp, kDocJs},
        {"CSS File (*.css)", "*.css", ".css", "CSS", CLASSINFO(CssEditorView), EditorLexer::Css, kDocCss},
    };
    // Templates register themselves with the manager, which owns them.
    for (const Entry& entry : entries) {
        // The type names are built from the entry's name: "Java" gives "Java.Document" and
        // "Java.View".
        auto* made = new CSharedDocTemplate(
            &manager, entry.description, entry.filter, entry.extensions, wxString(entry.name) + ".Document",
            wxString(entry.name) + ".View", CLASSINFO(EditorDoc), entry.view, services);
        made->setEditorKind(entry.lexer, entry.documentType);
    }
}

} // namespace talvor
