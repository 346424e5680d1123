#pragma once

#include "core/RefCount.h"
#include "editors/ApiDocPage.h"
#include "editors/language/SyntaxCheck.h"
#include "editors/wx/JavaBaseView.h"
#include "editors/wx/JavaFoldingController.h"
#include "resources/CommandId.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

class JavaSourceFile;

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
    // Go To Definition and Organize Imports after the clipboard's entries.
    void appendContextMenuItems(wxMenu& menu) override;
    // Checks the syntax again: the errors' columns count tabs at the tab width of the check.
    bool reparse() override;
    bool javaAware() const override { return true; }
    // From the project file's model, else from a model of the text parsed for the question.
    std::optional<std::pair<int, int>> methodRangeAtCaret() override;
    // Syntax checks started since the view opened.
    int syntaxChecksStarted() const { return checksStarted_; }

    JavaFoldingController& folding() { return *folding_; }
    // The fold commands: collapse or expand the blocks of the mask's kinds (not recursive).
    void foldBlocksByKind(bool collapse, int mask) { folding_->foldBlocksByKind(collapse, mask, false); }
    // Organize Imports with the statements the source model computed; the report lines go to the
    // build output pane.
    std::vector<std::string> organizeImports(const std::string& imports, int flags,
                                             const std::vector<std::string>& kept,
                                             const ImportEditPlan::Names& names = {});
    // The command: the file of a project parsed from the text as it is, its imports computed and
    // written as one undo step, the outcome reported in the Build pane. Nothing for another file.
    void organizeImportsCommand();
    // Next Method and Previous Method: the caret to the nearest method after (before) the caret's.
    void gotoAdjacentMethod(bool next);
    // JDK Reference: selects the word at the caret and answers the API page of the JDK class it
    // names (empty when it names none).
    ApiDocPage::Page getApiDocPageAtCaret();

    static constexpr unsigned kOrganizeImportsCommand = resources::kCmdOrganizeImports;
    static constexpr unsigned kPreviousMethodCommand = resources::kCmdPreviousMethod;
    static constexpr unsigned kNextMethodCommand = resources::kCmdNextMethod;

protected:
    void addCommands() override;
    std::optional<std::string> foldPreviewAt(int position, int& tipPosition) override;

private:
    // Starts a syntax check of the text once it rested a moment; shows the errors of the text shown.
    void checkSyntax();
    // Above the parse limit the text is neither checked nor parsed; the status bar says so.
    bool tooLargeToParse();
    // What the status bar says of a text too large to parse and of long lines shown plain; empty
    // when neither applies.
    std::string noticeText();
    // The project file's Java model parsed from the view's text as it is now; null for a file
    // outside the projects, and while the JDK's classes are read (the status bar says so).
    JavaSourceFile* currentModel();
    bool hasProjectModel();
    // The view's text parsed into a model of its own, outside every package index: the structure
    // of the text, no class path needed.
    antlr_improved::RefCount<JavaSourceFile> parseOutsideTheIndex();

    std::unique_ptr<JavaFoldingController> folding_;
    SyntaxCheck syntaxCheck_;
    std::uint64_t changeTick_ = 1;
    std::uint64_t checkedTick_ = 0;
    bool progressShown_ = false;
    bool tooLargeShown_ = false;
    bool longLinesShown_ = false;
    int checksStarted_ = 0;
    std::uint64_t modelTick_ = 0; // the change tick the model was last parsed from here

    wxDECLARE_DYNAMIC_CLASS(JavaEditorView);
};

} // namespace talvor
