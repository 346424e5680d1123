/*
 * Asks before a project's command runs for the first time and remembers a Yes in the profile
 * store. The entry's key is a digest of project file and command, and its value is the command
 * text itself, which is compared again on each later run.
 */
#include "shell/CustomCommandConsent.h"

#include "core/ResourceStrings.h"
#include "platform/ProfileStore.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"

#include <cstdio>

namespace talvor {

namespace {

// Stored answers are found under this name; with another name every command would be asked about
// again.
constexpr const char* kSection = "Confirmed Run Commands";

// FNV-1a: the same digest in every run of every build, unlike std::hash.
std::uint64_t digest(const std::string& text, std::uint64_t hash = 0xcbf29ce484222325ull) {
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    return hash;
}

} // namespace

CustomCommandConsent::CustomCommandConsent(platform::ProfileStore& profile, UserPrompter& prompter)
    : profile_(profile), prompter_(prompter) {}

// The zero byte ends the project file's part, so that "ab" with "c" and "a" with "bc" do not hash
// the same text. The buffer holds 16 hex digits and the terminator.
std::string CustomCommandConsent::keyOf(const std::string& projectFile, const std::string& command) {
    char key[17];
    std::snprintf(key, sizeof key, "%016llx",
                  static_cast<unsigned long long>(digest(command, digest(projectFile + '\0'))));
    return key;
}

bool CustomCommandConsent::allow(const std::string& projectFile, const std::string& profileName,
                                 const std::string& command) {
    const std::string key = keyOf(projectFile, command);
    // The command is kept beside its digest, so that a collision cannot pass another command.
    if (profile_.getString(kSection, key, "") == command) {
        return true;
    }
    const std::string question =
        formatResourceString(resources::IDS_CONFIRM_CUSTOM_RUN_COMMAND, {profileName, projectFile, command});
    if (prompter_.ask(question, PromptButtons::YesNo, PromptIcon::Exclamation) != PromptAnswer::Yes) {
        return false;
    }
    // Reached only after a Yes. If two commands share a digest, the later one replaces the
    // earlier, which is then asked about again.
    profile_.setString(kSection, key, command);
    return true;
}

} // namespace talvor
