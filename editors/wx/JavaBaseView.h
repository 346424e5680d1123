#pragma once

#include "editors/wx/JavaCodeAssist.h"
#include "editors/wx/LanguageEditorView.h"
#include "editors/wx/SyntaxErrorMarks.h"
#include "resources/CommandId.h"

#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace talvor {

class OverviewRuler;

// The base of the views whose text holds Java (Java, JSP, HTML): the syntax errors shown as squiggles,
// tips under the mouse and marks in the overview ruler beside the control, and the code assistance
// of a project's file (member lists, call tips, hover tips, go to definition by Ctrl+click or
// command).
class JavaBaseView : public LanguageEditorView {
public:
    // The commands the Java-aware views add (Search > Goto > Go To Definition; the context menu's).
    static constexpr unsigned kGoToDefinitionCommand = resources::kCmdGoToDefinition;
    static constexpr unsigned kCallTipCommand = resources::kCmdCallTip;
    // Alt+/ in a page: the word characters of prefixed names in a tag (TagCompletionAtCaret).
    static constexpr unsigned kTagCompletionCommand = resources::kCmdTagCompletion;

    explicit JavaBaseView(LanguageView language) : LanguageEditorView(language) {}
    ~JavaBaseView() override;

    void setUp() override;
    bool OnClose(bool deleteWindow) override;

    // The errors of the document's latest parse.
    void showSyntaxErrors(std::vector<EditorSyntaxError> errors);
    SyntaxErrorMarks& syntaxErrors() { return errors_; }
    OverviewRuler* ruler() const;
    // Null before the set-up.
    JavaCodeAssist* codeAssist() { return assist_.get(); }

    // A dwell on a collapsed block's placeholder previews the block; elsewhere an error's tip, else
    // the model's tip on what the mouse rests on.
    void onDwellStart(wxStyledTextEvent& event) override;
    void onDwellEnd(wxStyledTextEvent& event) override;
    // A typed line end or "}" re-indents the caret's line from the braces of the code (Java, or the
    // server-side script of a page), continuing comments and open strings; "." lists members, "("
    // and "," open a call tip.
    void onCharAdded(wxStyledTextEvent& event) override;
    void onModified(wxStyledTextEvent& event) override;
    void onUpdateUI(wxStyledTextEvent& event) override;
    // Ctrl+Space lists what is visible at the caret; Escape, Up and Down act on a call tip.
    bool onKeyDown(wxKeyEvent& event) override;
    // A call tip follows its anchor as the text scrolls.
    void onPainted(wxStyledTextEvent& event) override;
    void onAutoCompleteSelection(EditorControlEvent& event) override;
    void onCallTipClick(wxStyledTextEvent& event) override;
    // Ctrl+click on a name of the code goes to its definition: the press is the view's (the control
    // neither moves the caret nor takes the focus) and the declaration's editor comes to the front
    // with the name selected.
    bool onMousePress(wxMouseEvent& event) override;
    void cancelCallTip() override;
    // A separator and Go To Definition in the Java and JSP views.
    void appendContextMenuItems(wxMenu& menu) override;

    // Go to definition at the position (-1: the caret), as the command and Ctrl+click do: on the
    // name at or just before it; says so in a message box when nothing could be opened.
    void gotoDefinitionAt(int position);
    // The style of a name in the view's Java (the identifier style of Java, of a page's server
    // script); -1 in a view without go to definition.
    int identifierStyle() const;
    // Whether the position (or the one before it) holds such a name.
    bool onIdentifier(int position);

protected:
    // The preview of the collapsed block at `position` and where to show it; none by default.
    virtual std::optional<std::string> foldPreviewAt(int /*position*/, int& /*tipPosition*/) {
        return std::nullopt;
    }
    // Appends a command of the view to a context menu, enabled as the command is now.
    void appendCommandItem(wxMenu& menu, unsigned id, unsigned textId);
    GenericEditorWindow* createWindow(wxWindow* parent) override;
    void addCommands() override;

private:
    void stopAssist();
    void completeTagAtCaret();
    // Shows the preview of the collapsed block under the dwelling mouse; true when one was shown.
    bool showFoldPreview(const wxStyledTextEvent& event);

    SyntaxErrorMarks errors_;
    std::unique_ptr<JavaCodeAssist> assist_;
    // A go to definition asked for while the class path is still read: done once it is, unless
    // the text changed meanwhile.
    wxTimer definitionWait_;
    int waitingDefinition_ = -1;
    std::uint64_t waitingTick_ = 0;
    // The same for a tip asked for by the resting mouse.
    wxTimer dwellWait_;
    int waitingDwell_ = -1;
    std::uint64_t waitingDwellTick_ = 0;
};

} // namespace talvor
