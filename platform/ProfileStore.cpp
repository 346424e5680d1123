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
    const long value = std::strtol(text->c_str(), &end, 0);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
        ++end;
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
    return setString(section, key, std::to_string(value));
}

bool ProfileStore::setString(std::string_view section, std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (!IniFile::isStorableSection(section) || !IniFile::isStorableKey(key)) {
        lastError_ =
            "cannot store the name \"" + std::string(key) + "\" in section \"" + std::string(section) + "\"";
        return false;
    }
    std::optional<std::string> old;
    if (const std::string* previous = contents_.find(section, key))
        old = *previous;
    contents_.set(section, key, value);

    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::string error;
    if (!folder.empty() && !UserFolders::create(folder))
        error = folder.string() + ": cannot create the folder";
    else
        writeFileSafely(path_, contents_.serialize(), &error);
    if (error.empty())
        return true;
    lastError_ = error;
    if (old)
        contents_.set(section, key, *old);
    else
        contents_.erase(section, key);
    return false;
}

std::string ProfileStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

} // namespace talvor::platform
