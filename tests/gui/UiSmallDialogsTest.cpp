/*
 * Drives the small dialogs of the user interface with synthetic events and checks what they show,
 * answer and change. A modal dialog blocks its caller, so the code that operates it is queued with
 * runModal or uitest::answerNextBox before the call that opens it, and runs from inside the modal
 * loop. Other dialogs are shown modelessly and their buttons or methods are called directly. Heap
 * dialogs go through keep(), which hands them to the fixture for destruction, while stack dialogs
 * end with their scope. Documents come from a fake host that counts saves, so a test can tell a
 * saved document from a discarded one.
 */
#include "GuiTest.h"
#include "GuiTestSupport.h"
#include "UiTestSupport.h"

#include "project/FakeDocumentHost.h"
#include "project/model/AdmFile.h"
#include "ui/wx/CMessageBoxDialog.h"
#include "ui/wx/DlgGeneralProgress.h"
#include "ui/wx/DlgGotoLine.h"
#include "ui/wx/DlgProgressBar.h"
#include "ui/wx/DlgProjectList.h"
#include "ui/wx/DlgSave.h"
#include "ui/wx/WxUserPrompter.h"
#include "ui/wx/ZemitDialog.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

// Owns the heap dialogs of a test. A dialog handed to keep() stays valid until TearDown, even
// after it was closed, so its results can still be read.
class UiSmallDialogsTest : public GuiTest {
protected:
    // The dialogs go before the base class takes down its own state. Destroy() is the wx way to
    // delete a top-level window, which may still have events pending.
    void TearDown() override {
        for (wxWindow* dialog : dialogs)
            dialog->Destroy();
        dialogs.clear();
        GuiTest::TearDown();
    }
    template <typename Dialog>
    Dialog& keep(Dialog* dialog) {
        dialogs.push_back(dialog);
        return *dialog;
    }
    std::vector<wxWindow*> dialogs;
};

// Runs body inside the dialog's modal loop and answers what ShowModal returned.
template <typename Dialog>
int runModal(Dialog& dialog, std::function<void()> body) {
    // This must be queued before ShowModal, which does not return until the dialog ends. The
    // captures by reference in body stay valid because the caller's frame waits in that call.
    wxTheApp->CallAfter([body] { body(); });
    return dialog.ShowModal();
}

} // namespace

