/*
 * Holds the parsed file in memory and answers reads from it under one mutex. The setters all end
 * in storeLocked, which checks the names, edits the contents and rewrites the whole file if a
 * value differs. The file is read once, in the constructor, so an edit made to it later from
 * outside is not seen and is overwritten by the next change.
 */
#include "platform/ProfileStore.h"

#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace talvor::platform {

ProfileStore::ProfileStore(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    contents_ = IniFile::parse(text.str());
}

std::string ProfileStore::defaultPath() {
    return (UserFolders::config() / "profile.ini").string();
}

int ProfileStore::getInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const std::string* text = contents_.find(section, key);
    if (text == nullptr)
        return defaultValue;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the base: "0x1F" reads as 31 and "010" as 8, not 10.
    const long value = std::strtol(text->c_str(), &end, 0);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
    // Trailing text such as "42x" gives the default, and so does a number that fits long but not
    // int, such as 3000000000 where long has 64 bits.
    if (end == text->c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return static_cast<int>(value);
}

std::string ProfileStore::getString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const std::string* text = contents_.find(section, key);
    return text != nullptr ? *text : std::string(defaultValue);
}

bool ProfileStore::contains(std::string_view section, std::string_view key) const {
    std::lock_guard lock(mutex_);
    return contents_.find(section, key) != nullptr;
}

bool ProfileStore::setInt(std::string_view section, std::string_view key, int value) {
    // Takes no lock here: setString locks the same non-recursive mutex.
    return setString(section, key, std::to_string(value));
}

bool ProfileStore::setString(std::string_view section, std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    // With false, an empty value is stored as an empty value; setStrings would remove the key.
    return storeLocked(section, {{std::string(key), std::string(value)}}, false);
}

bool ProfileStore::setStrings(std::string_view section,
                              const std::vector<std::pair<std::string, std::string>>& values) {
    std::lock_guard lock(mutex_);
    return storeLocked(section, values, true);
}

// The caller must hold mutex_.
bool ProfileStore::storeLocked(std::string_view section,
                               const std::vector<std::pair<std::string, std::string>>& values,
                               bool emptyRemoves) {
    if (!IniFile::isStorableSection(section)) {
        lastError_ = "cannot store the section \"" + std::string(section) + "\"";
        return false;
    }
    // Names are all checked before the first edit, so a bad one late in the list leaves nothing to
    // undo.
    for (const auto& [key, value] : values) {
        if (!IniFile::isStorableKey(key)) {
            lastError_ = "cannot store the name \"" + key + "\" in section \"" + std::string(section) + "\"";
            return false;
        }
    }
    const IniFile before = contents_;
    bool changed = false;
    for (const auto& [key, value] : values) {
        const std::string* old = contents_.find(section, key);
        if (emptyRemoves && value.empty()) {
            if (old != nullptr) {
                contents_.erase(section, key);
                changed = true;
            }
        } else if (old == nullptr || *old != value) {
            contents_.set(section, key, value);
            changed = true;
        }
    }
    // Storing what is already there succeeds without touching the disk.
    if (!changed)
        return true;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::string error;
    // A bare file name has an empty parent path, and then there is no folder to make.
    if (!folder.empty() && !UserFolders::create(folder))
        error = folder.string() + ": cannot create the folder";
    else
        writeFileSafely(path_, contents_.serialize(), &error);
    // Success is judged by the empty text, so a failing step must fill error.
    if (error.empty())
        return true;
    lastError_ = error;
    contents_ = before;
    return false;
}

std::string ProfileStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

} // namespace talvor::platform
