#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "FixedListSize.h"
#include "editing/wx/CompletionListGrip.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorControlEvent.h"

#include <gtest/gtest.h>

#include <wx/popupwin.h>

#include <optional>
#include <string>

namespace talvor {

namespace {

using guitest::pressKey;
using guitest::typeChar;

class CompletionListTest : public GuiTest {};

// A fill-up character commits the highlighted entry, however many entries the typed word begins
// (the list highlights the first, or the one the user moved to); with nothing typed the list closes
// and the character is typed. Tab, Enter and a command commit the list's choice.
TEST_F(CompletionListTest, FillUpsTabEnterAndCommandsCloseTheListAsTheTableSays) {
    enum How { Type, Key, Command };
    const struct {
        const char* name;
        const char* typed; // the word before the caret, in "x = WORD"
        How how;
        int what;              // the character typed or the key pressed
        bool consume;          // what the handler of the chosen entry does with a fill-up
        std::optional<int> ch; // the character the chosen entry reports; none: no entry was chosen
        const char* chosen;
        const char* text;
        int downs = 0; // Down pressed before, moving the highlight
    } cases[] = {
        {"fill-up after an entry's name, consumed by the handler", "obj", Type, '.', true, '.', "obj",
         "x = obj"},
        {"fill-up after an entry's name, left to the control", "obj", Type, '.', false, '.', "obj",
         "x = obj."},
        {"other fill-up", "obj", Type, '(', false, '(', "obj", "x = obj("},
        {"the one entry the word begins", "oth", Type, '.', false, '.', "other", "x = other."},
        {"a word two entries begin: the first, highlighted", "ob", Type, '.', false, '.', "obj", "x = obj."},
        {"a word two entries begin: the one moved to", "ob", Type, '(', false, '(', "objects", "x = objects(",
         1},
        {"a word of another case: the entry the list matched", "Obj", Type, '.', false, '.', "obj",
         "x = obj."},
        {"nothing typed: typed", "", Type, '.', false, std::nullopt, "", "x = ."},
        {"no fill-up: typed into the word", "ob", Type, 'j', false, std::nullopt, "", "x = obj"},
        {"Tab", "ob", Key, WXK_TAB, true, '\t', "obj", "x = obj"},
        {"Enter", "ob", Key, WXK_RETURN, true, '\n', "obj", "x = obj"},
        {"command", "ob", Command, 0, true, 0, "obj", "x = obj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& control = newEditor(std::string("x = ") + c.typed);
        control.SetFocus();
        control.GotoPos(control.GetLength());
        control.setFillUps(".(");
        // As the editors show their lists: a word of another case still finds its entries.
        control.AutoCompSetIgnoreCase(true);
        std::optional<int> chosenCh;
        std::string chosenText;
        control.Bind(EVT_EDITOR_COMPLETION_CHOSEN, [&](EditorControlEvent& event) {
            chosenCh = event.ch();
            chosenText = event.text();
            if (c.consume)
                event.consumeFillUp();
        });
        control.showCompletionList(static_cast<int>(std::string(c.typed).size()), "obj objects other");
        ASSERT_TRUE(control.AutoCompActive());
        for (int i = 0; i < c.downs; ++i)
            pressKey(control, WXK_DOWN);
        // A key typed comes down before its character, as the keyboard sends it: the control drops a
        // character whose key-down (the Down above) it took.
        if (c.downs > 0 && c.how == Type)
            pressKey(control, c.what);
        if (c.how == Type)
            typeChar(control, c.what);
        else if (c.how == Key)
            pressKey(control, c.what);
        else
            control.AutoCompComplete();
        EXPECT_EQ(chosenCh, c.ch);
        EXPECT_EQ(chosenText, c.chosen);
        EXPECT_EQ(std::string(control.GetText().utf8_str()), c.text);
        if (c.how == Type && !c.ch && c.what == '.') {
            EXPECT_FALSE(control.AutoCompActive()) << "the list closed";
        }
    }
}

// The typed word highlights the entry it begins ignoring case for every letter, as the list's
// entries are matched (ü and Ü alike), when the list opens and as the word is typed on or shortened;
// a word no entry begins closes the list.
TEST_F(CompletionListTest, TheTypedWordHighlightsItsEntryIgnoringCaseInAnyScript) {
    const struct {
        const char* name;
        const char* typed;     // the word before the caret when the list opens
        const char* typedOn;   // then typed, a character at a time (UTF-8)
        int backs;             // then Backspace pressed
        const char* highlight; // the entry highlighted; null: the list closed
    } cases[] = {
        {"opened on a lower-case word", "üb", "", 0, "Übung"},
        {"opened on an upper-case word", "ÜBE", "", 0, "über"},
        {"typed on", "", "üb", 0, "Übung"},
        {"typed on past the capital", "", "Übe", 0, "über"},
        {"shortened", "", "übe", 1, "Übung"},
        {"Greek", "", "σ", 0, "Σίσυφος"},
        {"ASCII as before", "", "ze", 0, "zeta"},
        {"no entry begins it", "", "üx", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorControl& control = newEditor(std::string("x = ") + c.typed);
        control.SetFocus();
        control.GotoPos(control.GetLength());
        control.AutoCompSetIgnoreCase(true);
        control.showCompletionList(static_cast<int>(std::string(c.typed).size()),
                                   wxString::FromUTF8("Abend Übung zeta über Σίσυφος"));
        const wxString typedOn = wxString::FromUTF8(c.typedOn);
        for (const wxUniChar ch : typedOn) {
            typeChar(control, static_cast<int>(ch.GetValue()));
            guitest::settle();
        }
        for (int i = 0; i < c.backs; ++i) {
            pressKey(control, WXK_BACK);
            guitest::settle();
        }
        guitest::settle();
        if (c.highlight == nullptr) {
            EXPECT_FALSE(control.AutoCompActive());
            continue;
        }
        ASSERT_TRUE(control.AutoCompActive());
        EXPECT_EQ(std::string(control.AutoCompGetCurrentText().utf8_str()), c.highlight);
        control.AutoCompCancel();
    }
}

TEST_F(CompletionListTest, TheWheelOverTheTextMovesTheList) {
    EditorControl& control = newEditor("x = ");
    control.GotoPos(control.GetLength());
    control.showCompletionList(0, "a0 a1 a2 a3 a4 a5 a6 a7 a8 a9");
    ASSERT_TRUE(control.AutoCompActive());
    auto turn = [&](int rotation) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.SetEventObject(&control);
        control.ProcessWindowEvent(wheel);
    };
    const int firstLine = control.GetFirstVisibleLine();
    turn(-120);
    EXPECT_EQ(control.AutoCompGetCurrent(), 3);
    turn(-240); // one step whatever the size of the turn
    EXPECT_EQ(control.AutoCompGetCurrent(), 6);
    turn(120);
    turn(120);
    turn(120);
    EXPECT_EQ(control.AutoCompGetCurrent(), 0);
    EXPECT_EQ(control.GetFirstVisibleLine(), firstLine);
    EXPECT_EQ(std::string(control.GetText().utf8_str()), "x = ");
}

wxWindow* shownList(EditorControl& control) {
    for (wxWindow* child : control.GetChildren())
        if (dynamic_cast<wxPopupWindow*>(child) != nullptr && child->IsShown())
            return child;
    return nullptr;
}

// A list opens at the remembered size, below the caret's line; its grip resizes it and each size is
// remembered for the next list. No size remembered: the stock sizing.
TEST_F(CompletionListTest, TheGripResizesTheListAndTheSizeIsRemembered) {
    EditorControl& control = newEditor("x");
    FixedListSize size;
    size.width = 300;
    size.height = 150;
    control.setCompletionListSize(&size);
    control.showCompletionList(0, "a b c");
    wxWindow* list = shownList(control);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), wxSize(300, 150));
    const int lineBottom = control.ClientToScreen(control.PointFromPosition(0)).y + control.TextHeight(0);
    EXPECT_EQ(list->GetScreenPosition().y, lineBottom);

