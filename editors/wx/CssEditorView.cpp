/*
 * Gives wx the class record it needs to make a CSS view by class.
 */
#include "editors/wx/CssEditorView.h"

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(CssEditorView, LanguageEditorView);

} // namespace talvor
