#pragma once

#include "editors/wx/JavaBaseView.h"

namespace talvor {

// The view of JavaServer Pages with Java in their scriptlets. A dwell on a collapsed block previews
// it from its header line's start to the end of its last line.
class JspEditorView : public JavaBaseView {
public:
    JspEditorView() : JavaBaseView(LanguageView::Jsp) {}

protected:
    std::optional<std::string> foldPreviewAt(int position, int& tipPosition) override;

private:
    wxDECLARE_DYNAMIC_CLASS(JspEditorView);
};

} // namespace talvor
