/*
 * Keeps copies of documents as files in a row of folders, listed in order of preference, so that a
 * later start can offer them. put() writes a copy under its key into the first folder that takes
 * it and removes that name from the others; read() gathers the copies from all folders, oldest
 * first and one per path. encode() and decode() hold the file format, and decode() also accepts
 * the older form without a stamp. An earlier version's index is read and cleared, but not written.
 */
#include "shell/RecoveryStore.h"

#include "core/BoundedXml.h"
#include "core/FileUtils.h"
#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// Version 1 copies hold no stamp; they are still read.
constexpr std::string_view kMagic = "talvor-recovery 2 ";
constexpr std::string_view kMagicWithoutStamp = "talvor-recovery 1 ";
// decode() strips the same length for either version, so the two prefixes must stay equally long.
static_assert(kMagic.size() == kMagicWithoutStamp.size());
constexpr std::string_view kExtension = ".recovery";
// What an earlier version wrote at a session's end: an index naming one text file per document.
constexpr const char* kLegacyIndex = "index.xml";

// A key becomes a file name, so only ASCII letters, digits, "-" and "_" pass: no slash or dot can
// lead out of the folder or alter the extension.
bool isKey(const std::string& key) {
    return !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_';
    });
}

// Reads one number up to its end mark and steps past the mark: "12 5 -" read with a space gives 12
// and leaves "5 -". An empty field, a stray character or a value too large for the type fails,
// with the text left where it was.
template <typename Number>
bool readNumber(std::string_view& text, Number& value, char end) {
    const std::size_t stop = text.find(end);
    if (stop == std::string_view::npos || stop == 0)
        return false;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + stop, value);
    if (error != std::errc() || rest != text.data() + stop)
        return false;
    text.remove_prefix(stop + 1);
    return true;
}

// "-" for none, else "MODIFIEDNS,SIZE,DEVICE,INODE".
std::string stampText(const std::optional<FileStamp>& stamp) {
    if (!stamp)
        return "-";
    return std::to_string(stamp->modifiedNs) + ',' + std::to_string(stamp->size) + ',' +
           std::to_string(stamp->device) + ',' + std::to_string(stamp->inode);
}

// Comparing both characters keeps a number with a minus sign from passing for the missing stamp.
// The stamp is set only once all four numbers have been read.
bool readStamp(std::string_view& text, std::optional<FileStamp>& stamp) {
    if (text.substr(0, 2) == "-\n") {
        text.remove_prefix(2);
        stamp.reset();
        return true;
    }
    FileStamp read;
    if (!readNumber(text, read.modifiedNs, ',') || !readNumber(text, read.size, ',') ||
        !readNumber(text, read.device, ',') || !readNumber(text, read.inode, '\n'))
        return false;
    stamp = read;
    return true;
}

// The time of the entry itself, a link not followed, in nanoseconds: 5 s and 20 ns give
// 5000000020. A file that cannot be examined gives 0 and so sorts among the oldest.
std::int64_t modifiedNs(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0)
        return 0;
    return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

struct Found {
    RecoveryStore::Document document;
    std::int64_t writtenNs = 0;
    std::string name;
};

// Calls back with each entry of an earlier version's index: a plain name of a file in this folder
// (the index is read back from disk), and the entry for its path and title.
template <typename Callback>
void forEachLegacyEntry(const fs::path& folder, Callback&& callback) {
    TiXmlDocument index;
    if (!loadXmlFile((folder / kLegacyIndex).string(), index).loaded() || index.RootElement() == nullptr)
        return;
    for (const TiXmlElement* entry = index.RootElement()->FirstChildElement("document"); entry != nullptr;
         entry = entry->NextSiblingElement("document")) {
        const std::string file = entry->Attribute("file") != nullptr ? entry->Attribute("file") : "";
        // clear() deletes by these names as well, so a name that could point outside the folder is
        // passed over.
        if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos)
            continue;
        callback(file, *entry);
    }
}

void readLegacyIndex(const fs::path& folder, std::vector<Found>& found) {
    forEachLegacyEntry(folder, [&](const std::string& file, const TiXmlElement& entry) {
        Found one;
        if (!readRegularFile((folder / file).string(), one.document.text, nullptr))
            return;
        if (const char* path = entry.Attribute("path"))
            one.document.path = path;
        if (const char* title = entry.Attribute("title"))
            one.document.title = title;
        one.writtenNs = modifiedNs(folder / file);
        one.name = file;
        found.push_back(std::move(one));
    });
}

bool isOwnFolder(const fs::path& folder) {
    std::error_code error;
    // Not through a link: the folder is ours and private.
    return fs::is_directory(fs::symlink_status(folder, error));
}

} // namespace