    CompletionListGrip* grip = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (auto* found = dynamic_cast<CompletionListGrip*>(child))
            grip = found;
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->GetPosition() + grip->GetSize(),
              wxPoint(list->GetClientSize().x, list->GetClientSize().y));
    const auto mouse = [&](wxEventType type, wxPoint at, bool down) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = down;
        event.SetEventObject(grip);
        grip->ProcessWindowEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, {2, 2}, true);
    mouse(wxEVT_MOTION, {22, 12}, true);
    EXPECT_EQ(size.width, 320) << "each size step is remembered";
    // The grip moved with the corner: the next step is measured on the screen, not in the grip.
    mouse(wxEVT_MOTION, {2 + 40 - 20, 2 + 30 - 10}, true);
    mouse(wxEVT_LEFT_UP, {2 + 40 - 20, 2 + 30 - 10}, false);
    EXPECT_EQ(list->GetSize(), wxSize(340, 180));
    EXPECT_EQ(size.width, 340);
    EXPECT_EQ(size.height, 180);
    EXPECT_EQ(control.AutoCompGetCurrent(), 0) << "no entry chosen by the drag";
    EXPECT_TRUE(control.AutoCompActive());

    control.AutoCompCancel();
    control.showCompletionList(0, "a b c");
    ASSERT_NE(shownList(control), nullptr);
    EXPECT_EQ(shownList(control)->GetSize(), wxSize(340, 180));
    control.AutoCompCancel();
    size.width = 0;
    control.showCompletionList(0, "a b c");
    ASSERT_NE(shownList(control), nullptr);
    EXPECT_NE(shownList(control)->GetSize().x, 340);
    control.AutoCompCancel();
}

} // namespace

} // namespace talvor
