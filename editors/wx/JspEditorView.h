#pragma once

#include "editors/wx/JavaBaseView.h"

namespace talvor {

// The view of JavaServer Pages with Java in their scriptlets.
class JspEditorView : public JavaBaseView {
public:
    JspEditorView() : JavaBaseView(LanguageView::Jsp) {}

private:
    wxDECLARE_DYNAMIC_CLASS(JspEditorView);
};

} // namespace talvor
