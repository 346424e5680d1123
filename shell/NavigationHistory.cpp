/*
 * Keeps a list of visited places with an optional index into it, set once Back or Forward has
 * opened a record. Adding an entry first cuts the list at that index and makes the position live
 * again. Moving works out a target index and hands it to goTo(), the one place that checks the
 * file, opens it and sets the index.
 */
#include "shell/NavigationHistory.h"

#include "core/PathUtils.h"

#include <utility>

namespace talvor {

NavigationHistory::NavigationHistory(Hooks hooks) : hooks_(std::move(hooks)) {}

// The current record goes too: with four records and current_ at 1, only record 0 stays. The
// callers then append the new place, if there is one to record.
void NavigationHistory::truncateAfterCurrent() {
    if (!current_)
        return;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(*current_), records_.end());
    current_.reset();
}

// Only the newest record is compared, so the same place may occur again further back. Dropping the
// oldest record shifts every index by one, which is harmless here because both callers have reset
// current_ before.
bool NavigationHistory::append(const Location& location) {
    if (!records_.empty() && records_.back() == location)
        return false;
    records_.push_back(location);
    if (records_.size() > kCapacity)
        records_.erase(records_.begin());
    return true;
}

void NavigationHistory::addNavigationEntry(int line) {
    addActiveLocation(line);
}

NavigationHistory::Added NavigationHistory::addActiveLocation(int line) {
    truncateAfterCurrent();
    std::optional<Location> location = hooks_.currentLocation ? hooks_.currentLocation() : std::nullopt;
    if (!location)
        return Added::NoLocation;
    if (line >= 0)
        location->line = line;
    return append(*location) ? Added::Appended : Added::SameAsNewest;
}

// The cut happens before the path is judged, so a refused path still ends the forward part.
void NavigationHistory::addNavigationEntry(const std::string& path, int line) {
    truncateAfterCurrent();
    if (path.empty() || (hooks_.isRecordable && !hooks_.isRecordable(path)))
        return;
    if (line < 0) {
        const std::optional<Location> active =
            hooks_.currentLocation ? hooks_.currentLocation() : std::nullopt;
        line = active && active->path == path ? active->line : 0;
    }
    append({path, line});
}

bool NavigationHistory::navigateBack(int count, bool report) {
    std::size_t position = 0;
    int steps = 0;
    if (current_) {
        position = *current_;
    } else {
        if (records_.empty())
            return true;
        // The place the user leaves becomes the newest record, so Forward can return to it.
        switch (addActiveLocation(-1)) {
        case Added::Appended:
            // The list was not empty before the append, so it now holds at least two records. With
            // A and B stored and the user at C, C becomes index 2 and the first step lands on B,
            // index 1.
            position = records_.size() - 2;
            steps = 1;
            break;
        case Added::SameAsNewest:
            // The user stands on the newest record: the first step leads off it.
            position = records_.size() - 1;
            break;
        case Added::NoLocation:
            position = records_.size() - 1;
            steps = 1;
            break;
        }
    }
    // All or nothing: asking for more steps than there are records opens nothing and returns true.
    while (steps < count) {
        if (position == 0)
            return true;
        --position;
        ++steps;
    }
    return goTo(position, report, true);
}

// In the live position there is nothing newer, so this does nothing and returns true.
bool NavigationHistory::navigateForward(int count, bool report) {
    if (!current_)
        return true;
    std::size_t position = *current_;
    for (int steps = 0; steps < count; ++steps) {
        if (position + 1 >= records_.size())
            return true;
        ++position;
    }
    return goTo(position, report, false);
}

bool NavigationHistory::goTo(std::size_t target, bool report, bool backward) {
    // A copy, so the location stays valid whatever happens to records_ while the hooks run.
    const Location location = records_[target];
    if (hooks_.fileExists && !hooks_.fileExists(location.path)) {
        if (report && hooks_.reportMissing)
            hooks_.reportMissing(location.path);
        records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(target));
        // Later records have moved down by one: with target 2 removed, a current_ of 5 becomes 4.
        // If the current record itself went, the position is live.
        if (current_) {
            if (*current_ == target)
                current_.reset();
            else if (*current_ > target)
                --*current_;
        }
        if (!report) {
            // Stay where the user is: show the current record again.
            if (backward)
                navigateBack(0, false);
            else
                navigateForward(0, false);
        }
        return false;
    }
    // current_ changes only after the file has opened; a failed opening returns false and keeps
    // the record.
    if (hooks_.openAt && !hooks_.openAt(location))
        return false;
    current_ = target;
    return true;
}

bool NavigationHistory::canGoBack() const {
    return current_ ? *current_ > 0 : !records_.empty();
}

bool NavigationHistory::canGoForward() const {
    return current_ && *current_ + 1 < records_.size();
}

std::vector<std::string> NavigationHistory::backCaptions() const {
    std::vector<std::string> captions;
    if (!canGoBack())
        return captions;
    // In the live position the walk starts past the end, so the newest record is the first
    // caption.
    std::size_t index = current_ ? *current_ : records_.size();
    while (index > 0 && captions.size() < kDropDownEntries)
        captions.push_back(caption(records_[--index]));
    return captions;
}

std::vector<std::string> NavigationHistory::forwardCaptions() const {
    std::vector<std::string> captions;
    if (!current_)
        return captions;
    for (std::size_t index = *current_ + 1; index < records_.size() && captions.size() < kDropDownEntries;
         ++index)
        captions.push_back(caption(records_[index]));
    return captions;
}

void NavigationHistory::clear() {
    records_.clear();
    current_.reset();
}

// Lines are stored from 0 and shown from 1, so a stored 11 reads 12.
std::string NavigationHistory::caption(const Location& location) {
    return getFileBaseName(location.path) + getFileExtension(location.path) + ":" +
           std::to_string(location.line + 1);
}

} // namespace talvor
