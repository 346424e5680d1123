/*
 * Writes one search into the results pane and keeps its text and line records in step. begin
 * empties the pane and writes the header, add passes each block on, and finish flushes the buffer
 * before the closing lines. The flags decide what still gets through: once the run is finished or
 * abandoned, add and finish return before they touch the pane.
 */
#include "editors/search/SearchRun.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

namespace talvor {

SearchRun::SearchRun(SearchResultsModel& pane, Clock clock) : pane_(pane), clock_(std::move(clock)) {}

void SearchRun::begin(const std::string& header) {
    startMs_ = clock_();
    pane_.clear();
    pane_.bufferText(">" + header + "\n");
    pane_.setLineInfo(OutputSearchLine::kPlain, "", -1, 0);
    pane_.beginBuffer();
    begun_ = true;
    pane_.report(true, header + "...");
}

void SearchRun::abandon() {
    // finish has already reported the end of a finished run, and a run that was not begun has
    // reported no start, so neither reports here.
    if (begun_ && !abandoned_ && !finished_)
        pane_.report(false, "");
    abandoned_ = true;
}

void SearchRun::add(const ResultBlock& block) {
    if (abandoned_ || finished_)
        return;
    for (const OutputSearchLine& record : block.records)
        pane_.setLineInfo(record.kind, record.path, -1, record.position, record.timeMs);
    pane_.bufferText(block.text);
}

void SearchRun::finish(std::size_t count, bool stopped, bool partial) {
    if (abandoned_ || finished_)
        return;
    finished_ = true;
    pane_.flushBuffer();
    if (partial) {
        pane_.bufferText(loadResourceString(resources::IDS_SYMBOLS_STILL_READ) + "\n");
        pane_.setLineInfo(OutputSearchLine::kPlain, "", -1, 0);
    }
    const std::string number = std::to_string(count);
    std::string summary;
    if (stopped) {
        summary = formatResourceString(resources::IDS_SEARCH_STOPPED, {number});
    } else {
        // Integer division drops the fraction: 1999 ms count as 1 second.
        const std::uint64_t seconds = (clock_() - startMs_) / 1000;
        summary =
            formatResourceString(resources::IDS_D_OCCURRENCE_S_HAVE_BEEN, {number, std::to_string(seconds)});
    }
    pane_.bufferText(summary + "\n");
    pane_.setLineInfo(OutputSearchLine::kPlain, "", -1, 0);
    pane_.setLineInfo(OutputSearchLine::kPlain, "", -1, 0);
    pane_.report(false, summary);
}

} // namespace talvor
