/*
 * Gives JavaScriptEditorView the wxWidgets runtime class information used to create it by class.
 */
#include "editors/wx/JavaScriptEditorView.h"

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(JavaScriptEditorView, LanguageEditorView);

} // namespace talvor
