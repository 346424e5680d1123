#pragma once

#include <cstdint>
#include <string>

namespace talvor::platform {
class ProfileStore;
}

// A run profile's own command comes from the project file, which may come from anyone: it is shown
// and confirmed before its first run. The answer Yes is kept per project file and command text, so a
// changed command or another project file asks again; No runs nothing and asks the next time.
namespace talvor {

class UserPrompter;

class CustomCommandConsent {
public:
    CustomCommandConsent(platform::ProfileStore& profile, UserPrompter& prompter);

    // True when the command may run: confirmed now or before.
    bool allow(const std::string& projectFile, const std::string& profileName, const std::string& command);

    // The profile key of a project file and command (a stable 64-bit digest of both).
    static std::string keyOf(const std::string& projectFile, const std::string& command);

private:
    platform::ProfileStore& profile_;
    UserPrompter& prompter_;
};

} // namespace talvor
