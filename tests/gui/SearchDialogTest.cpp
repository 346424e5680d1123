// The Search dialog from the real main frame: what a selection gives it, the text carried between
// its tabs, the "Look in:" list of a Java view, Replace, Replace All's question and Find All into
// the search results pane.
#include "EditorFrameFixture.h"

#include "dialogs/wx/DlgFindBase.h"
#include "dialogs/wx/DlgFindReplace.h"
#include "dialogs/wx/DlgFindSymbol.h"
#include "project/wx/SearchResultsView.h"
#include "shell/wx/FindCommands.h"
#include "shell/wx/PaneGroups.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>

#include <vector>

namespace talvor {
namespace {

using SearchDialogTest = EditorFrameFixture;

std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SearchDialogTest, TheSelectionDecidesTextAndScope) {
    GenericEditorView* view = open("Alpha");
    EditorControl& c = view->control();
    // Two lines selected: the selection is the scope, the text is not taken.
    c.SetSelection(c.PositionFromLine(3), c.PositionFromLine(5));
    pick(32991);
    DlgFindBase* dialog = frame->findCommands().findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    DlgFindReplace& page = dialog->findPage();
    EXPECT_EQ(page.lookIn().GetStringSelection(), "Current Selection");
    EXPECT_EQ(frame->findCommands().findOptions().scope, SearchScope::Selection);

    // Within one line: the project, and the selected text becomes the search text.
    const int at = c.GetText().Find("count7");
    c.SetSelection(at, at + 6);
    pick(32994);
    EXPECT_EQ(frame->findCommands().findDialog(), dialog);
    EXPECT_EQ(page.lookIn().GetStringSelection(), "Current Project");
    EXPECT_EQ(page.findCombo().GetValue(), "count7");

    // 300 characters leave the search text as it was.
    c.SetSelection(0, 300);
    pick(32991);
    EXPECT_EQ(page.findCombo().GetValue(), "count7");

    // Cancel hides; the dialog stays.
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    page.ProcessWindowEvent(cancel);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(frame->findCommands().findDialog(), dialog);

    // An empty text disables the actions.
    page.findCombo().SetValue("");
    guitest::settle();
    EXPECT_FALSE(page.button(1113).IsEnabled());
    EXPECT_FALSE(page.button(1125).IsEnabled());
}

TEST_F(SearchDialogTest, TheTextGoesAlongToTheOtherTabAndBack) {
    open("Alpha");
    pick(32991);
    DlgFindBase& dialog = *frame->findCommands().findDialog();
    dialog.findPage().findCombo().SetValue("getName");
    dialog.notebook().SetSelection(1);
    guitest::settle();
    EXPECT_EQ(dialog.symbolPage().nameCombo().GetValue(), "getName");
    dialog.symbolPage().nameCombo().SetValue("Person");
    dialog.notebook().SetSelection(0);
    guitest::settle();
    EXPECT_EQ(dialog.findPage().findCombo().GetValue(), "Person");
    // Whole word is on at first; it and prefix exclude each other on the symbol tab.
    DlgFindSymbol& symbols = dialog.symbolPage();
    EXPECT_TRUE(symbols.wholeWord().GetValue());
    EXPECT_FALSE(symbols.prefix().GetValue());
    symbols.prefix().SetValue(true);
    wxCommandEvent clicked(wxEVT_CHECKBOX, symbols.prefix().GetId());
    clicked.SetEventObject(&symbols.prefix());
    symbols.prefix().ProcessWindowEvent(clicked);
    EXPECT_FALSE(symbols.wholeWord().GetValue());
}

TEST_F(SearchDialogTest, CurrentMethodForAJavaViewDisablesTheFileTypes) {
    open("Alpha");
    pick(32991);
    DlgFindReplace& page = frame->findCommands().findDialog()->findPage();
    // Offered as the dialog shows, before the list ever had the focus.
    const int method = page.lookIn().FindString("Current Method");
    ASSERT_NE(method, wxNOT_FOUND);
    EXPECT_LT(method, page.lookIn().FindString("Current Project"));
    page.lookIn().SetSelection(method);
    wxCommandEvent chosen(wxEVT_CHOICE, page.lookIn().GetId());
    chosen.SetEventObject(&page.lookIn());
    page.lookIn().ProcessWindowEvent(chosen);
    EXPECT_EQ(frame->findCommands().findOptions().scope, SearchScope::Method);
    EXPECT_FALSE(page.fileTypes().IsEnabled());
    // Regular expression clears and disables whole word.
    page.wholeWord().SetValue(true);
    page.regularExpression().SetValue(true);
    wxCommandEvent regex(wxEVT_CHECKBOX, page.regularExpression().GetId());
    regex.SetEventObject(&page.regularExpression());
    page.regularExpression().ProcessWindowEvent(regex);
    EXPECT_FALSE(page.wholeWord().GetValue());
    EXPECT_FALSE(page.wholeWord().IsEnabled());
}

TEST_F(SearchDialogTest, ReplaceTakesOnlyAnEqualSelection) {
    GenericEditorView* view = open("Alpha");
    EditorControl& c = view->control();
    const wxString before = c.GetText();
    const int at = before.Find("count5 =");
    c.SetSelection(at, at + 6);
    pick(32994);
    DlgFindReplace& page = frame->findCommands().findDialog()->findPage();
    page.replaceText().SetValue("total");
    page.replace();
    EXPECT_EQ(c.GetSelectedText(), "total");
    EXPECT_EQ(c.GetSelectionStart(), at);
    wxString expected = before;
    expected.replace(static_cast<size_t>(at), 6, "total");
    EXPECT_EQ(c.GetText(), expected);

    // A selection that is not the search text: told so, nothing replaced.
    c.SetSelection(0, 6);
    prompter.expectMessage("The selected text is not equal to the searching text");
    page.findCombo().SetValue("count5");
    page.replace();
    EXPECT_EQ(c.GetText(), expected);
    EXPECT_TRUE(prompter.done());
}

TEST_F(SearchDialogTest, ReplaceAllOverTheProjectAsksFirst) {
    open("Alpha");
    const std::string beta = readFileText(source("Beta"));
    pick(32991);
    DlgFindReplace& page = frame->findCommands().findDialog()->findPage();
    page.findCombo().SetValue("count");
    page.replaceText().SetValue("amount");
    prompter.expectQuestion(
        "WARNING: Replace All on all closed files is not undoable.\nReplace all 'count' by 'amount'? ",
        PromptAnswer::No);
    page.replaceAll();
    EXPECT_TRUE(prompter.done());
    EXPECT_EQ(readFileText(source("Beta")), beta);
    EXPECT_EQ(activeChild()->editorView()->control().GetText().Find("amount"), wxNOT_FOUND);
}

// Replace All in "Current Selection" replaces in the lines selected when it runs: other lines
// selected with the dialog left open, or before it shows again, are the range then, not the first.
TEST_F(SearchDialogTest, ReplaceAllInTheSelectionTakesTheSelectionMadeSince) {
    GenericEditorView* view = open("Alpha");
    EditorControl& c = view->control();
    const std::string before = c.GetText().utf8_string();
    const auto lines = [&c](int first, int last) {
        c.SetSelection(c.PositionFromLine(first), c.PositionFromLine(last + 1));
    };
    // The lines "    int countK = count;" as Replace All of "count = " by "count = count + " leaves them.
    const auto replacedLines = [&before](std::initializer_list<int> replaced) {
        std::string text = before;
        for (const int k : replaced) {
            const std::string line = "int count" + std::to_string(k) + " = count;";
            text.replace(text.find(line), line.size(), "int count" + std::to_string(k) + " = count + count;");
        }
        return text;
    };
    lines(3, 4);
    pick(32994);
    DlgFindBase& dialog = *frame->findCommands().findDialog();
    DlgFindReplace& page = dialog.findPage();
    EXPECT_EQ(page.lookIn().GetStringSelection(), "Current Selection");
    page.findCombo().SetValue("= count;");
    page.replaceText().SetValue("= count + count;");
    prompter.expectMessage("2 occurrence(s) replaced.");
    page.replaceAll();
    EXPECT_EQ(c.GetText().utf8_string(), replacedLines({2, 3}));
    // Other lines selected, the dialog open.
    lines(10, 11);
    prompter.expectMessage("2 occurrence(s) replaced.");
    page.replaceAll();
    EXPECT_EQ(c.GetText().utf8_string(), replacedLines({2, 3, 9, 10}));
    // Put away, other lines selected, shown again.
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    page.ProcessWindowEvent(cancel);
    lines(20, 21);
    pick(32994);
    EXPECT_EQ(page.lookIn().GetStringSelection(), "Current Selection");
    // The lines selected became the search text: typed again.
    page.findCombo().SetValue("= count;");
    prompter.expectMessage("2 occurrence(s) replaced.");
    page.replaceAll();
    EXPECT_EQ(c.GetText().utf8_string(), replacedLines({2, 3, 9, 10, 19, 20}));
    EXPECT_TRUE(prompter.done());
}

TEST_F(SearchDialogTest, FindAllListsTheMatchesAndHidesTheDialog) {
    open("Alpha");
    pick(32991);
    DlgFindBase& dialog = *frame->findCommands().findDialog();
    DlgFindReplace& page = dialog.findPage();
    page.findCombo().SetValue("count39");
    page.findAll();
    page.engine().waitForWorker();
    for (int i = 0; i < 10; ++i)
        guitest::settle();
    EXPECT_FALSE(dialog.IsShown());
    ASSERT_NE(frame->searchResults(), nullptr);
    EXPECT_TRUE(frame->panes().isShown(pane::kSearch));
    const std::string shown = frame->searchResults()->GetText().utf8_string();
    // Each of the five sources has the name once.
    for (const char* name : {"Alpha.java", "Beta.java", "Gamma.java", "Delta.java", "Epsilon.java"})
        EXPECT_NE(shown.find(name), std::string::npos) << shown;
    EXPECT_EQ(page.history().entries().front(), "count39");
}

std::string described(wxWindow* window) {
    if (window == nullptr)
        return "nothing";
    return (window->GetClassInfo()->GetClassName() + wxString(" ") + window->GetLabel() + " " +
            window->GetName())
        .utf8_string();
}

// However often the window opens, and wherever the keys were when it last closed, Shift+Tab from
// its first field reaches the page tabs, and Tab from there comes back to the field.
TEST_F(SearchDialogTest, ShiftTabFromTheFirstFieldReachesThePageTabsAtEveryOpening) {
    open("Alpha");
    struct Case {
        const char* left; // where the keys were when the window closed
        int shiftTabs;    // from the field
    };
    const std::vector<Case> cases = {
        {"on the field", 0}, {"on the page tabs", 1}, {"on the page's last button", 2}, {"on the field", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        pick(32991);
        guitest::settle();
        DlgFindBase& dialog = *frame->findCommands().findDialog();
        ASSERT_TRUE(dialog.IsShown());
        wxWindow& field = dialog.findPage().findCombo();
        ASSERT_EQ(guitest::toolkitFocus(dialog), &field);
        guitest::pressTab(dialog, true);
        EXPECT_EQ(guitest::toolkitFocus(dialog), &dialog.notebook())
            << "the first Shift+Tab reached " << described(guitest::toolkitFocus(dialog));
        guitest::pressTab(dialog);
        EXPECT_EQ(guitest::toolkitFocus(dialog), &field)
            << "Tab from the page tabs reached " << described(guitest::toolkitFocus(dialog));
        for (int i = 0; i < c.shiftTabs; ++i)
            guitest::pressTab(dialog, true);
        dialog.cancel();
        guitest::settle();
    }
}

} // namespace
} // namespace talvor
