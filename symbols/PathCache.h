#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace talvor {

// What was read from files, kept by the file's path for a while: a record unused for a minute goes
// at the next sweep (the shell's timer sweeps), and a change of the file, or of an archive or
// folder holding it, drops it at once. Paths use '/'; an archive's entry is its archive path, "/",
// the entry name. Safe from any thread; records are immutable once in.
class PathCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kMaxIdle{60000};

    class Record {
    public:
        virtual ~Record() = default;
    };
    using RecordRef = std::shared_ptr<const Record>;

    // The record of the path, stamped as used at `now`; null when there is none.
    RecordRef find(const std::string& path, Clock::time_point now = Clock::now());
    // Keeps the record (replacing one of the same path), stamped as used at `now`.
    void put(const std::string& path, RecordRef record, Clock::time_point now = Clock::now());
    // Records `now` as the last sweep and drops every record last used kMaxIdle or more before it.
    // Answers how many went.
    std::size_t expire(Clock::time_point now = Clock::now());
    // Drops the record of the path and every one below it (whole path components: "lib/x.jar"
    // takes "lib/x.jar/META-INF/c.tld", not "lib/x2.jar"). Answers how many went.
    std::size_t forgetBelow(const std::string& path);

    std::size_t size() const;
    std::optional<Clock::time_point> lastSweep() const;

private:
    struct Entry {
        RecordRef record;
        Clock::time_point used;
    };

    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::optional<Clock::time_point> lastSweep_;
};

} // namespace talvor
