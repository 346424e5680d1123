#pragma once

#include <vector>

// The bookmarks of the workspace shown in one editor, each as a marker on its line (line - 1): the
// markers move with the text, the bookmarks follow them, and a bookmark whose line went is dropped.
namespace talvor {

class EditorControl;
class OpenDocumentRegistry;
struct Bookmark;

class BookmarkMarkers {
public:
    explicit BookmarkMarkers(int marker) : marker_(marker) {}

    void add(EditorControl& control, Bookmark& bookmark);
    void remove(EditorControl& control, Bookmark& bookmark);
    // Before [position, position + length) is deleted: the marker of a line the deletion takes whole
    // (all its text but blanks around it, and a line break beside it) goes, which the control would
    // pass on to the line the deletion joins it with.
    void beforeDelete(EditorControl& control, int position, int length);
    // After an edit: each bookmark takes its marker's line; one whose marker went is dropped.
    void follow(EditorControl& control, OpenDocumentRegistry& registry);
    // The markers went with the old text: each bookmark goes back to its recorded line.
    void placeAgain(EditorControl& control);

private:
    struct Shown {
        Bookmark* bookmark = nullptr;
        int handle = -1;
    };
    int marker_;
    std::vector<Shown> shown_;
};

} // namespace talvor
