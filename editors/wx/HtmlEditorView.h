#pragma once

#include "editors/wx/JavaBaseView.h"

namespace talvor {

// The view of HTML pages, their scripts and server blocks.
class HtmlEditorView : public JavaBaseView {
public:
    HtmlEditorView() : JavaBaseView(LanguageView::Html) {}

private:
    wxDECLARE_DYNAMIC_CLASS(HtmlEditorView);
};

} // namespace talvor
