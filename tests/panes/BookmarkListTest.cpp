/*
 * Exercises BookmarkList, which adds, deletes, reorders and walks the bookmarks held by an
 * AdmWorkspace. The tests compare three views of each change: the list's own answers, the order
 * stored in the workspace and the deletions reported through the callback. Rows count from 1. New
 * names take their number from a counter kept in the workspace, so it runs on after the bookmarks
 * it numbered are gone.
 */
#include "panes/BookmarkList.h"
#include "project/ProjectTestBed.h"
#include "project/workspace/AdmWorkspace.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace talvor {
namespace {

// Member order matters: the workspace is built from the bed's services and the list from the
// workspace, and the callback writes into deleted, so each must exist before its user and outlive
// it.
struct BookmarkListFixture {
    testsupport::ProjectTestBed bed;
    AdmWorkspace workspace{bed.services};
    // What the pane is told before each bookmark goes: its name and row.
    std::vector<std::pair<std::string, int>> deleted;
    // The callback captures this, so a fixture must stay where it was built; a copy's list would
    // still write into the first one.
    BookmarkList list{workspace,
                      [this](Bookmark& bookmark, int row) { deleted.emplace_back(bookmark.name, row); }};

    // Reads the order from the workspace, not the list, to show that a move or deletion reached
    // the stored bookmarks.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& bookmark : workspace.getBookmarks())
            out.push_back(bookmark->name);
        return out;
    }
    // On a fresh fixture this gives Bookmarks1 to Bookmarks4 in rows 1 to 4.
    void addFour() {
        for (int line : {1, 2, 3, 4})
            list.add("/src/A.java", line);
    }
};

TEST(BookmarkListTest, NamesCountUpAndAreNeverReusedAndTheNewestIsCurrent) {
    BookmarkListFixture f;
    Bookmark& first = f.list.add("/src/A.java", 3);
    EXPECT_EQ(first.name, "Bookmarks1");
    EXPECT_EQ(f.list.current(), &first);
    Bookmark& second = f.list.add("/src/B.java", 1);
    EXPECT_EQ(second.name, "Bookmarks2");
    EXPECT_EQ(f.list.current(), &second);
    EXPECT_EQ(f.list.rowOf(&second), 2);

    // Deleting the newest does not give its number back; the current one becomes none.
    EXPECT_TRUE(f.list.deleteAt("/src/B.java", 1));
    EXPECT_EQ(f.deleted, (std::vector<std::pair<std::string, int>>{{"Bookmarks2", 2}}));
    EXPECT_EQ(f.list.current(), nullptr);
    EXPECT_EQ(f.list.add("/src/C.java", 7).name, "Bookmarks3");
    // The counter holds the last number handed out: 3 once Bookmarks3 exists, and a stored 41
    // leads to Bookmarks42.
    EXPECT_EQ(f.workspace.getNextNewBookmarkId(), 3);

    // A workspace read from its file goes on from its stored counter.
    BookmarkListFixture loaded;
    loaded.workspace.setNextNewBookmarkId(41);
    EXPECT_EQ(loaded.list.add("/x", 1).name, "Bookmarks42");
}

