#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "FixedListSize.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"
#include "editing/wx/EditorViewBase.h"

#include <gtest/gtest.h>

#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

class RecordingView : public EditorViewBase {
public:
    using EditorViewBase::EditorViewBase;
    std::vector<std::string> heard;
    std::function<void()> onMargin;

protected:
    bool onMousePress(wxMouseEvent&) override {
        heard.push_back("press");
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
        auto* view = new RecordingView(&frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame.SetSizer(sizer);
        frame.Show();
        frame.Layout();
        guitest::settle();
        return *view;
    }
};

void click(wxWindow& window, const wxPoint& at) {
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(&window);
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
    EXPECT_EQ(view.heard.front(), "modified");
    view.heard.clear();
    control.showCompletionList(0, "alpha beta");
    control.AutoCompComplete();
    EXPECT_EQ(view.heard.front(), "chosen alpha");
}

TEST_F(EditorViewBaseTest, AReportedListSizeIsRemembered) {
    RecordingView& view = newView();
    FixedListSize size;
    view.setCompletionListSize(&size);
    EditorControlEvent resized(EVT_EDITOR_COMPLETION_RESIZED);
    resized.SetEventObject(&view.control());
    resized.setSize(320, 180);
    view.control().ProcessWindowEvent(resized);
    EXPECT_EQ(size.width, 320);
    EXPECT_EQ(size.height, 180);
    resized.setSize(0, 180); // a list collapsed to nothing is no size to keep
    view.control().ProcessWindowEvent(resized);
    EXPECT_EQ(size.width, 320);
}

TEST_F(EditorViewBaseTest, TheViewsOwnScrollBarTracksTheTextBothWays) {
    RecordingView& view = newView();
    auto* bar = new wxScrollBar(view.GetParent(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    view.GetParent()->GetSizer()->Add(bar, 0, wxEXPAND);
    view.GetParent()->Layout();
    view.setScrollBars(bar, nullptr);
    EditorControl& control = view.control();
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    control.SetText(text);
    guitest::settle();
    control.ScrollToLine(120);
    guitest::settle();
    EXPECT_EQ(control.GetFirstVisibleLine(), 120);
    EXPECT_EQ(bar->GetThumbPosition(), 120);
    EXPECT_GT(bar->GetRange(), 200);

    // The bar moved by the user scrolls the text.
    bar->SetThumbPosition(40);
    wxScrollEvent moved(wxEVT_SCROLL_THUMBTRACK, bar->GetId(), 40, wxVERTICAL);
    moved.SetEventObject(bar);
    bar->ProcessWindowEvent(moved);
    guitest::settle();
    EXPECT_EQ(control.GetFirstVisibleLine(), 40);
    wxScrollEvent down(wxEVT_SCROLL_LINEDOWN, bar->GetId(), 41, wxVERTICAL);
    down.SetEventObject(bar);
    bar->ProcessWindowEvent(down);
    guitest::settle();
    EXPECT_EQ(control.GetFirstVisibleLine(), 41);
}

} // namespace

} // namespace talvor
