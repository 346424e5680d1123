/*
 * Checks that a collapsed block's placeholder box acts as one character on the screen while the
 * text it hides stays whole in the file. The shared fixture opens an editor in one language view,
 * collapses a block, and reads back what is drawn as a list of items ordered by row and then by x.
 * The tests put the caret by clicks and keys, make an edit, and compare the drawn text with the
 * text worked out from the state just before that edit. One test runs a table of caret moves and
 * edits over six languages; the other runs a table of blocks whose closing line carries on with
 * more text. The order matters: styling and focus come before the collapse, and the reference text
 * and items are read after the caret is placed but before the edit.
 */
#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "editing/FoldData.h"
#include "editing/wx/EditorControl.h"
#include "editors/language/LanguageView.h"
#include "editors/wx/LanguageControlSetup.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace talvor {

namespace {

// A collapsed block in each language the editors serve, with text around it: the rule that
// decides where a click, a key and a deletion land at a collapsed block is one for all of them.
struct Language {
    // Also part of the generated test name, so it has to be made of letters, digits or underscores
    // and differ from the others.
    const char* name;
    LanguageView view;
    const char* text;
    // Counted from 0: in the Java entry, 1 is the line that declares r.
    int header; // the line to collapse
};

const Language kLanguages[] = {
    {"Java", LanguageView::Java,
     "class A {\n    Runnable r = new Runnable() {\n        public void run() {}\n    };\n    int z;\n}\n",
     1},
    {"JSP", LanguageView::Jsp,
     "<html>\n<body>\n<div>\n<% int n = 0; %>\n</div> x\n<p>y</p>\n</body>\n</html>\n", 2},
    {"HTML", LanguageView::Html, "<body>\n<ol>\n<li>one</li>\n</ol>\n<p>x</p>\n</body>\n", 1},
    {"XML", LanguageView::Xml,
     "<config>\n  <server name=\"one\">\n    <port>1</port>\n  </server>\n</config>\n", 1},
    {"CSS", LanguageView::Css, "p {\n  color: red;\n}\nb { margin: 0; }\n", 0},
    {"JavaScript", LanguageView::JavaScript, "var a = 1;\n\nfunction f(x) {\nreturn x;\n}\n", 2},
};

// What the control draws, in order: each drawn character with the position it stands for, the
// placeholder box as one item standing for all the text it hides.
struct Item {
    // A byte offset into the raw text. The document's end counts as a position too, so an item can
    // stand one past the last character.
    int position;
    // Items with the same top are on the same row; the tests use this to tell rows apart.
    int top;
    int x;
    bool box;
};

// A character that occurs in none of the test texts, so finding it in a drawn string can only mean
// a box.
constexpr char kBox = '\x01';

// The caret's moves (each followed by a typed key) and the other edits run as two tests: each runs
// on an editor of its own, and one test of all of them outlasts a loaded machine's time limit.
enum class Group { Moves, Edits };

// An editor of a language view with a block collapsed, and what its rows draw.
class CollapsedRows : public GuiTest {
protected:
    // The text is styled before the collapse, and events are settled after each stage, so the fold
    // is contracted on a line whose styling and focus handling have already run. The reference
    // stays usable until TearDown, which the tests call after each pass.
    EditorControl& open(const Language& language) {
        EditorControl& c = newEditor(language.text);
        LanguageControlSetup::apply(c, language.view, nullptr);
        c.styleAll();
        guitest::settle();
        c.SetFocus();
        guitest::settle();
        c.collapse(language.header);
        guitest::settle();
        return c;
    }

    // The raw bytes rather than a wxString, so that the control's positions can index the string
    // directly.
    static std::string text(EditorControl& c) { return std::string(c.GetTextRaw().data()); }

    // A contracted header line is not enough: the position must also be the exact place where the
    // fold begins. In "<div>" followed by a collapsed body, the characters of the tag are drawn as
    // themselves and only the line break after the tag is the box.
    static bool collapsedAt(EditorControl& c, int position) {
        const int line = c.LineFromPosition(position);
        return !c.GetFoldExpanded(line) && c.foldData().foldStart(line) == position &&
               (c.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0;
    }

    // Every position the control draws somewhere, in the order the rows show them.
    static std::vector<Item> drawn(EditorControl& c) {
        std::vector<Item> items;
        // The document's end is visited as well, since the caret can stand there. PositionAfter
        // does not move past the end, so the last step adds 1 to leave the loop.
        for (int p = 0; p <= c.GetLength(); p = p < c.GetLength() ? c.PositionAfter(p) : p + 1) {
            // A position without a rectangle is hidden in a collapsed block and gives no item.
            if (const std::optional<wxRect> box = c.characterBox(p))
                items.push_back({p, box->y, box->x, collapsedAt(c, p)});
        }
        // Sorting by place on the screen, not by position, is what lets expectFileIsDrawn notice
        // text drawn out of order. The stable sort keeps items at the same place in the order of
        // the text.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.top != b.top ? a.top < b.top : a.x < b.x;
        });
        return items;
    }

