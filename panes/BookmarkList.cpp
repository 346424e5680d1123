/*
 * Translates the pane's rows and file positions into operations on the workspace's bookmark list.
 * Nothing is cached here: each call reads the list afresh, so rows follow at once from its present
 * order. Single, multiple and complete deletion all end in erase, which calls the delete callback
 * before the workspace drops the bookmark.
 */
#include "panes/BookmarkList.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

BookmarkList::BookmarkList(AdmWorkspace& workspace, BeforeDelete beforeDelete)
    : workspace_(workspace), beforeDelete_(std::move(beforeDelete)) {}

int BookmarkList::rowCount() const {
    return static_cast<int>(workspace_.getBookmarks().size());
}

Bookmark* BookmarkList::atRow(int row) const {
    if (row < 1 || row > rowCount())
        return nullptr;
    return workspace_.getBookmarks()[static_cast<std::size_t>(row - 1)].get();
}

int BookmarkList::rowOf(const Bookmark* bookmark) const {
    const auto& held = workspace_.getBookmarks();
    const auto at = std::find_if(held.begin(), held.end(),
                                 [bookmark](const auto& entry) { return entry.get() == bookmark; });
    // The entry at index 2 gives row 3; a null bookmark gives 0 whatever the search finds.
    return at == held.end() || bookmark == nullptr ? 0 : static_cast<int>(at - held.begin()) + 1;
}

Bookmark* BookmarkList::find(const std::string& path, int line) const {
    for (const auto& bookmark : workspace_.getBookmarks())
        if (bookmark->line == line && bookmark->fileLocation == path)
            return bookmark.get();
    return nullptr;
}

Bookmark& BookmarkList::add(const std::string& path, int line) {
    const int number = workspace_.getNextNewBookmarkId() + 1;
    // The raised counter is stored before the bookmark is made: a stored 4 becomes 5, and the new
    // name ends in 5.
    workspace_.setNextNewBookmarkId(number);
    Bookmark made;
    made.name = loadResourceString(resources::IDS_BOOKMARKS_33761) + std::to_string(number);
    made.fileLocation = path;
    made.line = line;
    Bookmark& bookmark = workspace_.addBookmark(made);
    workspace_.selectBookmark(&bookmark);
    return bookmark;
}

void BookmarkList::erase(Bookmark& bookmark) {
    // The callback must come before the removal: the bookmark still exists then and rowOf can
    // still find its row.
    if (beforeDelete_)
        beforeDelete_(bookmark, rowOf(&bookmark));
    workspace_.removeBookmark(bookmark);
}

bool BookmarkList::deleteAt(const std::string& path, int line) {
    Bookmark* bookmark = find(path, line);
    if (bookmark == nullptr)
        return false;
    erase(*bookmark);
    return true;
}

int BookmarkList::deleteRows(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    // Without this, rows 3 and 3 would delete row 3 and then the bookmark that moved up into its
    // place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int selectAfter = -1;
    // From the last row up, so the rows still to go keep their numbers.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (Bookmark* bookmark = atRow(*it)) {
            erase(*bookmark);
            // The walk goes downwards, so the last value kept is the lowest row deleted.
            selectAfter = *it;
        }
    }
    return selectAfter;
}

int BookmarkList::moveUp(int row) {
    Bookmark* bookmark = atRow(row);
    if (bookmark == nullptr || row <= 1)
        return 0;
    // Row 3 is index 2, so moving up targets index 1, which is row - 2; moving down targets index
    // 3, which is the row number itself.
    workspace_.moveBookmark(*bookmark, static_cast<std::size_t>(row - 2));
    return row - 1;
}

int BookmarkList::moveDown(int row) {
    Bookmark* bookmark = atRow(row);
    if (bookmark == nullptr || row >= rowCount())
        return 0;
    workspace_.moveBookmark(*bookmark, static_cast<std::size_t>(row));
    return row + 1;
}

Bookmark* BookmarkList::next() {
    return workspace_.nextBookmark();
}

Bookmark* BookmarkList::previous() {
    return workspace_.previousBookmark();
}

void BookmarkList::select(Bookmark* bookmark) {
    workspace_.selectBookmark(bookmark);
}

void BookmarkList::removeAll() {
    // The list is asked again each round because erase changes it, which would make a held
    // iterator unusable.
    while (!workspace_.getBookmarks().empty())
        erase(*workspace_.getBookmarks().front());
}

} // namespace talvor
