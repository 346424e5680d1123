#pragma once

#include "core/TextEncoding.h"
#include "editing/TextModel.h"
#include "project/model/UserPrompter.h"
#include "project/workspace/FileStamp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One open file of an editor: its text (held by the view's text model), its path, its own modified
// state and what the file looked like on disk when the text last matched it. Reads and writes the
// bytes unchanged (UTF-8 or not, NUL included), except a file with a UTF-16 or UTF-32 byte order mark,
// which is edited as UTF-8 and written back in its encoding with its mark. Writes only through a
// temporary file that replaces the old one, never over a file that changed on disk since it was read
// or written without asking (whatever was answered before), and keeps the buffer and its modified state
// whenever a write fails. UI thread only.
namespace talvor {

// What the document tells the one who shows it.
class EditorDocumentObserver {
public:
    virtual ~EditorDocumentObserver() = default;
    // The text now equals the file: the view sets its save point.
    virtual void savePointSet() {}
    // The whole text was replaced (open, reload): the view forgets its undo history and re-places
    // what it keeps by line.
    virtual void textReplaced() {}
    // The title or the modified mark changed: the tab shows the title, with "*" when modified.
    virtual void titleChanged(const std::string& /*title*/, bool /*modified*/) {}
};

// Where a write goes before and after it touches the disk, so that folder watchers and project
// items follow the program's own writes (the registry implements it over the workspace).
class EditorDocumentWrites {
public:
    virtual ~EditorDocumentWrites() = default;
    // `path` is about to be written (by a save or a backup).
    virtual void beforeWrite(const std::string& /*path*/) {}
    // The write ended; `stamp` is the file's state read back after a successful write.
    virtual void afterWrite(const std::string& /*path*/, bool /*written*/,
                            const std::optional<FileStamp>& /*stamp*/) {}
    // A Save As is about to replace `newPath` (which may exist): the owner makes room (closes a
    // document of it, moves a project file to the trash). False refuses the save.
    virtual bool prepareSaveAs(const std::string& /*oldPath*/, const std::string& /*newPath*/) {
        return true;
    }
    // A Save As wrote `newPath`: the owner links the document to the items of its new place.
    virtual void savedAs(const std::string& /*oldPath*/, const std::string& /*newPath*/) {}
};

class EditorDocument {
public:
    // modifiedState(): 0 saved, 1 modified, 2 modified and the user chose not to save it on close.
    enum Modified : int { kUnmodified = 0, kModified = 1, kDiscarded = 2 };
    enum class OpenResult { Opened, Missing, Failed };
    enum class OutsideChange { None, Reloaded, Asked, Declined, Missing };

    EditorDocument(TextModel& text, UserPrompter& prompter);
    virtual ~EditorDocument() = default;
    EditorDocument(const EditorDocument&) = delete;
    EditorDocument& operator=(const EditorDocument&) = delete;

    TextModel& text() { return text_; }
    const TextModel& text() const { return text_; }
    void setObserver(EditorDocumentObserver* observer) { observer_ = observer; }
    void setWrites(EditorDocumentWrites* writes) { writes_ = writes; }
    // The clock of the change times (ms, monotonic); tests inject their own.
    void setClock(std::function<std::uint64_t()> clock) { clock_ = std::move(clock); }

    // Reads the file's bytes as they are. A missing file is Missing with no message; a file that
    // cannot be read is Failed with the reason in `error`; the text is then unchanged.
    OpenResult open(const std::string& path, std::string* error = nullptr);
    // A document of bytes that exist only in memory (an archive entry): it has a name but no path,
    // so Save asks for one, and no change check or backup applies to it.
    void openFromMemory(std::string_view bytes, const std::string& name);
    // Reads the file again (after an outside change); the text and state stay as they were when
    // that fails.
    bool reload(std::string* error = nullptr);

    // Full path; empty for a new or in-memory document.
    const std::string& path() const { return path_; }
    // The file name shown on the tab (the entry name for a memory document).
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    // The file took a new path (a folder renamed outside): later saves go there.
    void setPath(const std::string& path);
    bool isInMemory() const { return inMemory_; }
    // The text is being replaced whole (opened, reloaded): its changes are no one's edits.
    bool isLoading() const { return loading_; }
    // Where a memory document's text was read from ("ARCHIVE!/ENTRY"); empty for none. The tab's
    // tip shows it.
    const std::string& origin() const { return origin_; }
    void setOrigin(const std::string& origin);

