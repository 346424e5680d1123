#pragma once

#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/workspace/Bookmark.h"
#include "project/workspace/DocumentHost.h"

#include <cstdint>
#include <string>
#include <vector>

// What the editors tell the tool panes: the properties pane's current item, the bookmark pane's rows
// and the external-files group of the project pane. The frame implements what its panes show; every
// call does nothing by default, so a frame without a pane ignores it. UI thread only.
namespace talvor {

class EditorPaneLinks {
public:
    virtual ~EditorPaneLinks() = default;

    // The properties pane shows the item, or (without an item) the document itself.
    virtual void showItemProperties(AdmFile* /*item*/) {}
    virtual void showDocumentProperties(DocumentHost::DocumentId /*document*/) {}
    // The bookmark pane makes and deletes the workspace's bookmarks (line from 1, path compared
    // exactly) and shows or hides their markers in the open editors. Without the pane, none is made.
    virtual void addBookmark(const std::string& /*path*/, int /*line*/) {}
    virtual void deleteBookmarkAt(const std::string& /*path*/, int /*line*/) {}
    // A bookmark's line moved with the text, or the bookmark is about to go with its line.
    virtual void updateBookmarkRow(const Bookmark& /*bookmark*/) {}
    virtual void removeBookmarkRow(const Bookmark& /*bookmark*/) {}
    // The caret of the document's view moved (line and column from 0): the outline follows it.
    virtual void caretMoved(DocumentHost::DocumentId /*document*/, int /*line*/, int /*column*/) {}
    // The document's page model was parsed again from its view's text: the tag view follows it.
    virtual void pageReparsed(DocumentHost::DocumentId /*document*/) {}
    // The workspace's group of external files changed.
    virtual void refreshExternalFiles() {}
    // A document was saved as a new file of the folder (Save As): the project tree shows the folder
    // expanded, with the file in it.
    virtual void showFolderOfSavedFile(AdmFolder& /*folder*/) {}
    // A command's report (Organize Imports): the Build output pane comes to the front and shows
    // each line after a ">".
    virtual void showBuildReport(const std::vector<std::string>& /*lines*/) {}
    // The time of the oldest place the panes hold to be opened later (a search result, a message):
    // the views forget their changes made at or before it. 0: keep them all.
    virtual std::uint64_t oldestReportTimeMs() { return 0; }
};

} // namespace talvor
