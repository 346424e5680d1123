/*
 * Keeps the texts of the running jobs in a list ordered by their latest start, so that its last
 * entry is the one to show. started() puts a job at the end and ended() takes it out, each giving
 * back the text the status field should now hold. The static functions turn an output pane or a
 * tool's end into the job and the texts to pass in.
 */
#include "shell/JobStatus.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

// A job already listed is removed first, so it has one entry at most and a restart moves it to the
// end. The reference points into the list and holds only until the next started() or ended().
const std::string& JobStatus::started(Job job, std::string text) {
    std::erase_if(running_, [job](const auto& entry) { return entry.first == job; });
    running_.emplace_back(job, std::move(text));
    return running_.back().second;
}

// With Build started and then Search, ending Search gives the text of Build back and drops
// finalText; ending Build after that returns its finalText. Ending a job that is not listed
// removes nothing.
std::string JobStatus::ended(Job job, std::string finalText) {
    std::erase_if(running_, [job](const auto& entry) { return entry.first == job; });
    return running_.empty() ? std::move(finalText) : running_.back().second;
}

bool JobStatus::running(Job job) const {
    return std::any_of(running_.begin(), running_.end(),
                       [job](const auto& entry) { return entry.first == job; });
}

JobStatus::Job JobStatus::jobOfPane(OutputPane pane) {
    switch (pane) {
    case OutputPane::Build:
        return Job::Build;
    case OutputPane::Run:
        return Job::Run;
    case OutputPane::Ant:
        return Job::Ant;
    case OutputPane::Server:
        return Job::Server;
    }
    // Reached only by a value outside the four panes.
    return Job::Server;
}

std::string JobStatus::runningText(OutputPane pane) {
    switch (pane) {
    case OutputPane::Build:
        return loadResourceString(resources::IDS_STATUS_BUILDING);
    case OutputPane::Run:
        return loadResourceString(resources::IDS_STATUS_RUNNING);
    case OutputPane::Ant:
        return loadResourceString(resources::IDS_STATUS_RUNNING_ANT);
    case OutputPane::Server:
        return loadResourceString(resources::IDS_STATUS_SERVER_COMMAND);
    }
    return {};
}

// For Build, Run and Ant, stopped is tested before success, so a tool the user ended is not
// reported as failed.
std::string JobStatus::endText(const ToolEnd& end) {
    switch (end.pane) {
    case OutputPane::Build:
        if (end.stopped)
            return loadResourceString(resources::IDS_BUILD_CANCELLED);
        if (!end.succeeded())
            return loadResourceString(resources::IDS_STATUS_BUILD_FAILED);
        // Output on stderr turns a successful build into one with a warning, not into a failure.
        return loadResourceString(end.wroteToStderr ? resources::IDS_BUILD_PROCESS_COMPLETED_WITH_WARNING
                                                    : resources::IDS_BUILD_PROCESS_COMPLETED);
    case OutputPane::Run:
        if (end.stopped)
            return loadResourceString(resources::IDS_PROCESS_TERMINATED);
        // A failed run keeps the completed text and adds the reason after a colon.
        return loadResourceString(resources::IDS_RUN_PROCESS_COMPLETED) +
               (end.succeeded() ? std::string() : ": " + end.failureReason("the program"));
    case OutputPane::Ant:
        if (end.stopped)
            return loadResourceString(resources::IDS_ANT_PROCESS_TERMINATED);
        return loadResourceString(end.succeeded() ? resources::IDS_EXECUTE_ANT_SCRIPT_COMPLETED
                                                  : resources::IDS_STATUS_ANT_FAILED);
    case OutputPane::Server:
        // A server command has one end text, whether it was stopped, failed or succeeded.
        return loadResourceString(resources::IDS_PROCESS_COMPLETED);
    }
    return {};
}

} // namespace talvor
