#pragma once

#include "project/settings/ProfileRegistry.h"

#include <filesystem>
#include <string>

// The GlassFish administrator passwords, by profile name, in a file only the user may read (mode
// 0600) beside the settings. Neither the settings file nor a project file holds them. Saving writes
// the passwords of the registry's current GlassFish profiles, so renamed and deleted profiles follow.
namespace talvor {

class ServerPasswordStore {
public:
    // The store beside a settings file (the user's configuration folder for the program's own).
    static std::filesystem::path besideSettings(const std::string& settingsPath);

    explicit ServerPasswordStore(std::filesystem::path path) : path_(std::move(path)) {}

    // Gives each GlassFish profile of the registry its stored password; a profile the store does not
    // know keeps the one it has.
    void loadInto(ProfileRegistry& registry) const;
    // Replaces the store with the registry's GlassFish passwords; false with the reason in error.
    bool save(const ProfileRegistry& registry, std::string* error = nullptr) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace talvor