    // The drawn items as text: a box as kBox, the document's end as nothing.
    static std::string shown(const std::string& text, const std::vector<Item>& items) {
        // The text and the items must come from the same moment, because the positions index the
        // text. One item gives one character, so for these ASCII texts an index into the result is
        // also an index into the items.
        std::string out;
        for (const Item& item : items)
            if (item.position < static_cast<int>(text.size()))
                out += item.box ? kBox : text[static_cast<std::size_t>(item.position)];
        return out;
    }

    // What each box hides, in order.
    static std::vector<std::string> hidden(const std::string& text, const std::vector<Item>& items) {
        std::vector<std::string> out;
        // A box hides the text from its own position up to the next drawn item. In the CSS text
        // the box stands at 2 and the next item is the line break at 19, so the piece is the 17
        // bytes from "{" to "}". A box therefore needs an item after it, if only the document's
        // end.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].box)
                out.push_back(
                    text.substr(static_cast<std::size_t>(items[i].position),
                                static_cast<std::size_t>(items[i + 1].position - items[i].position)));
        return out;
    }

    // The file and the screen agree: the rows show the text in its order, every character drawn
    // but those a box stands for, and the caret stands where something is drawn.
    static void expectFileIsDrawn(EditorControl& c, const std::vector<Item>& items) {
        const std::string t = text(c);
        ASSERT_FALSE(items.empty());
        // Joins the stretches between neighbouring items. If the start of the text were not drawn,
        // the first stretch would begin too late and the result would be shorter than the file.
        std::string rebuilt;
        for (std::size_t i = 0; i + 1 < items.size(); ++i) {
            const int from = items[i].position;
            const int to = items[i + 1].position;
            // A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_LT(from, to) << "drawn out of the text's order at " << from;
            if (!items[i].box) {
                // Only a box may be followed by a gap. After an ordinary character the next item
                // has to be the very next position, or some text is neither drawn nor covered by a
                // box.
                EXPECT_EQ(to, c.PositionAfter(from)) << "text after position " << from << " is drawn nowhere";
            }
            rebuilt += t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        }
        EXPECT_EQ(items.back().position, c.GetLength()) << "the text's end is drawn";
        EXPECT_EQ(rebuilt, t);
        const int caret = c.GetCurrentPos();
        EXPECT_TRUE(
            std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.position == caret; }))
            << "the caret at " << caret << " stands where nothing is drawn";
    }

    // Turns a position into its place in the drawn order, or -1 when nothing is drawn there, which
    // callers treat as a failure for a caret or a selection end.
    static int indexOf(const std::vector<Item>& items, int position) {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].position == position)
                return static_cast<int>(i);
        return -1;
    }

    // The drawn text as it would be with the boxes whose header lines are expanded now shown as the
    // text they hid (with `any` false: none), with the position each drawn character stands for.
    static std::pair<std::string, std::vector<int>> opened(EditorControl& c, const std::string& before,
                                                           const std::vector<Item>& items,
                                                           const std::vector<int>& boxLines, bool any) {
        std::string out;
        std::vector<int> positions;
        // Counts the boxes met so far. It steps once for each box, opened or not, to stay in line
        // with boxLines, which lists the header lines in drawn order.
        std::size_t box = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            // The document's end adds no character but keeps its position, so a caret at the end
            // can still be looked up. That makes the positions one longer than the text.
            if (item.position >= static_cast<int>(before.size())) {
                positions.push_back(item.position);
                continue;
            }
            // The lines were noted before the edit, while the control is asked about them after
            // it, so the result holds as long as the edit leaves the numbers of the header lines
            // alone.
            if (item.box && c.GetFoldExpanded(boxLines[box++]) && any) {
                // With the CSS box at 2 and the next item at 19, this writes the characters at 2
                // to 18 in place of the one box character.
                for (int p = item.position; p < items[i + 1].position; ++p) {
                    out += before[static_cast<std::size_t>(p)];
                    positions.push_back(p);
                }
                continue;
            }
            out += item.box ? kBox : before[static_cast<std::size_t>(item.position)];
            positions.push_back(item.position);
        }
        return {out, positions};
    }

    // Sends a press and then a release, so the control sees a finished click and is not left in
    // the middle of a drag. The coordinates are in the same space as the rectangles characterBox
    // returns.
    static void click(EditorControl& c, int x, int y, bool shift = false) {
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetPosition(wxPoint(x, y));
            event.m_leftDown = type == wxEVT_LEFT_DOWN;
            event.m_shiftDown = shift;
            event.SetEventObject(&c);
            c.ProcessWindowEvent(event);
        }
        guitest::settle();
    }

    // Settles after the key, so a caret or text read next shows its full effect.
    static void key(EditorControl& c, int code, int modifiers = wxMOD_NONE) {
        guitest::pressKey(c, code, modifiers);
        guitest::settle();
    }

    // A real key press gives a key-down event and then a character event. Both are sent, in that
    // order, so handlers of either kind take part as they do for a person typing.
    static void type(EditorControl& c, char ch) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = ch;
        down.m_uniChar = static_cast<wxChar>(ch);
        down.SetEventObject(&c);
        c.ProcessWindowEvent(down);
        guitest::typeChar(c, ch);
        guitest::settle();
    }
};

