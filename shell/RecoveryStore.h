#pragma once

#include "project/workspace/FileStamp.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The text of documents the program could not ask about. While the program runs, each modified
// document's text is copied here when the typing pauses; when the desktop session ends it (SIGTERM,
// SIGHUP, SIGINT, the display gone) every modified document is copied before it goes. An orderly
// exit forgets them all, so whatever the next start finds was left by an end that asked nothing (a
// signal, a kill, a crash, power loss), and is offered back.
//
// One file per document, named by a key the caller chooses, holding the document's file (empty for
// a new, unnamed one), its title, its text and the state of the file its text was based on. Copies go to the
// first folder that takes them: the config folder's "recovery", else (a full or read-only disk) the runtime
// folder's, else the temporary folder's; reading looks in every one. Files are written safely.
namespace talvor {

class RecoveryStore {
public:
    struct Document {
        std::string path; // the document's file; empty for an unnamed one
        std::string title;
        std::string text; // UTF-8
        // The file as the document last read or wrote it: the text's edits are edits of that file.
        // A later start compares it with the file then, so that a save never silently overwrites
        // what another program wrote meanwhile. Nothing for an unnamed document or an older copy.
        std::optional<FileStamp> stamp = std::nullopt;
        bool operator==(const Document&) const = default;
    };

    // Copies go to the first folder that takes them; all are read.
    explicit RecoveryStore(std::vector<std::filesystem::path> folders);
    explicit RecoveryStore(std::filesystem::path folder);
    // "recovery" in the user's config folder, then in the runtime and the temporary folders.
    static std::vector<std::filesystem::path> defaultFolders();

    // Keeps one document's text under `key` (letters, digits, '-' and '_'), replacing what the key
    // kept before; false with the reason when no folder took it.
    bool put(const std::string& key, const Document& document, std::string* error = nullptr);
    // Forgets what the key kept, wherever it is.
    void remove(const std::string& key);
    // Replaces everything kept by these documents; false with the reason when one was not kept.
    bool keep(const std::vector<Document>& documents, std::string* error = nullptr);
    // What was kept, oldest copy first; for a file kept twice only its newest copy.
    std::vector<Document> read() const;
    // Forgets everything kept, in every folder.
    void clear();

    // The folder the last successful put wrote to; empty before one.
    const std::filesystem::path& lastFolder() const { return lastFolder_; }

    // A copy's bytes and back; a malformed copy reads as nothing. Exposed for tests.
    static std::string encode(const Document& document);
    static bool decode(const std::string& bytes, Document& out);

private:
    std::vector<std::filesystem::path> folders_;
    std::filesystem::path lastFolder_;
};

} // namespace talvor
