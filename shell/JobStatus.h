#pragma once

#include "project/build/ToolRunner.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the status bar's message field says of the long jobs (the colouring of a file, a build, a
// run, Ant, a server command, a search): each job's own text from its start, its final text at its
// end. A job that ends while another still runs gives the field back to the other's text, so no
// finished job's text stays over a running one. UI thread only.
namespace talvor {

class JobStatus {
public:
    enum class Job { Colouring, Build, Run, Ant, Server, Search };

    // The job runs with `text` (again, with a new text); the field shows it.
    const std::string& started(Job job, std::string text);
    // The job ended: what the field shows now, its final text or the text of the job still running
    // that started last.
    std::string ended(Job job, std::string finalText);
    bool running(Job job) const;

    // The job a tool of the pane is, and what the field says while it runs and when it ended.
    static Job jobOfPane(OutputPane pane);
    static std::string runningText(OutputPane pane);
    static std::string endText(const ToolEnd& end);

private:
    std::vector<std::pair<Job, std::string>> running_; // in the order they (last) started
};

} // namespace talvor
