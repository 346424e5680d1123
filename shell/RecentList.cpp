/*
 * Holds the recent entries in memory, latest first, between a read() from the profile and a
 * write() back to it. add() and remove() change only the memory, so a change outlasts the program
 * only once write() has run.
 */
#include "shell/RecentList.h"

#include "platform/ProfileStore.h"

#include <algorithm>

namespace talvor {

RecentList::RecentList(std::string section, std::string entryPrefix)
    : section_(std::move(section)), prefix_(std::move(entryPrefix)) {}

void RecentList::read(const platform::ProfileStore& store) {
    entries_.clear();
    for (std::size_t i = 1; i <= kCapacity; ++i) {
        std::string entry = store.getString(section_, prefix_ + std::to_string(i), "");
        if (entry.empty()) {
            break;
        }
        entries_.push_back(std::move(entry));
    }
}

bool RecentList::write(platform::ProfileStore& store) const {
    std::vector<std::pair<std::string, std::string>> values;
    // All 16 slots are written, the spare ones empty, because read() stops at the first empty
    // slot: a shortened list would otherwise bring old entries back.
    for (std::size_t i = 1; i <= kCapacity; ++i)
        values.emplace_back(prefix_ + std::to_string(i),
                            i <= entries_.size() ? entries_[i - 1] : std::string());
    return store.setStrings(section_, values);
}

void RecentList::add(const std::string& path) {
    if (path.empty()) {
        return;
    }
    // The whole text is compared, its ";" tail included, so one file under two projects keeps two
    // entries.
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kCapacity) {
        entries_.resize(kCapacity);
    }
}

bool RecentList::remove(std::string_view path) {
    const std::string_view file = path.substr(0, path.find(';'));
    // An entry of a project's file keeps the project after its ";".
    auto it = std::find_if(entries_.begin(), entries_.end(), [file](std::string_view entry) {
        return entry.substr(0, entry.find(';')) == file;
    });
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    return true;
}

// "/w/src/A.java;Shop" shows as "A.java [Shop]"; the slash is sought only before the ";", so the
// tail may hold one.
std::string RecentList::menuText(std::string_view entry) {
    const std::size_t semicolon = entry.find(';');
    const std::string_view file = entry.substr(0, semicolon);
    const std::size_t slash = file.rfind('/');
    std::string text(slash == std::string_view::npos ? file : file.substr(slash + 1));
    if (semicolon != std::string_view::npos) {
        text += " [" + std::string(entry.substr(semicolon + 1)) + "]";
    }
    return text;
}

} // namespace talvor
