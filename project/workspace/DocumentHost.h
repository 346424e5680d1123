#pragma once

#include "project/workspace/FileStamp.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The editor documents the model works with. The shell implements it over its document manager;
// tests fake it. Documents are known by ids the host hands out (0 is none). All calls come on the UI
// thread.
namespace talvor {

class AdmFile;

// An open document's text as the background parse takes it: immutable, so a worker reads it while
// the user goes on typing.
struct DocumentText {
    std::shared_ptr<const std::string> text; // UTF-8
    // Process uptime in ms (the clock of the models' parse starts) of the document's last change, or
    // of its load; 0 when unknown, and the text is then always parsed.
    std::uint64_t changedAtMs = 0;
};

class DocumentHost {
public:
    using DocumentId = std::uint64_t;
    enum class Kind { Editor, Browser, Other };

    virtual ~DocumentHost() = default;

    // The open document of the path, or 0.
    virtual DocumentId findOpen(const std::string& path) = 0;
    // Opens the path in an editor for the item (of the project named, empty for none); 0 when it
    // could not be opened. An open document is brought to the front.
    virtual DocumentId open(const std::string& path, const std::string& projectName, AdmFile* item) = 0;
    // Every open document, the first registered first.
    virtual std::vector<DocumentId> documents() = 0;
    virtual Kind kind(DocumentId document) = 0;
    // The full path; empty for a new, unnamed document.
    virtual std::string path(DocumentId document) = 0;
    virtual std::string title(DocumentId document) = 0;
    // The file item that the document shows, or nullptr.
    virtual AdmFile* item(DocumentId document) = 0;
    virtual void setItem(DocumentId document, AdmFile* item) = 0;
    // The item is being destroyed (its file left the model): the document stops linking it.
    virtual void forgetItem(DocumentId /*document*/, AdmFile* /*item*/) {}
    virtual bool holdsText(DocumentId document) = 0;
    virtual int caretLine(DocumentId document) = 0; // from 0
    virtual void gotoLine(DocumentId document, int line) = 0;
    // The caret to a column of a line (both from 0; tabs expanded); a document that cannot goes to
    // the line.
    virtual void gotoLineColumn(DocumentId document, int line, int /*column*/) { gotoLine(document, line); }
    // Puts the caret on a position (a byte offset) reported at `timeMs` (platform::monotonicMilliseconds,
    // the time the searched text was taken), moved by the edits made since; false when the document
    // cannot (then gotoLine is the fallback).
    virtual bool gotoReportedPosition(DocumentId /*document*/, std::int64_t /*position*/,
                                      std::uint64_t /*timeMs*/) {
        return false;
    }
    virtual bool isActive(DocumentId document) = 0;
    virtual bool isModified(DocumentId document) = 0;
    virtual void setModified(DocumentId document, bool modified) = 0;
    // The user chose to drop the document's changes: closing it later neither asks nor saves. The
    // host that closes documents itself overrides it; by default the document stops counting as
    // modified.
    virtual void discardChanges(DocumentId document) { setModified(document, false); }
    // The user already chose to drop the document's changes: it counts as modified but is not asked
    // about again.
    virtual bool isDiscarded(DocumentId /*document*/) { return false; }
    // Saves the document (with askName a dialog chooses the file first); false when it was not saved.
    virtual bool save(DocumentId document, bool askName) = 0;
    virtual void close(DocumentId document) = 0;
    // The file took a new path on disk: the document follows (title, tab, recent files).
    virtual void setPath(DocumentId document, const std::string& newPath) = 0;
    // The state of the file the document read last; nothing when it recorded none.
    virtual std::optional<FileStamp> recordedStamp(DocumentId document) = 0;
    // The document's text as it is now; nothing when the document holds no text.
    virtual std::optional<DocumentText> textSnapshot(DocumentId document) = 0;
    // When the text last changed, as textSnapshot tells it, without copying the text.
    virtual std::uint64_t changedAtMs(DocumentId document) {
        const std::optional<DocumentText> text = textSnapshot(document);
        return text ? text->changedAtMs : 0;
    }
    // An editor's re-parse of its text into the item's model; false when it failed.
    virtual bool reparse(DocumentId document) = 0;
    // Reads the file again and records its new state.
    virtual bool reload(DocumentId document) = 0;
    // The user declined to reload the changed file.
    virtual bool reloadDeclined(DocumentId document) = 0;
    virtual void setReloadDeclined(DocumentId document, bool declined) = 0;
    // A modified document asks "save?" in the save-files dialog; false when the user cancelled.
    virtual bool saveModifiedWithDialog(const std::vector<DocumentId>& modified) = 0;
};

} // namespace talvor
