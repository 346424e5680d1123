#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvor::platform {
class ProfileStore;
}

// One of the two recent lists (workspaces, files): at most 16 paths, the latest first, kept in the
// user's profile as "<prefix>1", "<prefix>2" ... of a section. Paths compare ignoring case only in
// their ";" tail-free form, as the File menu shows them.
namespace talvor {

class RecentList {
public:
    static constexpr std::size_t kCapacity = 16;

    RecentList(std::string section, std::string entryPrefix);

    // Reads the entries, stopping at the first empty or missing one.
    void read(const platform::ProfileStore& store);
    // Writes every entry, and empties the entries after the last.
    bool write(platform::ProfileStore& store) const;

    const std::vector<std::string>& entries() const { return entries_; }
    // Puts the path first, removing an equal entry (the list keeps kCapacity entries).
    void add(const std::string& path);
    // Removes the first entry whose file (the part before a ";") is that of the path; false when
    // there is none.
    bool remove(std::string_view path);
    // What the menu shows of an entry: its file name, and a ";" tail as " [tail]".
    static std::string menuText(std::string_view entry);

private:
    std::string section_;
    std::string prefix_;
    std::vector<std::string> entries_;
};

} // namespace talvor
