/*
 * Replays scripted starts and ends of jobs against a JobStatus and compares the text it returns
 * after every step with the text the field should show. A start puts the job's own text on show.
 * An end brings back the text of the latest job still running, and the ending job's final text
 * appears only when no job is left. The running jobs are kept between calls, so the order of steps
 * within a case decides the result. The second test pins the fixed texts of the panes and checks
 * that no two panes share a job.
 */
#include "shell/JobStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {
namespace {

using Job = JobStatus::Job;

// A step: a job starts (with its text) or ends (with its final text); what the field shows after it.
struct Step {
    // Chooses started() or ended(), and is also the answer running(job) must give right after the
    // step.
    bool start;
    Job job;
    std::string text;
    std::string shown;
};

TEST(JobStatusTest, TheFieldShowsTheRunningJobAndAFinalTextOnlyWhenNoneRuns) {
    // In the third case Run, Search and Build start in that order. Build's end brings back "Find
    // in Files...", Search's end hides its own "3 occurrence(s)" behind "Running...", and only
    // Run's end shows its final text.
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"one job",
         {{true, Job::Build, "Building...", "Building..."},
          {false, Job::Build, "Build Process Completed", "Build Process Completed"}}},
        {"a colouring ends during a build",
         {{true, Job::Build, "Building...", "Building..."},
          {true, Job::Colouring, "Initializing style...", "Initializing style..."},
          {false, Job::Colouring, "Initializing style... Completed", "Building..."},
          {false, Job::Build, "Build Process Failed", "Build Process Failed"}}},
        {"the job started last comes back first",
         {{true, Job::Run, "Running...", "Running..."},
          {true, Job::Search, "Find in Files...", "Find in Files..."},
          {true, Job::Build, "Building...", "Building..."},
          {false, Job::Build, "Build Process Completed", "Find in Files..."},
          {false, Job::Search, "3 occurrence(s)", "Running..."},
          {false, Job::Run, "Run Process Completed", "Run Process Completed"}}},
        {"a job reporting anew is the latest",
         {{true, Job::Build, "Building...", "Building..."},
          {true, Job::Run, "Running...", "Running..."},
          {true, Job::Build, "Building...", "Building..."},
          {false, Job::Run, "Process Terminated.", "Building..."}}},
        {"an end never started, an end twice",
         {{false, Job::Server, "Process completed.", "Process completed."},
          {true, Job::Ant, "Running Ant...", "Running Ant..."},
          {false, Job::Ant, "Execute ant script Completed", "Execute ant script Completed"},
          {false, Job::Ant, "", ""}}},
    };
    for (const auto& [name, steps] : cases) {
        // One object serves a whole case, because what an end shows depends on the jobs started
        // before it.
        JobStatus status;
        for (const Step& step : steps) {
            const std::string shown =
                step.start ? status.started(step.job, step.text) : status.ended(step.job, step.text);
            EXPECT_EQ(shown, step.shown) << name << ", at " << step.text;
            // This also holds for an end without a start and for a repeated end: the job is simply
            // not running afterwards.
            EXPECT_EQ(status.running(step.job), step.start) << name;
        }
    }
}

TEST(JobStatusTest, EachPaneHasItsRunningAndFinalTexts) {
    struct Case {
        ToolEnd end;
        const char* running;
        const char* final;
    };
    // The stopped flag outranks the exit code: a Build with -1 and stopped reads "Build
    // cancelled.", not "Build Process Failed".
    const auto end = [](OutputPane pane, int exitCode, bool stopped = false, bool warned = false) {
        ToolEnd result;
        result.pane = pane;
        result.exitCode = exitCode;
        result.stopped = stopped;
        result.wroteToStderr = warned;
        return result;
    };
    const std::vector<Case> cases = {
        {end(OutputPane::Build, 0), "Building...", "Build Process Completed"},
        {end(OutputPane::Build, 0, false, true), "Building...", "Build Process Completed with Warning"},
        {end(OutputPane::Build, 1), "Building...", "Build Process Failed"},
        {end(OutputPane::Build, -1, true), "Building...", "Build cancelled."},
        {end(OutputPane::Run, 0), "Running...", "Run Process Completed"},
        {end(OutputPane::Run, 1), "Running...", "Run Process Completed: the program exited with code 1"},
        {end(OutputPane::Run, -1, true), "Running...", "Process Terminated."},
        {end(OutputPane::Ant, 0), "Running Ant...", "Execute ant script Completed"},
        {end(OutputPane::Ant, 1), "Running Ant...", "Execute ant script Failed"},
        {end(OutputPane::Ant, -1, true), "Running Ant...", "Ant Process Terminated."},
        {end(OutputPane::Server, 0), "Running the server command...", "Process completed."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JobStatus::runningText(c.end.pane), c.running);
        EXPECT_EQ(JobStatus::endText(c.end), c.final) << c.running << " exit " << c.end.exitCode;
    }
    // Starting one pane's job must leave the other three idle. If two panes mapped to the same
    // job, running() would be true for both and the inner loop would fail.
    for (OutputPane pane : {OutputPane::Build, OutputPane::Run, OutputPane::Ant, OutputPane::Server}) {
        JobStatus status;
        status.started(JobStatus::jobOfPane(pane), "x");
        for (OutputPane other : {OutputPane::Build, OutputPane::Run, OutputPane::Ant, OutputPane::Server})
            EXPECT_EQ(status.running(JobStatus::jobOfPane(other)), other == pane);
    }
}

} // namespace
} // namespace talvor