// The parameter pairs a language with a group, so each combination runs and reports as a test of
// its own.
class CollapsedBlockKeysTest : public CollapsedRows,
                               public testing::WithParamInterface<std::tuple<Language, Group>> {};

// Where the caret stands before the edit, as the row draws it.
enum class At { BeforeBox, AfterBox, RowEnd, BeforeRowEnd, RowIndent, Anywhere };

// DeleteSelection presses the same key as Delete but removes a range. Undo means a Delete followed
// by Ctrl+Z, so its expected result is the unchanged text.
enum class Edit { Type, Delete, Backspace, DeleteSelection, Cut, Paste, Undo };

// One row of the table: how to put the caret, where it must then be drawn, and which edit follows.
struct Action {
    const char* name;
    // Puts the caret (and a selection) by clicks and keys; `box` is the box on the screen.
    std::function<void(EditorControl&, const wxRect& box, const std::vector<Item>& items)> place;
    // Checked after place has run and before the edit, so a wrong caret is reported apart from a
    // wrong edit.
    At at;
    Edit edit;
};

// Each action gets a fresh editor. The test places the caret, notes the text and the drawn items,
// makes the edit, and draws again. The edit must show on the screen as if the box were a single
// character, or, if the edit opened the block, as if its text had been in view all along.
TEST_P(CollapsedBlockKeysTest, EveryKeyLandsWhereTheRowShowsTheCaret) {
    const auto boxCentre = [](const wxRect& box, bool right) {
        // Points a quarter and three quarters of the way across keep clear of the edges and of the
        // middle, where the side would be in doubt. A box at x 100 that is 20 wide gives 105 and
        // 115.
        return wxPoint(box.x + (right ? 3 * box.width / 4 : box.width / 4), box.y + box.height / 2);
    };
    const auto clickHalf = [&](bool right) {
        // The flag is copied because the returned function runs after clickHalf has returned, when
        // its parameter is gone.
        return [&, right](EditorControl& c, const wxRect& box, const std::vector<Item>&) {
            const wxPoint at = boxCentre(box, right);
            click(c, at.x, at.y);
        };
    };
    // Finds the file line from a point just inside the top of the box, then sets the caret at the
    // start of that line, so End has the whole row to cross.
    const auto headerStart = [](EditorControl& c, const wxRect& box) {
        c.SetEmptySelection(
            c.PositionFromLine(c.LineFromPosition(c.PositionFromPoint(wxPoint(box.x, box.y + 2)))));
    };
    const Action actions[] = {
        {"a click on the box's left half", clickHalf(false), At::BeforeBox, Edit::Type},
        {"a click on the box's right half", clickHalf(true), At::AfterBox, Edit::Type},
        {"End on the row",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>&) {
             headerStart(c, box);
             key(c, WXK_END);
         },
         At::RowEnd, Edit::Type},
        {"Left from the row's end",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>&) {
             headerStart(c, box);
             key(c, WXK_END);
             key(c, WXK_LEFT);
         },
         At::BeforeRowEnd, Edit::Type},
        {"Right from the box's start",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>& items) {
             clickHalf(false)(c, box, items);
             key(c, WXK_RIGHT);
         },
         At::AfterBox, Edit::Type},
        {"Left from after the box",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>& items) {
             clickHalf(true)(c, box, items);
             key(c, WXK_LEFT);
         },
         At::BeforeBox, Edit::Type},
        {"Home from after the box",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>& items) {
             clickHalf(true)(c, box, items);
             key(c, WXK_HOME);
         },
         At::RowIndent, Edit::Type},
        {"Down from the row above",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>&) {
             const int line = c.LineFromPosition(c.PositionFromPoint(wxPoint(box.x, box.y + 2)));
             // On the first line there is no row above, so the caret starts at 0 and Down leaves
             // the box's own row.
             c.SetEmptySelection(line > 0 ? c.PositionFromLine(line - 1) : 0);
             // Up and Down aim for a remembered x. Setting the selection from code does not count
             // as a sideways move, so the remembered x is set to the caret's place here.
             c.ChooseCaretX();
             key(c, WXK_DOWN);
         },
         At::Anywhere, Edit::Type},
        {"Up from the row below",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>& items) {
             // The first position drawn on the row under the box's.
             for (const Item& item : items)
                 if (item.top > box.y) {
                     // The items are in row order, so the first one with a greater top starts the
                     // next visible row, however many file lines the box hides between them.
                     c.SetEmptySelection(item.position);
                     break;
                 }
             c.ChooseCaretX();
             key(c, WXK_UP);
         },
         At::Anywhere, Edit::Type},
        {"Delete at the box's start", clickHalf(false), At::BeforeBox, Edit::Delete},
        {"Delete after the box", clickHalf(true), At::AfterBox, Edit::Delete},
        {"Backspace after the box", clickHalf(true), At::AfterBox, Edit::Backspace},
        {"Backspace at the start of the row below",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>& items) {
             for (const Item& item : items)
                 if (item.top > box.y) {
                     // Backspace here takes the line break in front of the caret and joins this
                     // row to the one with the box.
                     c.SetEmptySelection(item.position);
                     break;
                 }
         },
         At::Anywhere, Edit::Backspace},
        {"Shift+End from the row's start",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>&) {
             headerStart(c, box);
             key(c, WXK_END, wxMOD_SHIFT);
         },
         At::RowEnd, Edit::DeleteSelection},
        {"the box cut with Shift+Right",
         [&](EditorControl& c, const wxRect& box, const std::vector<Item>& items) {
             clickHalf(false)(c, box, items);
             // One Shift+Right has to select all the hidden text, not just its first character.
             key(c, WXK_RIGHT, wxMOD_SHIFT);
         },
         At::AfterBox, Edit::Cut},
        {"pasted after the box", clickHalf(true), At::AfterBox, Edit::Paste},
        {"the deleted box brought back by undo", clickHalf(false), At::BeforeBox, Edit::Undo},
    };
    const auto& [language, group] = GetParam();
    for (const Action& action : actions) {
        // The typing actions belong to the Moves group and all the others to Edits, so the two
        // tests together run each action once per language.
        if ((action.edit == Edit::Type) != (group == Group::Moves))
            continue;
        SCOPED_TRACE(std::string(language.name) + ": " + action.name);
        EditorControl& c = open(language);
        // Without the focus the keys would prove nothing. The skip ends the whole test, not just
        // this action.
        if (!c.HasFocus())
            GTEST_SKIP() << "the display gives no keyboard focus";
        std::vector<Item> items = drawn(c);
        const auto boxItem = std::find_if(items.begin(), items.end(), [](const Item& i) { return i.box; });
        ASSERT_NE(boxItem, items.end()) << "no box drawn";
        const std::optional<wxRect> box = c.characterBox(boxItem->position);
        ASSERT_TRUE(box);
        expectFileIsDrawn(c, items);

        action.place(c, *box, items);
        // Taken after the caret is placed, so whatever the clicks and keys did is part of the
        // starting state and only the edit is compared.
        const std::string before = text(c);
        items = drawn(c);
        expectFileIsDrawn(c, items);
        // An index into the drawn items, where a box counts as one. It can be compared directly
        // with the indexes found in the drawn string below.
        const int caret = indexOf(items, c.GetCurrentPos());
        ASSERT_GE(caret, 0);
        const std::string row = shown(before, items);
        const auto boxAt = static_cast<int>(row.find(kBox));
        ASSERT_NE(boxAt, static_cast<int>(std::string::npos));
        // Indexes in the drawn text, not in the file. For CSS, the "p", a space, the box and the
        // line break are 0 to 3, so the box is at 2, the row ends at 3 and starts at 0.
        const int rowEnd = static_cast<int>(row.find('\n', static_cast<std::size_t>(boxAt)));
        int rowStart = static_cast<int>(row.rfind('\n', static_cast<std::size_t>(boxAt)));
        // With no line break before the box, rfind gives npos, which becomes -1 as an int, and the
        // row starts at 0.
        rowStart = rowStart < 0 ? 0 : rowStart + 1;
        int indent = rowStart;
        while (row[static_cast<std::size_t>(indent)] == ' ' || row[static_cast<std::size_t>(indent)] == '\t')
            ++indent;
        switch (action.at) {
        case At::BeforeBox:
            EXPECT_EQ(caret, boxAt) << row;
            break;
        case At::AfterBox:
            EXPECT_EQ(c.GetSelectionEmpty() ? caret : indexOf(items, c.GetCurrentPos()), boxAt + 1) << row;
            break;
        case At::RowEnd:
            EXPECT_EQ(caret, rowEnd) << row;
            break;
        case At::BeforeRowEnd:
            EXPECT_EQ(caret, rowEnd - 1) << row;
            break;
        case At::RowIndent:
            EXPECT_EQ(caret, indent) << row;
            break;
        case At::Anywhere:
            break;
        }

        const std::vector<std::string> hiddenBefore = hidden(before, items);
        // Noted before the edit and in drawn order, as opened expects them.
        std::vector<int> boxLines;
        for (const Item& item : items)
            if (item.box)
                boxLines.push_back(c.LineFromPosition(item.position));
        // Without a selection both ends are the caret. With one, both ends must be drawn places,
        // so a selection cannot begin or end inside hidden text.
        const int selectionFrom = indexOf(items, c.GetSelectionStart());
        const int selectionTo = indexOf(items, c.GetSelectionEnd());
        ASSERT_GE(selectionFrom, 0) << "the selection starts where nothing is drawn";
        ASSERT_GE(selectionTo, 0) << "the selection ends where nothing is drawn";
        std::string undone;
        switch (action.edit) {
        case Edit::Type:
            type(c, 'Z');
            break;
        case Edit::Delete:
        case Edit::DeleteSelection:
            key(c, WXK_DELETE);
            break;
        case Edit::Backspace:
            key(c, WXK_BACK);
            break;
        case Edit::Cut:
            key(c, 'X', wxMOD_CONTROL);
            break;
        case Edit::Paste:
            if (wxTheClipboard->Open()) {
                // The clipboard takes ownership of the data object, so it is not deleted here.
                wxTheClipboard->SetData(new wxTextDataObject("XY"));
                wxTheClipboard->Close();
            }
            key(c, 'V', wxMOD_CONTROL);
            break;
        case Edit::Undo:
            key(c, WXK_DELETE);
            // Kept from between the two keys, to show later that the Delete really changed the
            // file.
            undone = text(c);
            key(c, 'Z', wxMOD_CONTROL);
            break;
        }
        guitest::settle();
        const std::vector<Item> after = drawn(c);
        expectFileIsDrawn(c, after);
        // What the screen shows changed as the key says, where the caret was drawn: with the boxes
        // as they were, or with those the edit opened shown as their text.
        const auto expectedWith = [&](bool any) {
            const std::pair<std::string, std::vector<int>> was = opened(c, before, items, boxLines, any);
            // Turns an item's index into its index in the expected string by way of its position.
            // They differ after an opened box: the CSS line break is item 3, and stays 3 with the
            // box closed, but is at 19 when the hidden text is written out.
            const auto at = [&](int index) {
                const int position = items[static_cast<std::size_t>(index)].position;
                return static_cast<int>(std::find(was.second.begin(), was.second.end(), position) -
                                        was.second.begin());
            };
            std::string expected = was.first;
            const int k = at(caret);
            switch (action.edit) {
            case Edit::Type:
                expected.insert(static_cast<std::size_t>(k), "Z");
                break;
            case Edit::Delete:
                // With the box closed this removes the box character, which stands for the whole
                // block. With the block opened it removes only the first character of its text.
                expected.erase(static_cast<std::size_t>(k), 1);
                break;
            case Edit::Backspace:
                // Backspace at the very start has nothing to take.
                if (k > 0)
                    expected.erase(static_cast<std::size_t>(k - 1), 1);
                break;
            case Edit::DeleteSelection:
            case Edit::Cut:
                expected.erase(static_cast<std::size_t>(at(selectionFrom)),
                               static_cast<std::size_t>(at(selectionTo) - at(selectionFrom)));
                break;
            case Edit::Paste:
                expected.insert(static_cast<std::size_t>(k), "XY");
                break;
            case Edit::Undo:
                break;
            }
            return expected;
        };
        const std::string now = shown(text(c), after);
        const std::string asTheyWere = expectedWith(false);
        // The closed form is tried first. The opened form is accepted only with the boxes whose
        // header lines are now expanded, so a block that opened without the right edit still
        // fails.
        if (now != asTheyWere) {
            EXPECT_EQ(now, expectedWith(true))
                << "the file now: " << text(c) << "\nor with no box opened: " << asTheyWere;
        }
        if (action.edit == Edit::Undo) {
            // Without this, a Delete that did nothing would pass, since the text would equal the
            // original after the undo anyway.
            EXPECT_NE(undone, before) << "the Delete took something";
        }
        // Text a box stands for never changes unseen.
        std::vector<std::string> hiddenAfter = hidden(text(c), after);
        // A box may disappear, by deletion or by opening, so the two lists need not be equal. But
        // a box that is left must hide a piece that was already hidden before the edit.
        for (const std::string& piece : hiddenAfter)
            EXPECT_NE(std::find(hiddenBefore.begin(), hiddenBefore.end(), piece), hiddenBefore.end())
                << "a box now hides text it did not: " << piece;
        if (action.edit == Edit::Undo) {
            // Compares the file itself, since the drawn text would look the same if something
            // behind the box had come back different.
            EXPECT_EQ(text(c), before);
        }
        if (action.edit == Edit::Cut && wxTheClipboard->Open()) {
            wxTextDataObject data;
            wxTheClipboard->GetData(data);
            wxTheClipboard->Close();
            // The clipboard must hold the real text of the selection, hidden lines included, and
            // not a sign for the box. The positions come from the items noted before the cut.
            EXPECT_EQ(data.GetText().utf8_string(),
                      before.substr(
                          static_cast<std::size_t>(items[static_cast<std::size_t>(selectionFrom)].position),
                          static_cast<std::size_t>(items[static_cast<std::size_t>(selectionTo)].position -
                                                   items[static_cast<std::size_t>(selectionFrom)].position)));
        }
        // Each action on an editor of its own.
        TearDown();
    }
}

