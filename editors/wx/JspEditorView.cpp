#include "editors/wx/JspEditorView.h"

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(JspEditorView, JavaBaseView);

} // namespace talvor
