/*
 * Maps paths to shared records under one mutex, which every method holds while it touches the map.
 * Lookups and puts stamp an entry with the time, and the sweep judges entries by that stamp. A
 * dropped record lives on for callers that still hold a reference.
 */
#include "symbols/PathCache.h"

#include <utility>

namespace talvor {

PathCache::RecordRef PathCache::find(const std::string& path, Clock::time_point now) {
    const std::lock_guard<std::mutex> guard(mutex_);
    const auto it = entries_.find(path);
    if (it == entries_.end())
        return nullptr;
    it->second.used = now;
    return it->second.record;
}

void PathCache::put(const std::string& path, RecordRef record, Clock::time_point now) {
    // A null record is not stored, so null from find means there is no entry.
    if (!record)
        return;
    const std::lock_guard<std::mutex> guard(mutex_);
    entries_[path] = Entry{std::move(record), now};
}

std::size_t PathCache::expire(Clock::time_point now) {
    std::size_t dropped = 0;
    const std::lock_guard<std::mutex> guard(mutex_);
    lastSweep_ = now;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The limit is inclusive: a record last used 60000 ms ago goes, one used 59999 ms ago
        // stays.
        if (now - it->second.used >= kMaxIdle) {
            it = entries_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

std::size_t PathCache::forgetBelow(const std::string& path) {
    std::size_t dropped = 0;
    // An empty path would be a prefix of every key, and back() below needs a character.
    if (path.empty())
        return dropped;
    const std::lock_guard<std::mutex> guard(mutex_);
    // Every key with the path as prefix sits in one run from the path on; in it, "x.jar-old" and
    // "x.jar2" sort among "x.jar/..." and stay.
    for (auto it = entries_.lower_bound(path);
         it != entries_.end() && it->first.compare(0, path.size(), path) == 0;) {
        const std::string& key = it->first;
        // For "lib/x.jar" the key "lib/x.jar/a" has its '/' at index 9, the path's length. A path
        // that itself ends in '/' takes the whole run.
        if (key.size() == path.size() || key[path.size()] == '/' || path.back() == '/') {
            it = entries_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

std::size_t PathCache::size() const {
    const std::lock_guard<std::mutex> guard(mutex_);
    return entries_.size();
}

std::optional<PathCache::Clock::time_point> PathCache::lastSweep() const {
    const std::lock_guard<std::mutex> guard(mutex_);
    return lastSweep_;
}

} // namespace talvor