// A collapsed block whose last line goes on after the block's end, in every language view and for
// every shape of what follows the end: the row draws that text after the box, End and a click on
// the box's right half put the caret where the row draws it, a key goes there, and Delete at the
// box takes the block alone.
struct TailCase {
    const char* name;
    LanguageView view;
    const char* text;
    // Counted from 0, like the header line in Language.
    int header;
    const char* row;     // the header's row as drawn, the box as "[]"
    const char* deleted; // the file after Delete at the box's left half
    const char* typed;   // the file after End and Z
};

// In Java, CSS and JavaScript the box covers the block with both its braces. In the markup
// languages it covers only what lies between the tags, so the closing tag is drawn after the box
// and belongs to the tail, and a Delete leaves "<div></div>".
const TailCase kTailCases[] = {
    {"Java: the brace alone", LanguageView::Java, "class A {\n    void m() {\n        int x;\n    }\n}\n", 1,
     "    void m() []", "class A {\n    void m() \n}\n",
     "class A {\n    void m() {\n        int x;\n    }Z\n}\n"},
    {"Java: a comment and code", LanguageView::Java,
     "class A {\n    void m() {\n        int x;\n    } /* end m */ int k;\n}\n", 1,
     "    void m() [] /* end m */ int k;", "class A {\n    void m()  /* end m */ int k;\n}\n",
     "class A {\n    void m() {\n        int x;\n    } /* end m */ int k;Z\n}\n"},
    {"Java: a block on one line", LanguageView::Java,
     "class A {\n    void m() {\n        int x;\n    } { int y; }\n}\n", 1, "    void m() [] { int y; }",
     "class A {\n    void m()  { int y; }\n}\n",
     "class A {\n    void m() {\n        int x;\n    } { int y; }Z\n}\n"},
    {"JSP: a server comment", LanguageView::Jsp,
     "<html>\n<body>\n<div>\n<% int n = 0; %>\n</div><%-- end --%>\n</body>\n</html>\n", 2,
     "<div>[]</div><%-- end --%>", "<html>\n<body>\n<div></div><%-- end --%>\n</body>\n</html>\n",
     "<html>\n<body>\n<div>\n<% int n = 0; %>\n</div><%-- end --%>Z\n</body>\n</html>\n"},
    {"JSP: a comment and a tag", LanguageView::Jsp,
     "<html>\n<body>\n<div>\n<p>x</p>\n</div><!-- d --><p>y</p>\n</body>\n</html>\n", 2,
     "<div>[]</div><!-- d --><p>y</p>", "<html>\n<body>\n<div></div><!-- d --><p>y</p>\n</body>\n</html>\n",
     "<html>\n<body>\n<div>\n<p>x</p>\n</div><!-- d --><p>y</p>Z\n</body>\n</html>\n"},
    {"HTML: the closing tag alone", LanguageView::Html, "<body>\n<div>\nx\n</div>\n</body>\n", 1,
     "<div>[]</div>", "<body>\n<div></div>\n</body>\n", "<body>\n<div>\nx\n</div>Z\n</body>\n"},
    {"HTML: a comment", LanguageView::Html, "<body>\n<div>\nx\n</div><!-- end div -->\n</body>\n", 1,
     "<div>[]</div><!-- end div -->", "<body>\n<div></div><!-- end div -->\n</body>\n",
     "<body>\n<div>\nx\n</div><!-- end div -->Z\n</body>\n"},
    {"HTML: another element", LanguageView::Html, "<body>\n<ul>\n<li>a</li>\n</ul><p>y</p>\n</body>\n", 1,
     "<ul>[]</ul><p>y</p>", "<body>\n<ul></ul><p>y</p>\n</body>\n",
     "<body>\n<ul>\n<li>a</li>\n</ul><p>y</p>Z\n</body>\n"},
    {"XML: a comment", LanguageView::Xml,
     "<config>\n  <server>\n    <port>1</port>\n  </server><!-- tail -->\n</config>\n", 1,
     "  <server>[]</server><!-- tail -->", "<config>\n  <server></server><!-- tail -->\n</config>\n",
     "<config>\n  <server>\n    <port>1</port>\n  </server><!-- tail -->Z\n</config>\n"},
    {"XML: another element", LanguageView::Xml,
     "<config>\n  <server>\n    <port>1</port>\n  </server><host>h</host>\n</config>\n", 1,
     "  <server>[]</server><host>h</host>", "<config>\n  <server></server><host>h</host>\n</config>\n",
     "<config>\n  <server>\n    <port>1</port>\n  </server><host>h</host>Z\n</config>\n"},
    {"CSS: the brace alone", LanguageView::Css, "p {\n  color: red;\n}\nq { margin: 0; }\n", 0, "p []",
     "p \nq { margin: 0; }\n", "p {\n  color: red;\n}Z\nq { margin: 0; }\n"},
    {"CSS: another rule", LanguageView::Css, "p {\n  color: red;\n} q { color: blue; }\n", 0,
     "p [] q { color: blue; }", "p  q { color: blue; }\n", "p {\n  color: red;\n} q { color: blue; }Z\n"},
    {"CSS: a comment", LanguageView::Css, "p {\n  color: red;\n} /* c */\nq { margin: 0; }\n", 0,
     "p [] /* c */", "p  /* c */\nq { margin: 0; }\n", "p {\n  color: red;\n} /* c */Z\nq { margin: 0; }\n"},
    {"JavaScript: a comment and code", LanguageView::JavaScript,
     "function f(x) {\nreturn x;\n} /* end f */ var k;\n", 0, "function f(x) [] /* end f */ var k;",
     "function f(x)  /* end f */ var k;\n", "function f(x) {\nreturn x;\n} /* end f */ var k;Z\n"},
    {"JavaScript: a block on one line", LanguageView::JavaScript,
     "function f(x) {\nreturn x;\n} function g() { return 1; }\n", 0,
     "function f(x) [] function g() { return 1; }", "function f(x)  function g() { return 1; }\n",
     "function f(x) {\nreturn x;\n} function g() { return 1; }Z\n"},
};

