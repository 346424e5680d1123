/*
 * Sorts out which kept copies are worth asking about and words the question. of() has stateOf()
 * compare a copy's path and stamp with the disk, drops a copy whose file already holds the same
 * text, and returns the rest as entries for question(). Nothing is written to disk here.
 */
#include "shell/RecoveryOffer.h"

#include "core/FileUtils.h"
#include "core/ResourceStrings.h"
#include "core/TextEncoding.h"
#include "resources/StringTable.h"

#include <filesystem>

namespace talvor {

RecoveryOffer::FileState RecoveryOffer::stateOf(const RecoveryStore::Document& document) {
    if (document.path.empty())
        return FileState::Unnamed;
    std::error_code error;
    // A folder, or a path that cannot be examined, counts as gone too: an error is taken as a
    // plain no.
    if (!std::filesystem::is_regular_file(document.path, error))
        return FileState::Gone;
    if (!document.stamp)
        return FileState::Unchanged;
    const std::optional<FileStamp> now = readFileStamp(document.path);
    // A file whose stamp cannot be read counts as changed.
    return now && *now == *document.stamp ? FileState::Unchanged : FileState::Changed;
}

std::vector<RecoveryOffer::Entry> RecoveryOffer::of(std::vector<RecoveryStore::Document> documents) {
    std::vector<Entry> entries;
    for (RecoveryStore::Document& document : documents) {
        const FileState state = stateOf(document);
        std::string onDisk;
        // Compared as decoded text, not as bytes; a file that cannot be read leaves its copy in
        // the offer.
        if (state != FileState::Unnamed && state != FileState::Gone &&
            readRegularFile(document.path, onDisk, nullptr) &&
            TextEncoding::decode(onDisk).text == document.text)
            continue;
        entries.push_back({std::move(document), state});
    }
    return entries;
}

std::string RecoveryOffer::question(const std::vector<Entry>& entries) {
    std::string names;
    for (const Entry& entry : entries) {
        const RecoveryStore::Document& document = entry.document;
        const std::string name = document.path.empty() ? document.title : document.path;
        switch (entry.state) {
        case FileState::Gone:
            names += "\n    " + formatResourceString(resources::IDS_RECOVERED_FILE_GONE, {name});
            break;
        case FileState::Changed:
            names += "\n    " + formatResourceString(resources::IDS_RECOVERED_FILE_CHANGED, {name});
            break;
        case FileState::Unnamed:
        case FileState::Unchanged:
            names += "\n    " + name;
            break;
        }
    }
    return formatResourceString(resources::IDS_RECOVERED_DOCUMENTS, {std::to_string(entries.size()), names});
}

} // namespace talvor
