#pragma once

#include "editors/ApiDocPage.h"
#include "editors/language/SyntaxCheck.h"
#include "editors/wx/JavaBaseView.h"
#include "editors/wx/JavaFoldingController.h"

#include <memory>
#include <string>
#include <vector>

namespace talvor {

// The view of Java sources: our Java styler colours and folds by kind with placeholders; a new
// document is coloured in idle slices and then collapsed as the settings ask; edits never leave text
// hidden; a double click on a placeholder opens its block; a dwell on a collapsed comment or import
// block previews it; Organize Imports rewrites the import block.
class JavaEditorView : public JavaBaseView {
public:
    JavaEditorView() : JavaBaseView(LanguageView::Java) {}
    ~JavaEditorView() override;

    void setUp() override;
    void onIdle() override;
    void onModified(wxStyledTextEvent& event) override;
    void onDoubleClick(wxStyledTextEvent& event) override;
    void onDwellStart(wxStyledTextEvent& event) override;

    JavaFoldingController& folding() { return *folding_; }
    // The fold commands: collapse or expand the blocks of the mask's kinds (not recursive).
    void foldBlocksByKind(bool collapse, int mask) { folding_->foldBlocksByKind(collapse, mask, false); }
    // Organize Imports with the statements the source model computed; the report lines go to the
    // build output pane.
    std::vector<std::string> organizeImports(const std::string& imports, int flags,
                                             const std::vector<std::string>& unresolved);
    // JDK Reference: selects the word at the caret and answers the API page of the JDK class it
    // names (empty when it names none).
    ApiDocPage::Page getApiDocPageAtCaret();

private:
    // Starts a syntax check of the text once it rested a moment; shows the errors of the text shown.
    void checkSyntax();

    std::unique_ptr<JavaFoldingController> folding_;
    SyntaxCheck syntaxCheck_;
    std::uint64_t changeTick_ = 1;
    std::uint64_t checkedTick_ = 0;
    bool progressShown_ = false;

    wxDECLARE_DYNAMIC_CLASS(JavaEditorView);
};

} // namespace talvor