class CollapsedBlockTailTest : public CollapsedRows {
protected:
    // The header's row as drawn, the box as "[]", and the position drawn last on it (its end).
    static std::pair<std::string, int> row(EditorControl& c, int header) {
        const std::string t = text(c);
        const std::vector<Item> items = drawn(c);
        // The first drawn item at or after the header line's start. From there the loop takes
        // items while their top is the same, which also picks up the tail, though in the file it
        // stands on a later line.
        const auto first = std::find_if(items.begin(), items.end(), [&](const Item& i) {
            return i.position >= c.PositionFromLine(header);
        });
        std::string out;
        int last = -1;
        for (auto i = first; i != items.end() && i->top == first->top; ++i) {
            // Updated for the line break too, although that adds nothing to the text. The result
            // is thus the position after the last visible character, where End must stop. If no
            // item is found it stays -1.
            last = i->position;
            if (i->box)
                out += "[]";
            else if (i->position < static_cast<int>(t.size()) &&
                     t[static_cast<std::size_t>(i->position)] != '\n')
                out += t[static_cast<std::size_t>(i->position)];
        }
        return {out, last};
    }

    static wxPoint boxHalf(EditorControl& c, int header, bool right) {
        const int start = c.foldData().foldStart(header);
        const std::optional<wxRect> box = c.characterBox(start);
        // With no box drawn the point is 0, 0, and the checks after the click have to show the
        // failure.
        if (!box)
            return {};
        return {box->x + (right ? 3 * box->width / 4 : box->width / 4), box->y + box->height / 2};
    }
};

