#pragma once

#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/Bookmark.h"

#include <functional>
#include <string>
#include <vector>

// The bookmark pane's rules over the workspace's bookmark list: names, the current bookmark, moves,
// deletes and the walk with wrap. A row is the bookmark's list index + 1 (row 0 is the grid's
// header), so the rows never need renumbering. UI thread only.
namespace talvor {

class BookmarkList {
public:
    // Called for a bookmark just before it leaves the workspace (its marker and its row go).
    using BeforeDelete = std::function<void(Bookmark& bookmark, int row)>;

    explicit BookmarkList(AdmWorkspace& workspace, BeforeDelete beforeDelete = {});

    AdmWorkspace& workspace() const { return workspace_; }
    int rowCount() const;
    // The bookmark of the row (from 1), or nullptr.
    Bookmark* atRow(int row) const;
    // The row of the bookmark, 0 when the workspace does not hold it.
    int rowOf(const Bookmark* bookmark) const;
    // The first bookmark of the file (path compared exactly) on the line, or nullptr.
    Bookmark* find(const std::string& path, int line) const;

    // A new bookmark named "Bookmarks" and the incremented counter (a number is never reused); it
    // becomes the current one.
    Bookmark& add(const std::string& path, int line);
    // Deletes the first bookmark of the file on the line; false when there is none.
    bool deleteAt(const std::string& path, int line);
    // Deletes the bookmarks of the rows (any order; rows that hold none are passed over), the last
    // row first. Answers the row to select afterwards: the lowest deleted row, -1 when none went.
    int deleteRows(std::vector<int> rows);
    // Moves the row's bookmark one place; answers its new row, 0 when it cannot move.
    int moveUp(int row);
    int moveDown(int row);
    // The walk: next (wrapping to the first) and previous (wrapping to the last); nullptr when empty.
    Bookmark* next();
    Bookmark* previous();
    void select(Bookmark* bookmark);
    Bookmark* current() const { return workspace_.getCurrentBookmark(); }
    // Deletes every bookmark, the first first.
    void removeAll();

private:
    void erase(Bookmark& bookmark);

    AdmWorkspace& workspace_;
    BeforeDelete beforeDelete_;
};

} // namespace talvor
