#pragma once

#include "project/build/ToolRunner.h"

#include <array>
#include <memory>

namespace talvor::platform {
class UiPoster;
}

// The tool runner over child processes: one per command pane, one I/O thread per run that reads
// both output pipes and feeds standard input. Output, its end and the tool's end reach the sink and
// the listener through the UI poster, in the order they happened.
namespace talvor {

class ProcessToolRunner : public ToolRunner {
public:
    // The sink and the poster must outlive the runner. stopGraceMs: how long a stopped tool has
    // between SIGTERM and SIGKILL.
    ProcessToolRunner(OutputSink& sink, platform::UiPoster& poster, int stopGraceMs = 2000);
    // Ends the tools still running (as stop() does, but waiting for them) and joins their threads;
    // nothing it posted runs after this.
    // A stop command of a server in the background is given its grace time first.
    ~ProcessToolRunner() override;
    ProcessToolRunner(const ProcessToolRunner&) = delete;
    ProcessToolRunner& operator=(const ProcessToolRunner&) = delete;

    bool start(OutputPane pane, const CommandSpec& command) override;
    bool isRunning(OutputPane pane) const override;
    void stop(OutputPane pane) override;
    void stopWith(OutputPane pane, const CommandSpec& stopCommand, int graceMs) override;
    bool writeInput(OutputPane pane, std::string_view text) override;
    void setEndListener(ToolEndListener* listener) override;
    void whenIdle(OutputPane pane, std::function<void()> then) override;
    bool endWithoutTool(OutputPane pane, const ToolEnd& end) override;

    // The most a tool's end keeps of what it wrote (ToolEnd::output).
    static constexpr std::size_t kKeptOutputBytes = 1 << 20;

private:
    struct Slot;
    struct Shared;
    struct StopCommand;

    Slot& slot(OutputPane pane) const;
    // The I/O thread's body: reads, feeds input, escalates a stop, reaps, posts the end.
    void runTool(Slot& slot);
    // On the I/O thread: reads the stop command handed to the slot, and ends the tool when the
    // command failed or the tool outlived it by its grace time. True while the command runs.
    bool serveStopCommand(Slot& slot, std::unique_ptr<StopCommand>& command, bool toolEnded);
    void postOutput(OutputPane pane, std::string text, TextKind kind);
    void postEnd(Slot& slot, const ToolEnd& end, std::string errorLine);

    platform::UiPoster& poster_;
    std::shared_ptr<Shared> shared_;
    std::array<std::unique_ptr<Slot>, 4> slots_;
    int stopGraceMs_;
};

} // namespace talvor
