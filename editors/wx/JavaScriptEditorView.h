#pragma once

#include "editors/wx/LanguageEditorView.h"

namespace talvor {

// The view of JavaScript scripts.
class JavaScriptEditorView : public LanguageEditorView {
public:
    JavaScriptEditorView() : LanguageEditorView(LanguageView::JavaScript) {}

private:
    wxDECLARE_DYNAMIC_CLASS(JavaScriptEditorView);
};

} // namespace talvor
