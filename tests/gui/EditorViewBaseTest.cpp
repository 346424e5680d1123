/*
 * Checks the order in which a view hears what its editor control reports, and the state the
 * control is in at that moment. A view subclass writes a line of text for each hook it overrides,
 * synthetic mouse events or direct control calls set the hooks off, and the tests compare the
 * resulting list. Set-up calls are recorded too, so the list is cleared just before the action
 * under test.
 */
#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"
#include "editing/wx/EditorViewBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

class RecordingView : public EditorViewBase {
public:
    using EditorViewBase::EditorViewBase;
    std::vector<std::string> heard;
    // Runs inside the margin hook, so a test can sample the control's state at that moment; it may
    // stay empty.
    std::function<void()> onMargin;

protected:
    bool onMousePress(wxMouseEvent&) override {
        heard.push_back("press");
        // With false the press still reaches the control, which then makes the margin click or
        // moves the caret.
        return false;
    }
    void onMarginClick(wxStyledTextEvent& event) override {
        heard.push_back("margin " + std::to_string(event.GetMargin()));
        if (onMargin)
            onMargin();
    }
    void onModified(wxStyledTextEvent&) override { heard.push_back("modified"); }
    void onAutoCompleteSelection(EditorControlEvent& event) override {
        heard.push_back("chosen " + event.text());
    }
};

class EditorViewBaseTest : public GuiTest {
protected:
    RecordingView& newView() {
        wxFrame& frame = newFrame();
        // The parent frame deletes its child windows, so the returned reference holds only as long
        // as the frame lives.
        auto* view = new RecordingView(&frame);
        fillFrame(frame, *view);
        return *view;
    }
};

void click(wxWindow& window, const wxPoint& at) {
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(&window);
        // Handled before the call returns, so the caller can check the recorded list at once.
        window.ProcessWindowEvent(event);
    }
}

TEST_F(EditorViewBaseTest, APressIsHeardBeforeTheMarginClickItMakes) {
    RecordingView& view = newView();
    EditorControl& control = view.control();
    control.SetText("one\ntwo\nthree\n");
    control.SetMarginWidth(2, 16);
    control.SetMarginSensitive(2, true);
    view.heard.clear();
    // Margins lie side by side from the left: margin 2 starts after 0 and 1, and 4 pixels further
    // is inside its 16.
    const int marginLeft = control.GetMarginWidth(0) + control.GetMarginWidth(1);
    const int lineTwo = control.PointFromPosition(control.PositionFromLine(1)).y + 2;
    click(control, wxPoint(marginLeft + 4, lineTwo));
    EXPECT_EQ(view.heard, (std::vector<std::string>{"press", "margin 2"}));
    // In the text a press moves the caret after the view heard of it.
    view.heard.clear();
    click(control, wxPoint(control.GetClientSize().x - 10, lineTwo));
    EXPECT_EQ(view.heard, std::vector<std::string>{"press"});
    EXPECT_EQ(control.GetCurrentLine(), 1);
}

// The control folds on a click in its fold margin before the view hears of the click.
TEST_F(EditorViewBaseTest, AFoldMarginClickFoldsBeforeTheViewHearsIt) {
    RecordingView& view = newView();
    EditorControl& control = view.control();
    control.useLexer(EditorLexer::Java);
    control.setLexerProperties("fold=1");
    control.SetText("class A {\n  int x;\n}\n");
    control.SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    control.SetMarginMask(2, wxSTC_MASK_FOLDERS);
    control.SetMarginWidth(2, 16);
    control.SetMarginSensitive(2, true);
    control.styleAll();
    // Starts as true so that the test also fails if the hook never runs.
    bool expandedWhenHeard = true;
    view.onMargin = [&] { expandedWhenHeard = control.GetFoldExpanded(0); };
    view.heard.clear();
    click(control, wxPoint(control.GetMarginWidth(0) + control.GetMarginWidth(1) + 4,
                           control.PointFromPosition(0).y + 2));
    EXPECT_EQ(view.heard, (std::vector<std::string>{"press", "margin 2"}));
    EXPECT_FALSE(control.GetFoldExpanded(0));
    EXPECT_FALSE(expandedWhenHeard);
}

TEST_F(EditorViewBaseTest, TheViewHearsItsControlsNotificationsAndEntriesChosen) {
    RecordingView& view = newView();
    EditorControl& control = view.control();
    control.AddText("x");
    ASSERT_FALSE(view.heard.empty());
    // Only the first entry is checked, as one insertion can send several modification
    // notifications.
    EXPECT_EQ(view.heard.front(), "modified");
    view.heard.clear();
    control.showCompletionList(0, "alpha beta");
    control.AutoCompComplete();
    // The choice is reported before its text goes in, so "chosen alpha" precedes the "modified" of
    // that insertion.
    EXPECT_EQ(view.heard.front(), "chosen alpha");
}

} // namespace

} // namespace talvor