TEST_F(UiSmallDialogsTest, GotoLineRefusesLinesOutsideTheDocument) {
    // With the range 1 to 1, the inputs 0 and 2 lie just outside it on either side, and x is no
    // number at all.
    DlgGotoLine dialog(nullptr, 1, 1);
    EXPECT_EQ(dialog.promptText()->GetLabel(), "Please enter line number:(1 - 1)");
    EXPECT_EQ(dialog.lineEdit()->GetValue(), "1");
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    int refusals = 0;
    int result = runModal(dialog, [&] {
        for (const char* text : {"0", "2", "x"}) {
            // Queued before OK is pressed, because the refusal opens a nested message box and the
            // press returns after that box is answered.
            uitest::answerNextBox([&refusals](CMessageBoxDialog& box) {
                ++refusals;
                uitest::press(box, kAnswerOk);
            });
            dialog.lineEdit()->SetValue(text);
            uitest::pressButton(ok);
            EXPECT_TRUE(dialog.IsModal()) << text;
        }
        dialog.lineEdit()->SetValue(" 1 ");
        uitest::pressButton(ok);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(refusals, 3);
    EXPECT_EQ(dialog.line(), 1);
}

TEST_F(UiSmallDialogsTest, ProjectListShowsProjectsInReverseAndAnswersTheItem) {
    // The three files serve as identities: the test compares their addresses and does not look
    // into them.
    AdmFile first(nullptr, nullptr, 0);
    AdmFile second(nullptr, nullptr, 0);
    AdmFile third(nullptr, nullptr, 0);
    auto& dialog =
        keep(new DlgProjectList(nullptr, {{"Alpha", &first}, {"Beta", &second}, {"Gamma", &third}}));
    ASSERT_EQ(dialog.list()->GetCount(), 3u);
    EXPECT_EQ(dialog.list()->GetString(0), "Gamma");
    EXPECT_EQ(dialog.list()->GetString(2), "Alpha");
    EXPECT_EQ(dialog.list()->GetSelection(), 0);
    dialog.Show();
    // Row 0 is preselected and the list is reversed, so OK without touching the list answers the
    // last project given, Gamma with &third.
    uitest::pressButton(dialog.FindWindow(wxID_OK));
    EXPECT_EQ(dialog.chosenItem(), &third);

    auto& cancelled = keep(new DlgProjectList(nullptr, {{"Alpha", &first}}));
    EXPECT_EQ(runModal(cancelled, [&] { cancelled.EndModal(wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_EQ(cancelled.chosenItem(), nullptr);
}

TEST_F(UiSmallDialogsTest, SaveFilesOverAHost) {
    testsupport::FakeDocumentHost host;
    auto document = [](const std::string& path, const std::string& title) {
        testsupport::FakeDocumentHost::Document made;
        made.path = path;
        made.title = title;
        made.modified = true;
        return made;
    };
    auto a = host.add(document("/w/A.java", "A.java"));
    auto b = host.add(document("/w/B.java", "B.java"));
    auto c = host.add(document("/w/c.txt", "c.txt"));

    auto& dialog = keep(new DlgSave(nullptr, host));
    dialog.Show();
    guitest::settle();
    // All three documents were added as modified, so each has a row, in the order they were added.
    ASSERT_EQ(dialog.list()->GetCount(), 3u);
    EXPECT_TRUE(dialog.list()->IsChecked(2));
    // Button 1286 clears the checks and button 1285 sets them again, seen here on rows 0 and 1.
    uitest::pressButton(dialog.FindWindow(1286));
    EXPECT_FALSE(dialog.list()->IsChecked(0));
    uitest::pressButton(dialog.FindWindow(1285));
    EXPECT_TRUE(dialog.list()->IsChecked(1));

    // The tooltip names the full path of the entry under the mouse.
    wxMouseEvent motion(wxEVT_MOTION);
    wxRect row0;
    motion.SetPosition(wxPoint(10, 5));
    motion.SetEventObject(dialog.list());
    dialog.list()->ProcessWindowEvent(motion);
    EXPECT_EQ(dialog.tipText(), "/w/A.java");

    // Cancel changes nothing.
    uitest::pressButton(dialog.FindWindow(wxID_CANCEL));
    EXPECT_EQ(host.doc(a).saves + host.doc(b).saves + host.doc(c).saves, 0);
    EXPECT_TRUE(host.doc(c).modified);

    // A failing save is reported; the dialog stays and nothing is discarded.
    host.doc(b).saveSucceeds = false;
    // Now c is the unchecked document and b the failing one. If the dialog discarded before all
    // saves had succeeded, c would lose its modified flag below.
    dialog.list()->Check(2, false);
    dialog.Show();
    int reports = 0;
    uitest::answerNextBox([&reports](CMessageBoxDialog& box) {
        ++reports;
        uitest::press(box, kAnswerOk);
    });
    EXPECT_FALSE(dialog.runOk());
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(host.doc(c).modified);
    // The document a comes before b, so it was saved before the failure stopped the run.
    EXPECT_EQ(host.doc(a).saves, 1);

    // Unchecking the failing one: the rest saved, the unchecked discarded.
    dialog.list()->Check(1, false);
    EXPECT_TRUE(dialog.runOk());
    EXPECT_FALSE(dialog.IsShown());
    // Still one save: a was stored in the first run and is not written a second time.
    EXPECT_EQ(host.doc(a).saves, 1);
    EXPECT_FALSE(host.doc(b).modified);
    EXPECT_FALSE(host.doc(c).modified);
    EXPECT_EQ(host.doc(c).saves, 0);
}

TEST_F(UiSmallDialogsTest, DiscardAllSavesNothingAndCloses) {
    testsupport::FakeDocumentHost host;
    testsupport::FakeDocumentHost::Document made;
    made.path = "/w/A.java";
    made.title = "A.java";
    made.modified = true;
    auto a = host.add(made);
    auto& dialog = keep(new DlgSave(nullptr, host));
    // Button 316 ends the dialog with wxID_OK, not with cancel, so the caller goes on although
    // nothing was saved.
    int result = runModal(dialog, [&] { uitest::pressButton(dialog.FindWindow(316)); });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(host.doc(a).saves, 0);
    EXPECT_FALSE(host.doc(a).modified);
}

TEST_F(UiSmallDialogsTest, ProgressPositions) {
    auto& release = keep(new DlgProgressBar(nullptr));
    release.setMessage("Closing Project...");
    release.Show();
    // A step function that keeps answering true gets ten steps of 9, from 9 to 90, and then the
    // bar is set to 100: eleven positions.
    release.runReleaseSteps([] { return true; });
    EXPECT_EQ(release.positionsSet(), (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}));
    EXPECT_EQ(release.bar()->GetValue(), 100);
    // A position beyond the range is not recorded, so the count stays at eleven.
    release.setPosition(250);
    EXPECT_EQ(release.positionsSet().size(), 11u);

    auto& early = keep(new DlgProgressBar(nullptr));
    int steps = 0;
    // The function answers true for calls 1, 2 and 3 and false for the fourth, so 9, 18 and 27 are
    // followed directly by 100.
    early.runReleaseSteps([&steps] { return ++steps <= 3; });
    EXPECT_EQ(early.positionsSet(), (std::vector<int>{9, 18, 27, 100}));

    auto& general = keep(new DlgGeneralProgress(nullptr, "Occurrence Marker Progress Bar"));
    general.setPercent(37);
    EXPECT_EQ(general.bar()->GetValue(), 37);
    // Here too large a value is clamped: 140 shows as 100.
    general.setPercent(140);
    EXPECT_EQ(general.bar()->GetValue(), 100);
}

TEST_F(UiSmallDialogsTest, MessageBoxAnswers) {
    struct Case {
        MessageBoxButtons buttons;
        int press; // 0: Esc
        int answer;
    };
    // Esc gives the mildest answer the buttons offer: No where there is no Cancel, Cancel where
    // there is one, and Ok when it is the sole button.
    const Case cases[] = {
        {MessageBoxButtons::YesNoNoToAll, kAnswerNoToAll, 15},
        {MessageBoxButtons::YesNoNoToAll, 0, kAnswerNo},
        {MessageBoxButtons::YesNoCancel, 0, kAnswerCancel},
        {MessageBoxButtons::Ok, 0, kAnswerOk},
        {MessageBoxButtons::OkCancel, kAnswerOk, kAnswerOk},
    };
    for (const Case& c : cases) {
        CMessageBoxDialog box(nullptr, "Save file: Untitled1 ?", {}, PromptIcon::Question, c.buttons);
        int result = runModal(box, [&box, &c] {
            if (c.press == 0)
                uitest::pressKey(box, WXK_ESCAPE);
            else
                uitest::press(box, c.press);
        });
        EXPECT_EQ(result, c.answer);
    }

    CMessageBoxDialog withCheck(nullptr, "Open?", "Caption", PromptIcon::Question, MessageBoxButtons::YesNo,
                                1, "Open in Read-Only mode.");
    // The argument 1 counts buttons from zero, so of Yes and No the second is the default.
    EXPECT_EQ(withCheck.GetDefaultItem(), withCheck.buttonOf(kAnswerNo));
    EXPECT_FALSE(withCheck.isChecked());
    int result = runModal(withCheck, [&withCheck] {
        auto* check = dynamic_cast<wxCheckBox*>(withCheck.FindWindowByLabel("Open in Read-Only mode."));
        ASSERT_NE(check, nullptr);
        check->SetValue(true);
        uitest::press(withCheck, kAnswerYes);
    });
    EXPECT_EQ(result, kAnswerYes);
    EXPECT_TRUE(withCheck.isChecked());
}

TEST_F(UiSmallDialogsTest, PrompterAnswersAsPromptAnswers) {
    WxUserPrompter prompter;
    uitest::answerNextBox([](CMessageBoxDialog& box) { uitest::press(box, kAnswerNoToAll); });
    EXPECT_EQ(prompter.ask("Save file: Untitled1 ?", PromptButtons::YesNoNoToAll, PromptIcon::Question),
              PromptAnswer::NoToAll);
    uitest::answerNextBox([](CMessageBoxDialog& box) { uitest::pressKey(box, WXK_ESCAPE); });
    EXPECT_EQ(prompter.ask("Close?", PromptButtons::OkCancel, PromptIcon::Question), PromptAnswer::Cancel);
    uitest::answerNextBox([](CMessageBoxDialog& box) {
        // The check box is found by its type among the box's children, so this does not depend on
        // its label.
        for (wxWindow* child : box.GetChildren()) {
            if (auto* check = dynamic_cast<wxCheckBox*>(child))
                check->SetValue(true);
        }
        uitest::press(box, kAnswerYes);
    });
    PromptWithCheckBox answer =
        prompter.askWithCheckBox("Open?", "Open in Read-Only mode.", PromptIcon::Question);
    EXPECT_EQ(answer.answer, PromptAnswer::Yes);
    EXPECT_TRUE(answer.checked);
    uitest::answerNextBox([](CMessageBoxDialog& box) { uitest::press(box, kAnswerOk); });
    // inform() has no answer to check; that it returns shows the queued press closed its box.
    prompter.inform("Done.", PromptIcon::Information);

    // The closing bars of the filter are dropped, and the bar between description and pattern
    // stays.
    EXPECT_EQ(WxUserPrompter::dialogFilter("Project Files (*.cpj)|*.cpj||"), "Project Files (*.cpj)|*.cpj");
    // The extension is added to a name that has none; a name with another extension, such as
    // name.txt, is kept.
    EXPECT_EQ(WxUserPrompter::withDefaultExtension("/w/name", "cpj"), "/w/name.cpj");
    EXPECT_EQ(WxUserPrompter::withDefaultExtension("/w/name.txt", "cpj"), "/w/name.txt");
}

// A box given no owner belongs to the dialog the user is in.
TEST_F(UiSmallDialogsTest, MessageBoxOwnerIsTheModalDialog) {
    auto& outer = keep(new ZemitDialog(nullptr, "outer"));
    wxWindow* owner = nullptr;
    int result = runModal(outer, [&] {
        CMessageBoxDialog box(nullptr, "Inside", {}, PromptIcon::Information, MessageBoxButtons::Ok);
        // The parent is read while the box still exists, since the box is destroyed when this
        // function ends. It is constructed but not shown, so the owner must be chosen in the
        // constructor.
        owner = box.GetParent();
        outer.EndModal(wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(owner, &outer);
}

} // namespace talvor
