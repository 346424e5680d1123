/*
 * Keeps the passwords of GlassFish profiles in a text file with one line per profile, name and
 * password parted by a tab. Saving builds the whole text from the registry, narrows the file's
 * permissions and only then writes. Loading parses the file into a map and matches it to profiles
 * by name, so the registry's servers must be read first.
 */
#include "project/settings/ServerPasswordStore.h"

#include "platform/SafeFileWrite.h"
#include "project/servers/AdmServerGF.h"

#include <fstream>
#include <map>
#include <sstream>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// One line per profile: the name and the password, each with '\\', tab and line breaks escaped.
std::string escaped(const std::string& text) {
    // The backslash is escaped as well, or a name holding a real backslash followed by "t" would
    // read back as a tab.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        // The increment consumes both characters of the pair, so two backslashes and a "t" give
        // one backslash and a "t", not a tab. A lone backslash at the end was kept above.
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// A file that is missing or cannot be opened gives an empty map. When a name occurs twice, the
// later line wins.
std::map<std::string, std::string> readStore(const fs::path& path) {
    std::map<std::string, std::string> passwords;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The first tab is the separator, since tabs inside a name are escaped. Lines without one
        // are skipped.
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos)
            passwords[unescaped(line.substr(0, tab))] = unescaped(line.substr(tab + 1));
    }
    return passwords;
}

} // namespace

fs::path ServerPasswordStore::besideSettings(const std::string& settingsPath) {
    return fs::path(settingsPath).parent_path() / "server-passwords";
}

void ServerPasswordStore::loadInto(ProfileRegistry& registry) const {
    const std::map<std::string, std::string> passwords = readStore(path_);
    for (const auto& server : registry.servers()) {
        auto* glassFish = dynamic_cast<AdmServerGF*>(server.get());
        if (glassFish == nullptr)
            continue;
        if (const auto found = passwords.find(glassFish->getName()); found != passwords.end())
            glassFish->setAdminPassword(found->second);
    }
}

bool ServerPasswordStore::save(const ProfileRegistry& registry, std::string* error) const {
    std::string text;
    for (const auto& server : registry.servers()) {
        if (const auto* glassFish = dynamic_cast<const AdmServerGF*>(server.get()))
            text += escaped(glassFish->getName()) + '\t' + escaped(glassFish->getAdminPassword()) + '\n';
    }
    std::error_code failure;
    fs::create_directories(path_.parent_path(), failure);
    // The file is made (or left) readable by the user alone before the text reaches it; the safe
    // write keeps an existing file's mode for the file that replaces it.
    if (!fs::exists(path_, failure)) {
        // Append mode creates the file without emptying one that appeared since the check.
        std::ofstream create(path_, std::ios::binary | std::ios::app);
        if (!create) {
            if (error != nullptr)
                *error = path_.string() + ": cannot be created";
            return false;
        }
    }
    // Replacing the mode also drops rights of group and others on an older file. If that fails, no
    // password is written.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, failure);
    if (failure) {
        if (error != nullptr)
            *error = path_.string() + ": " + failure.message();
        return false;
    }
    return platform::writeFileSafely(path_.string(), text, error);
}

} // namespace talvor
