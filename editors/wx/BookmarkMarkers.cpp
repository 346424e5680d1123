/*
 * Keeps bookmarks and the control's line markers in step through the handle each marker got when
 * it was added. The control moves the markers as the text changes; beforeDelete has to run while
 * the doomed text is still there, and follow after the edit, when it reads the lines back into the
 * bookmarks. Bookmarks are held by pointer, so one must be removed here before it is destroyed.
 */
#include "editors/wx/BookmarkMarkers.h"

#include "editing/wx/EditorControl.h"
#include "editors/OpenDocumentRegistry.h"
#include "project/workspace/Bookmark.h"

#include <algorithm>

namespace talvor {

void BookmarkMarkers::add(EditorControl& c, Bookmark& bookmark) {
    const int line = std::clamp(bookmark.line - 1, 0, std::max(c.GetLineCount() - 1, 0));
    const int handle = c.MarkerAdd(line, marker_);
    shown_.push_back({&bookmark, handle});
}

void BookmarkMarkers::remove(EditorControl& c, Bookmark& bookmark) {
    std::erase_if(shown_, [&](const Shown& entry) {
        if (entry.bookmark != &bookmark)
            return false;
        c.MarkerDeleteHandle(entry.handle);
        return true;
    });
}

void BookmarkMarkers::beforeDelete(EditorControl& c, int position, int length) {
    const int end = position + length;
    // Finding a marker's line walks every line of the text: a deletion inside one line, which takes no
    // line whole, is most keys.
    if (shown_.empty() || c.LineFromPosition(position) == c.LineFromPosition(end))
        return;
    for (const Shown& entry : shown_) {
        const int line = c.MarkerLineFromHandle(entry.handle);
        if (line < 0)
            continue;
        const int start = c.PositionFromLine(line);
        const int lineEnd = c.GetLineEndPosition(line);
        // The line's text without the blanks around it: a line selected from its indentation (Home,
        // Shift+Down) goes as one selected from its start.
        const auto blank = [&](int p) { return c.GetCharAt(p) == ' ' || c.GetCharAt(p) == '\t'; };
        int first = start;
        while (first < lineEnd && blank(first))
            ++first;
        int last = lineEnd;
        while (last > first && blank(last - 1))
            --last;
        // A blank line has no text to cover, so its start stands for it.
        if (first == lineEnd)
            first = last = start;
        // For a line from 10 to 20 with its text at 12 to 18, deleting [12, 21) takes the break
        // after it and the marker goes; deleting [5, 15) leaves text behind and the marker stays.
        if (position <= first && end >= last && (position < start || end > lineEnd))
            c.MarkerDeleteHandle(entry.handle);
    }
}

void BookmarkMarkers::follow(EditorControl& c, OpenDocumentRegistry& registry) {
    for (auto it = shown_.begin(); it != shown_.end();) {
        const int line = c.MarkerLineFromHandle(it->handle);
        if (line >= 0) {
            if (it->bookmark->line != line + 1) {
                it->bookmark->line = line + 1;
                registry.bookmarkMoved(*it->bookmark);
            }
            ++it;
        } else {
            // The entry leaves the list before the registry is told, so a call back to remove()
            // for this bookmark would find nothing.
            Bookmark* gone = it->bookmark;
            it = shown_.erase(it);
            registry.dropBookmark(*gone);
        }
    }
}

void BookmarkMarkers::placeAgain(EditorControl& c) {
    std::vector<Shown> shown;
    // add() appends to shown_, so the old entries, whose handles are void, are moved out before
    // the loop.
    shown.swap(shown_);
    for (Shown& entry : shown)
        add(c, *entry.bookmark);
}

} // namespace talvor