TEST_F(CollapsedBlockTailTest, TheTextAfterABlocksEndIsDrawnReachedAndKept) {
    for (const TailCase& tail : kTailCases) {
        SCOPED_TRACE(tail.name);
        const Language language{tail.name, tail.view, tail.text, tail.header};
        const std::string tailText = [&] {
            // Everything after the two characters of "[]". For "<div>[]</div>" that is "</div>";
            // for a brace alone it is empty.
            const std::string r = tail.row;
            return r.substr(r.find("[]") + 2);
        }();
        {
            EditorControl& c = open(language);
            if (!c.HasFocus())
                GTEST_SKIP() << "the display gives no keyboard focus";
            ASSERT_FALSE(c.GetFoldExpanded(tail.header));
            EXPECT_EQ(row(c, tail.header).first, tail.row);
            expectFileIsDrawn(c, drawn(c));

            // A click on the box's right half: the caret right after the box, where the tail starts.
            const wxPoint right = boxHalf(c, tail.header, true);
            click(c, right.x, right.y);
            const std::string t = text(c);
            // The tail ends the file line on which the block closes, so its start is that line's
            // end less its length. In "HTML: the closing tag alone" the line ends at 21 and the
            // tail has 6 characters, which gives 15, the place of "</div>".
            const int tailStart = c.GetLineEndPosition(c.LineFromPosition(c.GetCurrentPos())) -
                                  static_cast<int>(tailText.size());
            EXPECT_EQ(c.GetCurrentPos(), tailStart) << t;
            EXPECT_EQ(t.substr(static_cast<std::size_t>(c.GetCurrentPos()), tailText.size()), tailText);
            // The click must only move the caret and leave the block collapsed.
            EXPECT_FALSE(c.GetFoldExpanded(tail.header));

            // End from the row's start: the caret after the row's last character, and Z typed there.
            c.SetEmptySelection(c.PositionFromLine(tail.header));
            key(c, WXK_END);
            EXPECT_EQ(c.GetCurrentPos(), row(c, tail.header).second) << "End stops short of the row's end";
            type(c, 'Z');
            EXPECT_EQ(text(c), tail.typed);
            EXPECT_FALSE(c.GetFoldExpanded(tail.header)) << "a key in the tail opened the block";
            // The typed character shows at the end of the same row, with the box still in place.
            EXPECT_EQ(row(c, tail.header).first, std::string(tail.row) + "Z");
            // Called by hand so the next pass starts with a new editor. The test framework calls
            // it again after the test body, so it has to bear being called more than once.
            TearDown();
        }
        {
            // Delete at the box's left half takes the block alone.
            EditorControl& c = open(language);
            const wxPoint left = boxHalf(c, tail.header, false);
            click(c, left.x, left.y);
            // The left half puts the caret at the fold's first position, so the Delete that
            // follows meets the box and not the character before it.
            EXPECT_EQ(c.GetCurrentPos(), c.foldData().foldStart(tail.header));
            key(c, WXK_DELETE);
            EXPECT_EQ(text(c), tail.deleted);
            TearDown();
        }
    }
}

// Six languages by two groups give twelve tests. The names join both parts, as in Java_Moves,
// because the framework needs each name to be unique.
INSTANTIATE_TEST_SUITE_P(Languages, CollapsedBlockKeysTest,
                         testing::Combine(testing::ValuesIn(kLanguages),
                                          testing::Values(Group::Moves, Group::Edits)),
                         [](const testing::TestParamInfo<std::tuple<Language, Group>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Group::Moves ? "_Moves" : "_Edits");
                         });

} // namespace

} // namespace talvor
