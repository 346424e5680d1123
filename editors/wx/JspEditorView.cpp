#include "editors/wx/JspEditorView.h"

#include "editors/language/FoldPlaceholderHit.h"

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(JspEditorView, JavaBaseView);

std::optional<std::string> JspEditorView::foldPreviewAt(int position, int& tipPosition) {
    EditorControl& c = control();
    // The stock lexer's blocks get their fold data when asked.
    c.refreshBlockFolds(c.LineFromPosition(position));
    return FoldPlaceholderHit::markupPreviewAt(c.textModel(), c.foldData(), c.foldState(), position,
                                               tipPosition);
}

} // namespace talvor
