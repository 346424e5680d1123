/*
 * Checks the rules behind several dialogs and lists as plain functions and small value types,
 * without opening a window. The tests share no state and can be read in any order. Most feed a
 * table of inputs and compare the whole result; the list moves instead run as one sequence, where
 * each step starts from what the previous one left. The help and data folder tests build real
 * folders in a temporary place, because those rules depend on which files exist.
 */
#include "ui/ComboDropDown.h"
#include "ui/DataFolder.h"
#include "ui/GotoLineRequest.h"
#include "ui/HelpTopics.h"
#include "ui/IconLayoutKeys.h"
#include "ui/ListMoves.h"
#include "ui/ProgressPositions.h"
#include "ui/WizardButtonState.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {

TEST(WizardButtonStateTest, PagePositions) {
    struct Case {
        int current;
        int count;
        WizardButtonState state;
    };
    // Fewer than two pages hide both buttons, and a count of 0 behaves like 1. With three pages,
    // Back is enabled from index 1 on, Next up to index 1, and OK becomes the default button at
    // index 2, where nothing is left to step to.
    const Case cases[] = {
        {0,
         1,
         {.backShown = false,
          .nextShown = false,
          .backEnabled = false,
          .nextEnabled = false,
          .okIsDefault = true}},
        {0,
         0,
         {.backShown = false,
          .nextShown = false,
          .backEnabled = false,
          .nextEnabled = false,
          .okIsDefault = true}},
        {0,
         3,
         {.backShown = true,
          .nextShown = true,
          .backEnabled = false,
          .nextEnabled = true,
          .okIsDefault = false}},
        {1,
         3,
         {.backShown = true,
          .nextShown = true,
          .backEnabled = true,
          .nextEnabled = true,
          .okIsDefault = false}},
        {2,
         3,
         {.backShown = true,
          .nextShown = true,
          .backEnabled = true,
          .nextEnabled = false,
          .okIsDefault = true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WizardButtonState::of(c.current, c.count), c.state) << c.current << " of " << c.count;
}

TEST(GotoLineRequestTest, PromptAndRange) {
    GotoLineRequest single(1, 1);
    EXPECT_EQ(single.prompt(), "Please enter line number:(1 - 1)");
    EXPECT_EQ(single.parse("1"), 1);
    // The whole text must be a number within the range: trailing letters, blanks alone and a value
    // too large for an int give no result instead of a clamped line.
    for (const char* refused : {"0", "2", "x", "", " ", "1x", "-1", "99999999999"})
        EXPECT_FALSE(single.parse(refused).has_value()) << refused;

    GotoLineRequest longer(7, 250);
    EXPECT_EQ(longer.line(), 7);
    // Surrounding blanks and a plus sign are accepted.
    EXPECT_EQ(longer.parse(" 250 "), 250);
    EXPECT_EQ(longer.parse("+3"), 3);
    EXPECT_EQ(longer.rangeMessage(), "Please enter an integer between 1 and 250.");
    EXPECT_EQ(GotoLineRequest(0, 0).maximum(), 1);
}

// Icons of unequal widths (labels of several lengths) in the layouts an icon list takes: the keys go
// to the item drawn beside, else one step in the items' order.
TEST(IconLayoutKeysTest, KeysFollowTheItemsAsDrawn) {
    using Key = IconLayoutKeys::Key;
    using Boxes = std::vector<IconLayoutKeys::Box>;
    // Two columns filled top to bottom: 0 2 4 / 1 3 (the second column's items wider).
    const Boxes columns{
        {0, 0, 80, 50}, {10, 50, 60, 50}, {100, 0, 120, 50}, {90, 50, 140, 50}, {95, 100, 130, 50}};
    // Rows filled left to right: 0 1 2 / 3 4.
    const Boxes rows{{0, 0, 60, 50}, {70, 0, 60, 50}, {140, 0, 60, 50}, {0, 60, 60, 50}, {70, 60, 60, 50}};
    // One column: the wizard's templates.
    const Boxes column{{0, 0, 100, 50}, {5, 50, 90, 50}, {0, 100, 100, 50}};
    struct Case {
        const char* name;
        // The case refers to its boxes and does not copy them, so the layouts must outlive the
        // table.
        const Boxes& boxes;
        int current;
        Key key;
        int lands;
    };
    // A box lists left, top, width and height. In columns, item 1 covers heights 50 to 100, as
    // item 3 does, so Right goes from 1 to 3. In rows, item 2 covers 140 to 200 across and the
    // lower row ends at 130, so Down finds nothing beneath and steps on to 3.
    const Case cases[] = {
        {"columns: Right to the same row", columns, 1, Key::Right, 3},
        {"columns: Left to the same row", columns, 3, Key::Left, 1},
        {"columns: Right past the last column steps on", columns, 3, Key::Right, 4},
        {"columns: Down at a column's foot steps on", columns, 1, Key::Down, 2},
        {"columns: Up in the column", columns, 4, Key::Up, 3},
        {"columns: Left from the first column steps back", columns, 1, Key::Left, 0},
        {"rows: Down to the same column", rows, 1, Key::Down, 4},
        {"rows: Up to the same column", rows, 3, Key::Up, 0},
        {"rows: Right at a row's end steps on", rows, 2, Key::Right, 3},
        {"rows: Down below a gap steps on", rows, 2, Key::Down, 3},
        {"column: Right steps on", column, 0, Key::Right, 1},
        {"column: Left steps back", column, 2, Key::Left, 1},
        {"column: Down", column, 1, Key::Down, 2},
        {"column: Up at the first stays", column, 0, Key::Up, 0},
        {"column: Right at the last stays", column, 2, Key::Right, 2},
        {"column: End", column, 0, Key::End, 2},
        {"column: Home", column, 2, Key::Home, 0},
        {"none current: the first", column, -1, Key::Down, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconLayoutKeys::target(c.boxes, c.current, c.key), c.lands) << c.name;
    // With no items there is nothing to land on, so even End gives -1.
    EXPECT_EQ(IconLayoutKeys::target({}, -1, Key::End), -1);
}

TEST(ListMovesTest, MovesAndDeletes) {
    // The functions change both the list and the selected index, which follows the moved item; the
    // result tells whether anything moved.
    std::vector<std::string> items{"a", "b", "c"};
    int selected = 0;
    EXPECT_FALSE(moveSelectionUp(items, selected));
    EXPECT_TRUE(moveSelectionDown(items, selected));
    EXPECT_EQ(items, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(selected, 1);
    // The selection is set to the last item, which cannot go down but can go up: b, a, c becomes
    // b, c, a.
    selected = 2;
    EXPECT_FALSE(moveSelectionDown(items, selected));
    EXPECT_TRUE(moveSelectionUp(items, selected));
    EXPECT_EQ(items, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(selected, 1);

    selected = 2;
    EXPECT_TRUE(deleteSelection(items, selected));
    EXPECT_EQ(selected, 1); // the last went: the new last is selected
    // Deleting the first item keeps index 0, which now names the item that moved up.
    selected = 0;
    EXPECT_TRUE(deleteSelection(items, selected));
    EXPECT_EQ(items, (std::vector<std::string>{"c"}));
    EXPECT_EQ(selected, 0);
    // Removing the only item leaves no selection, and with -1 further deletes and moves are
    // refused.
    EXPECT_TRUE(deleteSelection(items, selected));
    EXPECT_EQ(selected, -1);
    EXPECT_FALSE(deleteSelection(items, selected));
    selected = -1;
    items = {"x"};
    EXPECT_FALSE(moveSelectionDown(items, selected));
}

TEST(ProgressPositionsTest, PercentsAndReleaseSteps) {
    EXPECT_EQ(progressPosition(0, 100, 37), 37);
    // 55 percent of the span from 10 to 20 is 5.5, and the fraction is dropped: 10 + 5 = 15.
    EXPECT_EQ(progressPosition(10, 20, 55), 15);
    EXPECT_EQ(progressPosition(0, 100, 250), 100);
    EXPECT_EQ(progressPosition(0, 100, -5), 0);
    // The steps grow by 9, but the last is 100 and not 99, so the bar ends full.
    EXPECT_EQ(releaseProgressSteps(), (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}));
}

TEST(ComboDropDownTest, AtMostTenRows) {
    EXPECT_EQ(comboDropRows(0), 0);
    EXPECT_EQ(comboDropRows(3), 3);
    EXPECT_EQ(comboDropRows(10), 10);
    EXPECT_EQ(comboDropRows(25), 10);
    // The rows are capped before the height is worked out: 10 rows of 18 plus a border of 2 above
    // and below make 184. An empty list keeps just the two borders, 4.
    EXPECT_EQ(comboDropHeight(25, 18, 2), 184);
    EXPECT_EQ(comboDropHeight(0, 18, 2), 4);
}

TEST(HelpTopicsTest, TopicPagesOfTheDataFolder) {
    testsupport::TemporaryFolder data;
    data.write("my data/help/Welcome.html", "<html></html>");
    data.write("my data/help/FindText.html", "<html></html>");
    // This file really exists one level above the help folder, so falling back for
    // "../secret.html" shows that the name is refused, not that the file is missing.
    data.write("my data/secret.html", "");
    const std::string folder = data / "my data";
    const std::string base = "file://" + data.path().string() + "/my%20data/help/";
    // The space in the folder name has to appear as %20 in the address.
    EXPECT_EQ(helpTopicUrl(folder, "FindText.html"), base + "FindText.html");
    for (const char* fallback : {"", "Missing.html", "../secret.html", "..", "help/FindText.html"})
        EXPECT_EQ(helpTopicUrl(folder, fallback), base + "Welcome.html") << fallback;
}

TEST(DataFolderTest, BesideTheProgramElseTheInstalledShare) {
    testsupport::TemporaryFolder root;
    root.write("build/data/help/Welcome.html", "");
    root.write("usr/share/talvor/data/help/Welcome.html", "");
    // Both bin folders are made without data beside them, so the search must go on to the share
    // folder next to bin; only usr has one.
    std::filesystem::create_directories(root / "usr/bin");
    std::filesystem::create_directories(root / "bare/bin");
    EXPECT_EQ(dataFolderFor(root / "build"), root / "build/data");
    EXPECT_EQ(dataFolderFor(root / "usr/bin"), root / "usr/share/talvor/data");
    EXPECT_EQ(dataFolderFor(root / "bare/bin"), root / "bare/bin/data"); // neither: names what is missing
}

} // namespace talvor
