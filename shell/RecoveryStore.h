#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The text of documents the program could not ask about: when the desktop session ends (SIGTERM,
// SIGHUP) the program ends without questions and keeps each modified document here, beside the
// settings; the next start offers them back. One text file per document and an index naming each
// document's file (empty for a new, unnamed one) and title. Files are written safely.
namespace talvor {

class RecoveryStore {
public:
    struct Document {
        std::string path; // the document's file; empty for an unnamed one
        std::string title;
        std::string text; // UTF-8
        bool operator==(const Document&) const = default;
    };

    explicit RecoveryStore(std::filesystem::path folder);
    // "recovery" in the user's config folder.
    static std::filesystem::path defaultFolder();

    // Replaces what was kept by these documents; false with the reason when one was not written.
    bool keep(const std::vector<Document>& documents, std::string* error = nullptr);
    // What was kept, in the order kept; documents whose text file is gone are left out.
    std::vector<Document> read() const;
    // Forgets everything kept.
    void clear();

private:
    std::filesystem::path folder_;
};

} // namespace talvor