RecoveryStore::RecoveryStore(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

RecoveryStore::RecoveryStore(fs::path folder) : folders_{std::move(folder)} {}

std::vector<fs::path> RecoveryStore::defaultFolders() {
    std::vector<fs::path> folders{platform::UserFolders::config() / "recovery",
                                  platform::UserFolders::runtime() / "recovery"};
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    const fs::path last =
        (error ? fs::path("/tmp") : temporary) / ("talvor-" + std::to_string(::getuid())) / "recovery";
    // A folder listed twice would have read() return its unnamed copies twice, as only those with
    // a path are merged.
    if (std::find(folders.begin(), folders.end(), last) == folders.end())
        folders.push_back(last);
    return folders;
}

// The header gives the byte lengths of path and title, so either may hold spaces or line breaks;
// the text is whatever follows. Path "/a/b", title "b", text "hi" and no stamp give
// "talvor-recovery 2 4 1 -", a line break, then "/a/bbhi".
std::string RecoveryStore::encode(const Document& document) {
    std::string bytes(kMagic);
    bytes += std::to_string(document.path.size()) + ' ' + std::to_string(document.title.size()) + ' ' +
             stampText(document.stamp) + '\n';
    bytes += document.path;
    bytes += document.title;
    bytes += document.text;
    return bytes;
}

// Version 1 ends its header after the title's length, version 2 after the stamp. An unknown
// prefix, a malformed number or lengths beyond the data give false and leave the output untouched.
bool RecoveryStore::decode(const std::string& bytes, Document& out) {
    std::string_view text(bytes);
    const bool stamped = text.substr(0, kMagic.size()) == kMagic;
    if (!stamped && text.substr(0, kMagicWithoutStamp.size()) != kMagicWithoutStamp)
        return false;
    text.remove_prefix(kMagic.size());
    std::size_t pathSize = 0;
    std::size_t titleSize = 0;
    std::optional<FileStamp> stamp;
    if (!readNumber(text, pathSize, ' ') || !readNumber(text, titleSize, stamped ? ' ' : '\n') ||
        (stamped && !readStamp(text, stamp)))
        return false;
    // The sizes come from disk: they must fit in what is there.
    if (pathSize > text.size() || titleSize > text.size() - pathSize)
        return false;
    out.path.assign(text.substr(0, pathSize));
    out.title.assign(text.substr(pathSize, titleSize));
    out.text.assign(text.substr(pathSize + titleSize));
    out.stamp = stamp;
    return true;
}

// Stops at the first folder that takes the copy. When none does, the error lists one reason per
// folder, joined by "; ".
bool RecoveryStore::put(const std::string& key, const Document& document, std::string* error) {
    if (!isKey(key)) {
        if (error != nullptr)
            *error = "not a name for a copy: " + key;
        return false;
    }
    const std::string name = key + std::string(kExtension);
    const std::string bytes = encode(document);
    std::string reasons;
    for (const fs::path& folder : folders_) {
        std::string why;
        if (!platform::UserFolders::createPrivate(folder)) {
            why = folder.string() + ": the folder cannot be made";
        } else if (platform::writeFileSafely((folder / name).string(), bytes, &why)) {
            lastFolder_ = folder;
            // One copy per key: an older one in another folder would come back at the next start.
            for (const fs::path& other : folders_) {
                std::error_code ignored;
                if (other != folder)
                    fs::remove(other / name, ignored);
            }
            return true;
        }
        reasons += reasons.empty() ? why : "; " + why;
    }
    if (error != nullptr)
        *error = reasons;
    return false;
}

// Looks in every folder, since put() may have fallen back to a later one; a copy that is not there
// is no error.
void RecoveryStore::remove(const std::string& key) {
    if (!isKey(key))
        return;
    for (const fs::path& folder : folders_) {
        std::error_code ignored;
        fs::remove(folder / (key + std::string(kExtension)), ignored);
    }
}

// Replaces whatever was kept before, under the keys document-1, document-2 and so on. A failure
// does not stop the rest, and the error keeps the first reason.
bool RecoveryStore::keep(const std::vector<Document>& documents, std::string* error) {
    clear();
    bool kept = true;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        std::string why;
        if (!put("document-" + std::to_string(i + 1), documents[i], &why)) {
            if (error != nullptr && kept)
                *error = why;
            kept = false;
        }
    }
    return kept;
}

std::vector<RecoveryStore::Document> RecoveryStore::read() const {
    std::vector<Found> found;
    for (const fs::path& folder : folders_) {
        if (!isOwnFolder(folder))
            continue;
        std::error_code error;
        readLegacyIndex(folder, found);
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const fs::path& file = it->path();
            if (file.extension() != kExtension || !it->is_regular_file(error))
                continue;
            Found one;
            std::string bytes;
            // A file that cannot be read or decoded is skipped, so one damaged copy does not hide
            // the others.
            if (!readRegularFile(file.string(), bytes, nullptr) || !decode(bytes, one.document))
                continue;
            one.writtenNs = modifiedNs(file);
            one.name = file.filename().string();
            found.push_back(std::move(one));
        }
    }
    // Oldest first, and by name at equal times, so that the result does not hang on the order in
    // which a folder lists its files.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.writtenNs != b.writtenNs ? a.writtenNs < b.writtenNs : a.name < b.name;
    });
    // A file kept twice (two sessions that each ended without asking) comes back once, newest.
    std::map<std::string, std::size_t> newest;
    // A later index overwrites an earlier one: with the same path at 0 and 2 the map ends at 2,
    // and only that copy is returned. Documents without a path cannot be matched, so all of them
    // come back.
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!found[i].document.path.empty())
            newest[found[i].document.path] = i;
    std::vector<Document> documents;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i].document.path.empty() || newest[found[i].document.path] == i)
            documents.push_back(std::move(found[i].document));
    return documents;
}

void RecoveryStore::clear() {
    // Only the copies this store writes: whatever else stands there (a file where the folder would be,
    // a user's own file) is not ours to delete.
    for (const fs::path& folder : folders_) {
        if (!isOwnFolder(folder))
            continue;
        std::error_code error;
        // The index is what names these files, so they go before it does.
        forEachLegacyEntry(folder, [&](const std::string& file, const TiXmlElement&) {
            std::error_code ignored;
            fs::remove(folder / file, ignored);
        });
        fs::remove(folder / kLegacyIndex, error);
        // Collected first and deleted afterwards, because whether a running directory iteration
        // notices removals is unspecified.
        std::vector<fs::path> copies;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == kExtension)
                copies.push_back(it->path());
        for (const fs::path& copy : copies)
            fs::remove(copy, error);
        // Gone when empty; kept when it holds anything else.
        fs::remove(folder, error);
    }
}

} // namespace talvor
