#pragma once

#include "shell/RecoveryStore.h"

#include <string>
#include <vector>

// What the start after an end that asked nothing offers back: the kept copies still worth a
// question, each with what became of its file since the copy was made, and the question that
// lists them.
namespace talvor {

class RecoveryOffer {
public:
    enum class FileState {
        Unnamed,   // a new document that never had a file
        Unchanged, // the file is as the document's text last saw it (or an older copy cannot tell)
        Changed,   // another program wrote the file since: a save must ask before it overwrites
        Gone       // the file no longer exists: a save writes it there again
    };
    struct Entry {
        RecoveryStore::Document document;
        FileState state = FileState::Unnamed;
    };

    // The copies worth offering, in their order; a copy whose file holds its text now (saved after
    // all) is left out.
    static std::vector<Entry> of(std::vector<RecoveryStore::Document> documents);
    static FileState stateOf(const RecoveryStore::Document& document);
    // The question: the copies one a line, with what became of their files.
    static std::string question(const std::vector<Entry>& entries);
};

} // namespace talvor
