#pragma once

#include "editors/wx/LanguageEditorView.h"

namespace talvor {

// The view of CSS style sheets.
class CssEditorView : public LanguageEditorView {
public:
    CssEditorView() : LanguageEditorView(LanguageView::Css) {}

private:
    wxDECLARE_DYNAMIC_CLASS(CssEditorView);
};

} // namespace talvor
