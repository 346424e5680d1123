#include "EditorCommandCases.h"

#include "editing/MemoryTextModel.h"
#include "editors/EditorCommands.h"
#include "editors/MemoryViewState.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

struct MemoryHarness : editortest::CommandHarness {
    MemoryTextModel model;
    MemoryViewState state{model};
    TextModel& text() override { return model; }
    ViewState& view() override { return state; }
    FoldData& folds() override { return state.folds(); }
};

} // namespace

TEST(EditorCommandsTest, CommandTableInMemory) {
    editortest::checkEditorCommandCases([] { return std::make_unique<MemoryHarness>(); });
}

// The caret update's brace part: a bracket at or before the caret, ignored in filtered styles.
TEST(EditorCommandsTest, BraceHighlightAtAndBeforeTheCaret) {
    const struct {
        const char* name;
        std::string text;
        int caret;
        bool tagFound;
        BraceHighlight expected;
        int bracePos;
    } cases[] = {
        {"after a closing bracket", "f(a)", 4, false, {3, 1}, 3},
        {"between ) and (", "f()(x)", 3, false, {3, 5}, 3},
        {"unmatched", "f(a", 1, false, {1, -1}, -1},
        {"none", "abc", 1, false, {}, -1},
        {"a tag wins", "f(a)", 4, true, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryTextModel text(c.text);
        MemoryViewState view(text);
        EditorMarks marks;
        EditorCommands commands(text, view, marks);
        EXPECT_EQ(commands.updateBraceHighlight(c.caret, c.tagFound), c.expected);
        EXPECT_EQ(marks.bracePos, c.bracePos);
    }
    // A bracket in a filtered style (a comment) does not count.
    MemoryTextModel text("(a) ");
    text.setStyles(0, std::string(4, '\x05'));
    MemoryViewState view(text);
    EditorMarks marks;
    EditorCommands commands(text, view, marks);
    commands.setBracketFilter([](int style) { return style == 5; });
    EXPECT_EQ(commands.updateBraceHighlight(3, false), BraceHighlight{});
}

TEST(EditorCommandsTest, FoldTogglesAndBookmarkMarkersFollowEdits) {
    MemoryTextModel text("a {\n b {\n }\n}\nc {\n}\n");
    MemoryViewState view(text);
    editortest::foldByBraces(text, view.folds());
    EditorMarks marks;
    EditorCommands commands(text, view, marks);
    commands.collapseAll();
    EXPECT_FALSE(view.expanded(0));
    EXPECT_FALSE(view.expanded(1));
    EXPECT_FALSE(view.expanded(4));
    EXPECT_FALSE(view.lineVisible(2));
    commands.expandAll();
    EXPECT_TRUE(view.expanded(0) && view.expanded(1) && view.expanded(4));
    view.setSelection(text.lineStart(2), text.lineStart(2));
    commands.toggleFold(); // line 2 belongs to the block of line 1
    EXPECT_FALSE(view.expanded(1));
    EXPECT_TRUE(view.expanded(0));
    commands.toggleFoldsInBlock(0); // header expanded: everything in it collapses
    EXPECT_FALSE(view.expanded(0));
    EXPECT_FALSE(view.expanded(1));

    // One-way folds by line (the class view's Collapse and Expand Definition).
    commands.expandAll();
    const struct {
        int line;
        bool collapse;
        bool changed;
        int header;
        bool expandedAfter;
    } oneWay[] = {
        {1, true, true, 1, false},   // a header collapses
        {1, true, false, 1, false},  // already collapsed: nothing
        {2, false, true, 1, true},   // a line inside goes to its header
        {2, false, false, 1, true},  // already expanded: nothing
        {3, true, true, 0, false},   // the outer block's closing line
        {5, false, false, 4, true},  // expanding an expanded block
        {-1, true, true, 4, false},  // the caret line (set below)
        {99, true, false, 0, false}, // past the end: nothing
    };
    for (const auto& c : oneWay) {
        SCOPED_TRACE(c.line);
        if (c.line == -1)
            view.setSelection(text.lineStart(5), text.lineStart(5));
        EXPECT_EQ(commands.foldBlockAt(c.line, c.collapse), c.changed);
        EXPECT_EQ(view.expanded(c.header), c.expandedAfter);
    }
    commands.expandAll();

    // Markers: inserted lines push them down, a deleted line's markers join the line above.
    const int onC = view.markerAdd(4, 1);
    const int onB = view.markerAdd(1, 1);
    text.insertText(0, "new\n");
    EXPECT_EQ(view.markerLine(onC), 5);
    EXPECT_EQ(view.markerLine(onB), 2);
    text.deleteRange(text.lineStart(1), text.lineStart(3) - text.lineStart(1)); // lines 1 and 2 go
    EXPECT_EQ(view.markerLine(onB), 1);
    EXPECT_EQ(view.markerLine(onC), 3);
    EXPECT_EQ(view.markers(3), 2u);
}

} // namespace talvor
