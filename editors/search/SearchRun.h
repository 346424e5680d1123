#pragma once

#include "editors/search/ResultBlock.h"
#include "project/output/SearchResultsModel.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One Find in Files or symbol search as the results pane shows it, on the UI thread: the pane
// emptied, the header, the result blocks in order, and the summary with the elapsed whole seconds
// (or the stop line). Every line ends with "\n" and has its record, so record n is line n; the
// summary has a second record for the empty line after it. A run that a newer one replaced writes
// nothing more.
namespace talvor {

class SearchRun {
public:
    using Clock = std::function<std::uint64_t()>; // milliseconds, never going back

    SearchRun(SearchResultsModel& pane, Clock clock);

    void begin(const std::string& header);
    void add(const ResultBlock& block);
    // `partial`: the index searched was read only in part (a project's sources still parsed); a
    // line before the summary says the list may miss what they declare.
    void finish(std::size_t count, bool stopped, bool partial = false);
    // A newer search took the pane: later calls do nothing.
    void abandon();
    bool finished() const { return finished_; }

private:
    SearchResultsModel& pane_;
    Clock clock_;
    std::uint64_t startMs_ = 0;
    bool begun_ = false;
    bool abandoned_ = false;
    bool finished_ = false;
};

} // namespace talvor