TEST(BookmarkListTest, DeleteAtComparesPathAndLineExactly) {
    BookmarkListFixture f;
    f.list.add("/src/A.java", 3);
    f.list.add("/src/a.java", 3);
    // The cases share one list and run in order: /src/a.java goes once, so asking again fails,
    // while /src/A.java, which differs only in case, is still there for the last one.
    const struct {
        std::string path;
        int line;
        bool deleted;
    } cases[] = {
        {"/src/A.java", 4, false}, {"/src/A.java/", 3, false}, {"/SRC/A.java", 3, false},
        {"/src/a.java", 3, true},  {"/src/a.java", 3, false},  {"/src/A.java", 3, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.list.deleteAt(c.path, c.line), c.deleted) << c.path << ":" << c.line;
    EXPECT_EQ(f.list.rowCount(), 0);
}

TEST(BookmarkListTest, DeletingRowsKeepsTheRestInRowOrder) {
    BookmarkListFixture f;
    f.addFour();
    // Rows 1 and 3 of 4, given in any order: the later one goes first, so row 1 still names the first.
    EXPECT_EQ(f.list.deleteRows({3, 1, 3, 9}), 1);
    EXPECT_EQ(f.deleted, (std::vector<std::pair<std::string, int>>{{"Bookmarks3", 3}, {"Bookmarks1", 1}}));
    EXPECT_EQ(f.names(), (std::vector<std::string>{"Bookmarks2", "Bookmarks4"}));
    // Rows close up after a deletion, so Bookmarks2 and Bookmarks4 now hold rows 1 and 2, and
    // atRow and rowOf must undo each other.
    for (int row = 1; row <= f.list.rowCount(); ++row)
        EXPECT_EQ(f.list.rowOf(f.list.atRow(row)), row);
    // With no existing row to delete, the answer is -1, for an empty request as for rows just
    // outside 1 to 2.
    EXPECT_EQ(f.list.deleteRows({}), -1);
    EXPECT_EQ(f.list.deleteRows({0, 5}), -1);
    EXPECT_EQ(f.list.atRow(0), nullptr);
}

TEST(BookmarkListTest, MovesStopAtTheEnds) {
    const struct {
        const char* what;
        bool up;
        int row;
        // The row the bookmark lands on, or 0 when nothing moves.
        int answer;
        std::vector<std::string> order;
    } cases[] = {
        {"first up", true, 1, 0, {"Bookmarks1", "Bookmarks2", "Bookmarks3", "Bookmarks4"}},
        {"last down", false, 4, 0, {"Bookmarks1", "Bookmarks2", "Bookmarks3", "Bookmarks4"}},
        {"no row", false, 0, 0, {"Bookmarks1", "Bookmarks2", "Bookmarks3", "Bookmarks4"}},
        {"second up", true, 2, 1, {"Bookmarks2", "Bookmarks1", "Bookmarks3", "Bookmarks4"}},
        {"third down", false, 3, 4, {"Bookmarks1", "Bookmarks2", "Bookmarks4", "Bookmarks3"}},
        {"last up", true, 4, 3, {"Bookmarks1", "Bookmarks2", "Bookmarks4", "Bookmarks3"}},
    };
    for (const auto& c : cases) {
        BookmarkListFixture f;
        f.addFour();
        // Taken before the move, as afterwards this row holds the neighbour. Row 0 has no
        // bookmark, and its answer of 0 skips the rowOf check below.
        Bookmark* moved = f.list.atRow(c.row);
        EXPECT_EQ(c.up ? f.list.moveUp(c.row) : f.list.moveDown(c.row), c.answer) << c.what;
        EXPECT_EQ(f.names(), c.order) << c.what;
        if (c.answer != 0) {
            EXPECT_EQ(f.list.rowOf(moved), c.answer) << c.what;
        }
    }
}

TEST(BookmarkListTest, TheWalkWrapsBothWays) {
    BookmarkListFixture f;
    EXPECT_EQ(f.list.next(), nullptr);
    EXPECT_EQ(f.list.previous(), nullptr);
    f.list.add("/a", 1);
    f.list.add("/b", 2);
    f.list.add("/c", 3); // current
    // Each step starts where the last one ended. From row 3 of 3, forward wraps to row 1, then
    // goes to 2; backward returns to 1 and wraps to 3; forward wraps to 1 again.
    const struct {
        bool forward;
        const char* lands;
    } steps[] = {{true, "Bookmarks1"},
                 {true, "Bookmarks2"},
                 {false, "Bookmarks1"},
                 {false, "Bookmarks3"},
                 {true, "Bookmarks1"}};
    for (const auto& step : steps) {
        Bookmark* now = step.forward ? f.list.next() : f.list.previous();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->name, step.lands);
        EXPECT_EQ(f.list.current(), now);
    }
    // Remove All tells the pane of each, first row first.
    f.list.removeAll();
    // Every pair says row 1 because each bookmark leaves before the next is reported, so the rest
    // have already moved up.
    EXPECT_EQ(f.deleted, (std::vector<std::pair<std::string, int>>{
                             {"Bookmarks1", 1}, {"Bookmarks2", 1}, {"Bookmarks3", 1}}));
    EXPECT_EQ(f.list.rowCount(), 0);
    EXPECT_EQ(f.list.current(), nullptr);
    EXPECT_EQ(f.list.add("/d", 1).name, "Bookmarks4");
}

} // namespace
} // namespace talvor
