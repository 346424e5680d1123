#pragma once

#include "project/workspace/Bookmark.h"
#include "project/workspace/DocumentHost.h"

#include <string>

// What the editors tell the tool panes: the properties pane's current item, the bookmark pane's rows
// and the external-files group of the project pane. The frame implements what its panes show; every
// call does nothing by default, so a frame without a pane ignores it. UI thread only.
namespace talvor {

class AdmFile;

class EditorPaneLinks {
public:
    virtual ~EditorPaneLinks() = default;

    // The properties pane shows the item, or (without an item) the document itself.
    virtual void showItemProperties(AdmFile* /*item*/) {}
    virtual void showDocumentProperties(DocumentHost::DocumentId /*document*/) {}
    // A bookmark's line moved with the text, or the bookmark went with its line.
    virtual void updateBookmarkRow(const Bookmark& /*bookmark*/) {}
    virtual void removeBookmarkRow(const Bookmark& /*bookmark*/) {}
    virtual void addBookmarkRow(const Bookmark& /*bookmark*/) {}
    // The workspace's group of external files changed.
    virtual void refreshExternalFiles() {}
};

} // namespace talvor
