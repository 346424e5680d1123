#pragma once

#include "editors/EditorPaneLinks.h"
#include "editors/OpenEditor.h"
#include "project/model/AdmFile.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/DocumentHost.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The open editor documents as the project model and the frame see them: ids handed out in the
// order of registration, lookups by path (compared case-sensitively), activate-or-open, opening
// bytes from memory and archive entries, the outside-change check on activation and the items each
// document is linked to. UI thread only.
namespace talvor {

class OpenDocumentRegistry : public DocumentHost {
public:
    // Archive entries larger than this are not opened (a source entry is far smaller).
    static constexpr std::uint64_t kMaxArchiveEntryBytes = 16ull * 1024 * 1024;

    explicit OpenDocumentRegistry(UserPrompter& prompter);
    ~OpenDocumentRegistry() override;

    void setOpener(EditorOpener* opener) { opener_ = opener; }
    // The workspace the documents link to; a change (or closing it) first unlinks every document
    // from the items of the old one, which go with it.
    void setWorkspace(AdmWorkspace* workspace);
    AdmWorkspace* workspace() const { return workspace_; }
    void setPaneLinks(EditorPaneLinks* links) { links_ = links; }
    void setSilentReload(bool silent) { silentReload_ = silent; }
    // The dialog that lists modified documents to save; without one each is asked in turn.
    void setSaveModifiedDialog(std::function<bool(const std::vector<DocumentId>&)> dialog) {
        saveDialog_ = std::move(dialog);
    }

    // Told of an editor of a file on disk that closes: its path and the name of its project (empty
    // for none). The recent-file list takes them.
    void
    setClosedListener(std::function<void(const std::string& path, const std::string& project)> listener) {
        closedListener_ = std::move(listener);
    }

    // Called by each editor when it is made and when it is about to be deleted.
    DocumentId add(OpenEditor& editor);
    void remove(DocumentId document);
    OpenEditor* editor(DocumentId document) const;
    DocumentId idOf(const OpenEditor& editor) const;

    // Opens bytes that exist only in memory under a name (the title); `origin` is where they were
    // read from, when anywhere. 0 when no editor could be made.
    DocumentId openFromMemory(std::string bytes, const std::string& name, const std::string& origin = {});
    // Opens one entry of a zip archive by its exact name, read whole (checksum checked, at most
    // kMaxArchiveEntryBytes), read-only and titled with the entry's name, the archive's path and the
    // entry its origin; an open document of the same entry is brought forward. 0 when the archive
    // or entry is missing or unreadable (error says which).
    DocumentId openArchiveEntry(const std::string& archive, const std::string& entry,
                                std::string* error = nullptr);
    // The origin a memory document of an archive entry carries.
    static std::string archiveEntryName(const std::string& archive, const std::string& entry);

    // Every open document compares its file with what it recorded (the application was activated).
    void checkFilesChangedOutside();
    // The open document of the path does the same (the folder watcher saw the file change).
    void checkFileChangedOutside(const std::string& path);
    // Links the document to the project items of its path, else to a new item of the external-files
    // group; memory documents to a loose item the registry holds. Restores the file's bookmarks.
    void linkItems(DocumentId document);
    // The document is closing: its items forget it and an external item leaves the workspace.
    void unlinkItems(DocumentId document);
    const std::vector<AdmFile*>& linkedItems(DocumentId document) const;

    // Bookmarks: only while a workspace is open, for a document linked to a workspace item (not a
    // loose file of an archive or outside the workspace), or for a new unnamed document, whose
    // bookmarks stay with it until a save gives it a file of a project and they join the workspace.
    bool canToggleBookmark(DocumentId document) const;
    // The document's file was deleted outside and that was told.
    bool goneFromDisk(DocumentId document);
    // Asks the bookmark pane to delete the workspace's bookmark on the line (from 1) of the
    // document's file, else to add one.
    void toggleBookmark(DocumentId document, int line);
    // The bookmarks an unnamed document keeps itself: Search > Next and Previous Bookmark walk the
    // active one's from its caret, wrapping round (false: it has none); Remove All Bookmarks takes
    // every document's.
    bool hasOwnBookmarks(DocumentId document) const;
    bool gotoOwnBookmark(DocumentId document, bool forward);
    void removeOwnBookmarks();
    // The marker of the bookmark in the open editor of its file, if any.
    void showBookmark(Bookmark& bookmark);
    void hideBookmark(Bookmark& bookmark);
    // A bookmark whose marker went with its text leaves the workspace.
    void dropBookmark(Bookmark& bookmark);
    // A bookmark's line moved with the text.
    void bookmarkMoved(const Bookmark& bookmark);

    // DocumentHost
    DocumentId findOpen(const std::string& path) override;
    DocumentId open(const std::string& path, const std::string& projectName, AdmFile* item) override;
    std::vector<DocumentId> documents() override;
    Kind kind(DocumentId document) override;
    std::string path(DocumentId document) override;
    std::string title(DocumentId document) override;
    AdmFile* item(DocumentId document) override;
    void setItem(DocumentId document, AdmFile* item) override;
    void forgetItem(DocumentId document, AdmFile* item) override;
    bool holdsText(DocumentId document) override;
    int caretLine(DocumentId document) override;
    void gotoLine(DocumentId document, int line) override;
    void gotoLineColumn(DocumentId document, int line, int column) override;
    bool isActive(DocumentId document) override;
    bool isModified(DocumentId document) override;
    void setModified(DocumentId document, bool modified) override;
    bool save(DocumentId document, bool askName) override;
    void close(DocumentId document) override;
    void setPath(DocumentId document, const std::string& newPath) override;
    std::optional<FileStamp> recordedStamp(DocumentId document) override;
    std::optional<DocumentText> textSnapshot(DocumentId document) override;
    std::uint64_t changedAtMs(DocumentId document) override;
    bool reparse(DocumentId document) override;
    bool reload(DocumentId document) override;
    bool reloadDeclined(DocumentId document) override;
    void setReloadDeclined(DocumentId document, bool declined) override;
    bool saveModifiedWithDialog(const std::vector<DocumentId>& modified) override;
    bool gotoReportedPosition(DocumentId document, std::int64_t position, std::uint64_t timeMs) override;
    // The changes stay in the buffer, marked to be dropped: the document still counts as modified
    // (a close that goes on drops them without asking; one stopped later loses nothing).
    void discardChanges(DocumentId document) override;
    bool isDiscarded(DocumentId document) override;

private:
    class Writes;
    struct Entry;
    bool prepareSaveAs(DocumentId document, const std::string& newPath);
    void savedAs(DocumentId document, const std::string& newPath);
    Entry* find(DocumentId document) const;
    void link(Entry& entry, AdmFile* item);
    void restoreBookmarks(Entry& entry);
    void adoptOwnBookmarks(Entry& entry);
    Entry* ownerOf(const Bookmark& bookmark) const;

    UserPrompter& prompter_;
    EditorOpener* opener_ = nullptr;
    AdmWorkspace* workspace_ = nullptr;
    EditorPaneLinks* links_ = nullptr;
    bool silentReload_ = false;
    std::function<bool(const std::vector<DocumentId>&)> saveDialog_;
    std::function<void(const std::string&, const std::string&)> closedListener_;
    std::vector<std::unique_ptr<Entry>> entries_;
    DocumentId nextId_ = 1;
};

} // namespace talvor
