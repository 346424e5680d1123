#pragma once

#include "editors/wx/LanguageEditorView.h"
#include "editors/wx/XmlReparser.h"

#include <memory>

namespace talvor {

// The view of XML documents: a typed line end or "}" re-indents the caret's line like the line
// before it, the caret keeping its place in the line's text; the text of a project's file is
// re-parsed in the background at idle time (XmlReparser).
class XmlEditorView : public LanguageEditorView {
public:
    XmlEditorView() : LanguageEditorView(LanguageView::Xml) {}
    ~XmlEditorView() override;

    bool OnClose(bool deleteWindow) override;
    void onCharAdded(wxStyledTextEvent& event) override;
    void onModified(wxStyledTextEvent& event) override;
    void onIdle() override;

    XmlReparser& reparser();

private:
    std::unique_ptr<XmlReparser> reparser_;

    wxDECLARE_DYNAMIC_CLASS(XmlEditorView);
};

} // namespace talvor
