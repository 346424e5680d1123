/*
 * Checks that a caret column worked out from remembered places equals a count from the start of
 * the line, and that it costs little to get. CaretColumn listens to the text model, so it has to
 * be registered before the edits it must follow. The tests alternate edits and questions: a
 * question leaves places behind, an edit shifts or invalidates them, and the next question shows
 * whether they were kept right. Positions are byte offsets, while columns count characters. The
 * last test also bounds the bytes stepped over for each answer.
 */
#include "editing/CaretColumn.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

// An edit, then the positions asked in turn, as a caret goes; each column must equal a count from
// the line's start (the text model's own, over valid UTF-8).
struct Step {
    // Delete uses only the size of the text, and Tab takes its new width from position.
    enum Kind { Insert, Delete, Tab, None } kind = None;
    int position = 0;
    std::string text; // inserted; for Delete its size is the length deleted
    std::vector<int> asked;
};

TEST(CaretColumnTest, EveryAnswerIsTheCountFromTheLineStart) {
    // The positions asked lie on character starts, and their order matters because an earlier
    // answer may serve a later one. In "one two three" a break typed at 3 moves the end to 14 and
    // starts a new line at 4, so the column there is 10; deleting the break must bring back 13. In
    // the digits row "zzz" stands for three bytes removed at 6, which leaves the place asked
    // before, 8, beyond the new end at 7.
    const struct {
        const char* name;
        std::string text;
        std::vector<Step> steps;
    } cases[] = {
        {"typing at the end of a line",
         "ab\tc\nxyz",
         {{Step::None, 0, "", {5, 6, 7, 8, 0, 4}},
          {Step::Insert, 8, "Q", {9}},
          {Step::Insert, 9, "\t", {10, 9, 8, 5}}}},
        {"typing at the start moves the place counted",
         "\txx\xC3\xA9yy",
         {{Step::None, 0, "", {7, 3}},
          {Step::Insert, 0, "  ", {9, 2, 5}},
          {Step::Delete, 0, "  ", {7, 1, 6}}}},
        {"back over characters and a tab",
         "a\xE2\x82\xAC"
         "b\tcd\xF0\x9F\x98\x80"
         "e",
         {{Step::None, 0, "", {13, 12, 8, 7, 6, 5, 4, 1, 0, 13}}}},
        {"a line break typed before the place",
         "one two three",
         {{Step::None, 0, "", {13}}, {Step::Insert, 3, "\n", {10, 14, 4}}, {Step::Delete, 3, "\n", {13}}}},
        {"a line break typed at the place, CR LF lines",
         "ab\r\ncd",
         {{Step::None, 0, "", {2, 6}}, {Step::Insert, 6, "\r\n", {8, 6}}, {Step::Insert, 2, "x", {3, 7}}}},
        {"a deletion across the place",
         "0123456789",
         {{Step::None, 0, "", {8}}, {Step::Delete, 6, "zzz", {7, 6, 3}}}},
        {"the tab width changed", "\ta\tb", {{Step::None, 0, "", {4, 2}}, {Step::Tab, 3, "", {4, 2, 3}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTextModel model(c.text);
        // Set explicitly, so that the last row is a real change of width, from 8 to 3, under
        // places already remembered behind tabs.
        model.setTabWidth(8);
        CaretColumn columns;
        model.addListener(&columns);
        for (const Step& step : c.steps) {
            if (step.kind == Step::Insert)
                model.insertText(step.position, step.text);
            else if (step.kind == Step::Delete)
                model.deleteRange(step.position, static_cast<int>(step.text.size()));
            else if (step.kind == Step::Tab)
                model.setTabWidth(step.position);
            for (int position : step.asked)
                EXPECT_EQ(columns.column(model, position), model.column(position))
                    << "position " << position << " of "
                    << testing::PrintToString(std::string(model.characters()));
        }
        // The listener is declared after the model and destroyed before it, so it is taken off
        // while both still exist.
        model.removeListener(&columns);
    }
}

TEST(CaretColumnTest, BytesThatAreNoCharacterCountOneEach) {
    // A lone continuation byte, a lead byte without its tail, and a tail typed after that lead: then
    // the two are one character.
    MemoryTextModel model(std::string("a\xA9"
                                      "b\xC3"
                                      "c"));
    CaretColumn columns;
    model.addListener(&columns);
    // Five bytes, none part of a valid sequence of several bytes, so column and position agree.
    // Going back to 2 after 5 asks for a place before the last one.
    const struct {
        int position;
        int column;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {2, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(columns.column(model, c.position), c.column) << "position " << c.position;
    EXPECT_EQ(columns.column(model, 4), 4);
    // Removes the "c" and leaves the lone lead byte at the end of the text, still counted as one.
    model.deleteRange(4, 1);
    EXPECT_EQ(columns.column(model, 4), 4);
    // The new byte joins the lead at 3, so the place at 4 is now inside a character. Adding one to
    // the column known there would give 5; the right count is "a", the stray byte, "b" and the
    // joined character, 4.
    model.insertText(4, "\xA9");
    EXPECT_EQ(columns.column(model, 5), 4) << "the lead and its tail are one character";
    model.removeListener(&columns);
}

// The line is plain ASCII without tabs, so the column equals the position and the expected values
// need no second count over a million bytes.
TEST(CaretColumnTest, KeysInALongLineStepOverOnlyWhatChanged) {
    const int size = 1 << 20;
    MemoryTextModel model("class One { String s = \"" + std::string(size, 'x') + "\"; }\n");
    CaretColumn columns;
    model.addListener(&columns);
    const int end = model.lineEnd(0);
    EXPECT_EQ(columns.column(model, end), end);
    EXPECT_EQ(columns.lastStepped(), end) << "the first count reads the line once";
    // Typed at the end, at the start, deleted at the end, the caret moved left and right: each
    // answer reads no more than the bytes between two places remembered.
    const int most = CaretColumn::kStride + 4;
    int caret = end;
    for (int key = 0; key < 20; ++key) {
        model.insertText(caret, "Z");
        ++caret;
        EXPECT_EQ(columns.column(model, caret), caret);
        EXPECT_LE(columns.lastStepped(), most) << "key " << key;
    }
    for (int key = 0; key < 5; ++key) {
        model.deleteRange(caret - 1, 1);
        --caret;
        EXPECT_EQ(columns.column(model, caret), caret);
        EXPECT_LE(columns.lastStepped(), most) << "backspace " << key;
    }
    // The bound is the same for a step of one and a jump of 20000: the cost must not grow with the
    // distance from the last caret.
    for (int move : {-1, -1, +1, -3, +2, -20000, +20000}) {
        caret += move;
        EXPECT_EQ(columns.column(model, caret), caret);
        EXPECT_LE(columns.lastStepped(), most) << "move " << move;
    }
    caret = 0;
    EXPECT_EQ(columns.column(model, caret), 0);
    // Near the start the bound is the caret itself: after the third key at most 3 bytes may be
    // read, however long the line behind it is.
    for (int key = 0; key < 5; ++key) {
        model.insertText(caret, " ");
        ++caret;
        EXPECT_EQ(columns.column(model, caret), caret);
        EXPECT_LE(columns.lastStepped(), caret) << "key " << key << " at the line's start";
    }
    model.removeListener(&columns);
}

} // namespace

} // namespace talvor
