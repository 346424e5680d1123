#pragma once

#include "editors/NavigationPort.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Back and Forward across editor locations: records oldest first and a current position, which is
// none while the user is at the newest place ("live"). Paths compare exactly. The frame supplies the
// active location, the file check, the opening and the report through hooks; tests fake them.
// UI thread only.
namespace talvor {

class NavigationHistory : public NavigationPort {
public:
    struct Location {
        std::string path;
        int line = 0; // from 0
        bool operator==(const Location&) const = default;
    };

    struct Hooks {
        // The active view's document and caret line; nothing without one, or for a file that may
        // not be recorded (a loose file outside every project).
        std::function<std::optional<Location>()> currentLocation;
        // Whether a path may be recorded (for entries given with their path).
        std::function<bool(const std::string&)> isRecordable;
        std::function<bool(const std::string&)> fileExists;
        // Brings the file's editor to the front (opening it) with the caret at the line's start;
        // false when it could not be opened.
        std::function<bool(const Location&)> openAt;
        // Tells the user the file is gone ("Error: %1 not found.").
        std::function<void(const std::string&)> reportMissing;
    };

    static constexpr std::size_t kCapacity = 100;
    static constexpr std::size_t kDropDownEntries = 10;

    explicit NavigationHistory(Hooks hooks);

    // Records the active location before a jump; line -1 takes the caret line.
    void addNavigationEntry(int line);
    // The same for a given document (the views' port); -1 takes the active view's caret line when
    // the path is the active document's.
    void addNavigationEntry(const std::string& path, int line) override;

    // Go `count` records older (newer). False only when the target's file was missing: with
    // `report` the user is told; the record is removed either way.
    bool navigateBack(int count, bool report);
    bool navigateForward(int count, bool report);

    bool canGoBack() const;
    bool canGoForward() const;
    // The drop-down captions ("Name.java:12", lines from 1), nearest first, at most ten: entry k
    // goes k + 1 steps.
    std::vector<std::string> backCaptions() const;
    std::vector<std::string> forwardCaptions() const;

    void clear();

    const std::vector<Location>& records() const { return records_; }
    std::optional<std::size_t> currentIndex() const { return current_; }

    static std::string caption(const Location& location);

private:
    void truncateAfterCurrent();
    // False when the location equals the newest record (nothing appended).
    bool append(const Location& location);
    enum class Added { Appended, SameAsNewest, NoLocation };
    Added addActiveLocation(int line);
    bool goTo(std::size_t target, bool report, bool backward);

    Hooks hooks_;
    std::vector<Location> records_;
    std::optional<std::size_t> current_;
};

} // namespace talvor
