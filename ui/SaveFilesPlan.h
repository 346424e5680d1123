#pragma once

#include "project/workspace/DocumentHost.h"

#include <string>
#include <vector>

// What the Save Files dialog does when the workspace closes: the modified editor documents, each
// checked to be saved or unchecked to be discarded. The checked ones are saved first; when one is
// not saved (it failed, or the user cancelled its file name) nothing is discarded and the dialog
// stays open, so no change is lost without the user choosing so.
namespace talvor {

struct SaveFilesEntry {
    DocumentHost::DocumentId document = 0;
    std::string title;
    std::string path; // empty for a new, unnamed document
    bool checked = true;
};

class SaveFilesPlan {
public:
    // The modified editor documents of the host, in its order, all checked.
    explicit SaveFilesPlan(DocumentHost& host);

    std::vector<SaveFilesEntry>& entries() { return entries_; }
    const std::vector<SaveFilesEntry>& entries() const { return entries_; }
    void checkAll(bool checked);

    struct Outcome {
        bool done = false;                   // every checked document saved, the rest discarded
        DocumentHost::DocumentId failed = 0; // the document that was not saved
        std::string failedTitle;
    };
    // Saves the checked documents (a document without a path asks for one), then discards the
    // unchecked ones. A document saved before a later one failed stays saved.
    Outcome apply();

private:
    DocumentHost& host_;
    std::vector<SaveFilesEntry> entries_;
};

} // namespace talvor
