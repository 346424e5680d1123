/*
 * Defines the run-time class information through which wxWidgets can create the view.
 */
#include "editors/wx/HtmlEditorView.h"

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(HtmlEditorView, JavaBaseView);

} // namespace talvor