    int modifiedState() const { return modified_; }
    bool isModified() const { return modified_ != kUnmodified; }
    void setModified(int state);
    // The view calls it for every insertion and deletion of the text.
    void textChanged();
    // When the text last changed (or was loaded), on the document's clock.
    std::uint64_t changedAtMs() const { return changedAtMs_; }
    bool changedSinceBackup() const { return changedSinceBackup_; }

    // Saves: without a path, or with askName, a save dialog chooses the path first. A failed write
    // says so with path and reason and leaves the buffer, its modified state and the old file as
    // they were; false then, and also when the user cancelled.
    bool save(bool askName);
    // Writes the text to the path without asking; on success the path and the recorded state follow.
    bool saveTo(const std::string& path, std::string* error = nullptr);
    // A backup copy of the text; the save point, path and modified state stay. Once per change. A
    // failure after a failed save of the same change leaves error empty: that save told the user.
    bool writeBackup(const std::string& path, std::string* error = nullptr);

    // The file on disk no longer matches what was read or written last: unmodified documents reload
    // silently when asked to; otherwise the user is asked once per outside change. A file gone from
    // disk marks the document modified and is told once. Nothing while a question of the document
    // is open. Whatever the answer, a later save compares the file with what was read or written
    // last, and asks before it writes over another program's change.
    OutsideChange checkFileChangedOutside(bool silentReload);
    std::optional<FileStamp> recordedStamp() const { return stamp_; }
    // The text holds edits of the file as it was when `stamp` was read (a copy an earlier run kept):
    // the outside-change checks compare the file with that, so a save asks before it writes over
    // what another program wrote since.
    void setRecordedStamp(const FileStamp& stamp);
    bool reloadDeclined() const { return reloadDeclined_; }
    // The file went from disk and that was told: only an explicit save writes it again.
    bool goneFromDisk() const { return missingTold_; }
    void setReloadDeclined(bool declined) { reloadDeclined_ = declined; }

    // Whether the document may close: a modified one asks to save it (Yes, No, Cancel). A save that
    // fails keeps it open.
    bool queryClose();

    // The file's encoding, as its byte order mark told it when it was read.
    TextEncoding::Kind encoding() const { return encoding_; }
    // Why the text must not be edited (a file whose mark promises an encoding its bytes do not
    // keep); empty when it may. The view makes itself read-only and says so.
    const std::string& readOnlyReason() const { return readOnlyReason_; }

    // Cleared by the view when the text holds characters a text file would not.
    bool isTextFile() const { return textFile_; }
    void setTextFile(bool textFile) { textFile_ = textFile; }

private:
    void replaceText(std::string_view bytes);
    // The text equals what was read: unmodified, the save point set, the title told.
    void markLoaded();
    // The document now stands for the file at `path`, as read or written just now.
    void bindToFile(const std::string& path);
    void recordStamp();
    void notifyTitle();
    bool write(const std::string& path, std::string* error);
    // The file on disk is not what was read or written last, and the user has not seen it yet.
    bool changedOutsideUnseen() const;
    // Before a save over the file in place: asks when it changed on disk; false stops the save
    // (`reloaded` tells whether the user took the disk's text instead).
    bool confirmOverwrite(bool& reloaded);

    TextModel& text_;
    UserPrompter& prompter_;
    EditorDocumentObserver* observer_ = nullptr;
    EditorDocumentWrites* writes_ = nullptr;
    std::function<std::uint64_t()> clock_;
    std::string path_;
    std::string title_;
    std::string origin_;
    bool inMemory_ = false;
    int modified_ = kUnmodified;
    bool changedSinceBackup_ = false;
    // A save of the text as it is now failed and said why.
    bool saveFailureTold_ = false;
    bool loading_ = false;
    std::uint64_t changedAtMs_ = 0;
    std::optional<FileStamp> stamp_;
    // The outside state the user declined to reload: asked again only when it changes once more.
    std::optional<FileStamp> declinedStamp_;
    bool reloadDeclined_ = false;
    // The file's disappearance was told; cleared when it is there again.
    bool missingTold_ = false;
    // A question about the file is open.
    bool asking_ = false;
    struct Asking {
        explicit Asking(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
        ~Asking() { flag_ = was_; }
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;
        bool& flag_;
        bool was_;
    };
    bool textFile_ = true;
    TextEncoding::Kind encoding_ = TextEncoding::Kind::Bytes;
    std::string readOnlyReason_;
};

} // namespace talvor
