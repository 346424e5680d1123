#pragma once

#include "platform/IniFile.h"

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvor::platform {

// The user's small per-user settings (chosen language, recent lists): typed int and string values
// by section and key, kept in an INI-style file. The empty section holds the keys written before any
// "[section]" line. Every change is written at once, safely (temporary file, then rename).
// Safe to use from several threads.
class ProfileStore {
public:
    // Loads the file when it exists; a missing file is an empty profile.
    explicit ProfileStore(std::string path);

    // "profile.ini" in the program's configuration folder.
    static std::string defaultPath();

    const std::string& path() const { return path_; }

    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const;
    bool contains(std::string_view section, std::string_view key) const;

    // False when the name cannot be stored or the file could not be written (see lastError()); the
    // value is kept in memory only when it was written.
    bool setInt(std::string_view section, std::string_view key, int value);
    bool setString(std::string_view section, std::string_view key, std::string_view value);
    // Several values of one section in one write of the file; an empty value removes its key. All or
    // none are kept, as for setString.
    bool setStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values);

    std::string lastError() const;

private:
    // Sets (or, with emptyRemoves, removes) the values and writes the file when anything changed;
    // on a failure the contents stay as they were.
    bool storeLocked(std::string_view section, const std::vector<std::pair<std::string, std::string>>& values,
                     bool emptyRemoves);

    std::string path_;
    mutable std::mutex mutex_;
    IniFile contents_;
    std::string lastError_;
};

} // namespace talvor::platform
