#pragma once

#include "project/workspace/DocumentHost.h"

#include <functional>
#include <map>
#include <string>

class wxAuiMDIParentFrame;

// The open documents of the main frame, as the project model sees them: one editor tab per file,
// known by an id. Opening a path that is open brings its tab to the front. UI thread only.
namespace talvor {

class CGlobalSetting;
class SourceChildFrame;
class UserPrompter;

class FrameDocuments : public DocumentHost {
public:
    FrameDocuments(wxAuiMDIParentFrame& frame, const CGlobalSetting& settings, UserPrompter& prompter);

    // Called with the path of each file opened (the recent-files list takes it) and of each closed.
    std::function<void(const std::string&)> onOpened;
    std::function<void(const std::string&)> onClosed;

    // A tab closed by the user: forgets it (the child frame calls this as it closes).
    void forget(SourceChildFrame& child);
    SourceChildFrame* child(DocumentId document) const;
    std::size_t count() const { return children_.size(); }
    // Saves every modified document; false when one could not be saved.
    bool saveAll();

    // DocumentHost
    DocumentId findOpen(const std::string& path) override;
    DocumentId open(const std::string& path, const std::string& projectName, AdmFile* item) override;
    std::vector<DocumentId> documents() override;
    Kind kind(DocumentId document) override;
    std::string path(DocumentId document) override;
    std::string title(DocumentId document) override;
    AdmFile* item(DocumentId document) override;
    void setItem(DocumentId document, AdmFile* item) override;
    bool holdsText(DocumentId document) override;
    int caretLine(DocumentId document) override;
    void gotoLine(DocumentId document, int line) override;
    bool isActive(DocumentId document) override;
    bool isModified(DocumentId document) override;
    void setModified(DocumentId document, bool modified) override;
    bool save(DocumentId document, bool askName) override;
    void close(DocumentId document) override;
    void setPath(DocumentId document, const std::string& newPath) override;
    std::optional<FileStamp> recordedStamp(DocumentId document) override;
    std::optional<DocumentText> textSnapshot(DocumentId document) override;
    bool reparse(DocumentId document) override;
    bool reload(DocumentId document) override;
    bool reloadDeclined(DocumentId document) override;
    void setReloadDeclined(DocumentId document, bool declined) override;
    bool saveModifiedWithDialog(const std::vector<DocumentId>& modified) override;

private:
    struct Entry {
        SourceChildFrame* child = nullptr;
        AdmFile* item = nullptr;
        bool reloadDeclined = false;
    };

    wxAuiMDIParentFrame& frame_;
    const CGlobalSetting& settings_;
    UserPrompter& prompter_;
    std::map<DocumentId, Entry> children_;
    DocumentId nextId_ = 1;
};

} // namespace talvor
