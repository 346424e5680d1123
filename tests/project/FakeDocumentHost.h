/*
 * Stands in for the editor behind DocumentHost, so project code can open, save, reload and close
 * documents without a user interface. Each document is a record in a map keyed by id, and a
 * separate list keeps the order in which ids were given out, which lookups and listings follow.
 * Tests seed records with add() or let open() make them, then set flags that decide how later
 * calls answer and read counters that show what was called. Ids must come from add() or open():
 * most overrides index the map directly, and an unknown id would silently create a default record
 * that no listing shows.
 */
#pragma once

#include "project/model/AdmFile.h"
#include "project/workspace/DocumentHost.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// Editor documents kept as records; tests read and set them directly.
class FakeDocumentHost : public talvor::DocumentHost {
public:
    struct Document {
        std::string path;
        std::string title;
        Kind kind = Kind::Editor;
        // Not owned: the item must outlive the record or be cleared through forgetItem().
        talvor::AdmFile* item = nullptr;
        bool text = true;
        int caretLine = 0;
        bool active = false;
        bool modified = false;
        bool saveSucceeds = true;
        bool reloadDeclined = false;
        // Taken from the item by open() and reload(); save() leaves it as it was.
        std::optional<talvor::FileStamp> stamp;
        // The editor's text; none: the snapshot is the file's bytes.
        std::optional<std::string> contents;
        std::uint64_t changedAtMs = 0;
        int reloads = 0;
        int saves = 0;
        bool open = true;
    };

    // A document as if opened earlier; its recorded stamp is the file's state now.
    DocumentId add(Document document) {
        // The counter is raised first, so ids start at 1 and 0 stays free to mean no document.
        docs_[++next_] = std::move(document);
        order_.push_back(next_);
        return next_;
    }
    // Throws std::out_of_range for an unknown id; the reference stays valid while further
    // documents are added.
    Document& doc(DocumentId id) { return docs_.at(id); }
    std::vector<std::string> closedPaths;
    bool dialogAnswer = true;
    std::vector<DocumentId> dialogShown;

    DocumentId findOpen(const std::string& path) override {
        // With two open records of one path, the one added first wins.
        for (DocumentId id : order_)
            if (docs_[id].open && docs_[id].path == path)
                return id;
        return 0;
    }
    DocumentId open(const std::string& path, const std::string&, talvor::AdmFile* item) override {
        if (DocumentId id = findOpen(path))
            return id;
        Document document;
        document.path = path;
        // For "src/p/A.java" this gives "A.java"; without a slash, rfind's npos plus 1 wraps to 0
        // and the whole path is the title.
        document.title = path.substr(path.rfind('/') + 1);
        document.item = item;
        document.stamp = item != nullptr ? item->getFileStamp() : std::nullopt;
        return add(document);
    }
    std::vector<DocumentId> documents() override {
        std::vector<DocumentId> open;
        for (DocumentId id : order_)
            if (docs_[id].open)
                open.push_back(id);
        return open;
    }
    Kind kind(DocumentId id) override { return docs_[id].kind; }
    std::string path(DocumentId id) override { return docs_[id].path; }
    std::string title(DocumentId id) override { return docs_[id].title; }
    talvor::AdmFile* item(DocumentId id) override { return docs_[id].item; }
    void setItem(DocumentId id, talvor::AdmFile* item) override { docs_[id].item = item; }
    void forgetItem(DocumentId id, talvor::AdmFile* item) override {
        // A document already given another item keeps it.
        if (docs_[id].item == item)
            docs_[id].item = nullptr;
    }
    bool holdsText(DocumentId id) override { return docs_[id].text; }
    int caretLine(DocumentId id) override { return docs_[id].caretLine; }
    void gotoLine(DocumentId id, int line) override { docs_[id].caretLine = line; }
    bool isActive(DocumentId id) override { return docs_[id].active; }
    bool isModified(DocumentId id) override { return docs_[id].modified; }
    void setModified(DocumentId id, bool modified) override { docs_[id].modified = modified; }
    bool save(DocumentId id, bool) override {
        // Failed saves count too, and they leave the document modified.
        ++docs_[id].saves;
        if (docs_[id].saveSucceeds)
            docs_[id].modified = false;
        return docs_[id].saveSucceeds;
    }
    void close(DocumentId id) override {
        // The record stays readable through doc(), but opening the path again makes a new id.
        docs_[id].open = false;
        closedPaths.push_back(docs_[id].path);
    }
    void setPath(DocumentId id, const std::string& newPath) override { docs_[id].path = newPath; }
    std::optional<talvor::FileStamp> recordedStamp(DocumentId id) override { return docs_[id].stamp; }
    std::optional<talvor::DocumentText> textSnapshot(DocumentId id) override {
        const Document& document = docs_[id];
        if (!document.text)
            return std::nullopt;
        std::string text = document.contents.value_or(std::string());
        // Contents set to an empty string still count as contents; a file that can't be read gives
        // empty text, not nullopt.
        if (!document.contents) {
            std::ifstream in(document.path, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return talvor::DocumentText{std::make_shared<const std::string>(std::move(text)),
                                    document.changedAtMs};
    }
    bool reparse(DocumentId) override { return true; }
    bool reload(DocumentId id) override {
        ++docs_[id].reloads;
        // Without an item the old stamp stays; the modified flag and contents are untouched either
        // way.
        if (docs_[id].item != nullptr)
            docs_[id].stamp = docs_[id].item->getFileStamp();
        return true;
    }
    bool reloadDeclined(DocumentId id) override { return docs_[id].reloadDeclined; }
    void setReloadDeclined(DocumentId id, bool declined) override { docs_[id].reloadDeclined = declined; }
    bool saveModifiedWithDialog(const std::vector<DocumentId>& modified) override {
        // Holds only the latest call's list, and no document is saved or has its modified flag
        // cleared here.
        dialogShown = modified;
        return dialogAnswer;
    }

private:
    std::map<DocumentId, Document> docs_;
    std::vector<DocumentId> order_;
    DocumentId next_ = 0;
};

} // namespace testsupport

} // namespace talvor
