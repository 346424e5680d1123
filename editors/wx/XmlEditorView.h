#pragma once

#include "editors/wx/LanguageEditorView.h"

namespace talvor {

// The view of XML documents: a typed line end or "}" re-indents the caret's line like the line
// before it, the caret keeping its place in the line's text.
class XmlEditorView : public LanguageEditorView {
public:
    XmlEditorView() : LanguageEditorView(LanguageView::Xml) {}

    void onCharAdded(wxStyledTextEvent& event) override;

private:
    wxDECLARE_DYNAMIC_CLASS(XmlEditorView);
};

} // namespace talvor
