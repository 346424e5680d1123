/*
 * Creates and deletes bookmarks in a registry's workspace and keeps the registry's markers in
 * step, while requests about pane rows are only counted for a test to read.
 */
#pragma once

#include "editors/EditorPaneLinks.h"
#include "editors/OpenDocumentRegistry.h"
#include "project/workspace/AdmWorkspace.h"

#include <string>

namespace talvor {
namespace testsupport {

// Stands in for the bookmark pane where the editors are tested alone: bookmarks go straight into
// the registry's workspace, with their markers.
class FakeBookmarkLinks : public EditorPaneLinks {
public:
    explicit FakeBookmarkLinks(OpenDocumentRegistry& registry) : registry_(registry) {}

    void addBookmark(const std::string& path, int line) override {
        Bookmark made;
        // The counter is raised first, so names start at Bookmark1; a deletion does not lower it,
        // so no number comes twice.
        made.name = "Bookmark" + std::to_string(++added);
        made.fileLocation = path;
        made.line = line;
        registry_.showBookmark(registry_.workspace()->addBookmark(made));
    }
    void deleteBookmarkAt(const std::string& path, int line) override {
        for (const auto& bookmark : registry_.workspace()->getBookmarks())
            if (bookmark->fileLocation == path && bookmark->line == line) {
                // The marker goes while the bookmark is still in the workspace. The return then
                // ends the loop, so it does not step on after the removal.
                registry_.hideBookmark(*bookmark);
                registry_.workspace()->removeBookmark(*bookmark);
                return;
            }
    }
    void removeBookmarkRow(const Bookmark&) override { ++rowsRemoved; }
    void updateBookmarkRow(const Bookmark&) override { ++rowsUpdated; }

    int added = 0;
    int rowsRemoved = 0;
    int rowsUpdated = 0;

private:
    OpenDocumentRegistry& registry_;
};

} // namespace testsupport
} // namespace talvor
