#pragma once

#include "project/build/CommandSpec.h"
#include "project/output/OutputSink.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Runs the external tools (javac, java, jar, Ant, server scripts) in the output panes, one at a time
// per pane. The real one starts processes; tests of what builds and queues do use a fake.
namespace talvor {

// A piece of what a tool wrote, as the pane showed it.
struct ToolOutputPiece {
    TextKind kind = TextKind::Plain;
    std::string text;
};

// How one start ended; exactly one per start, delivered on the UI thread after the tool's output.
struct ToolEnd {
    OutputPane pane = OutputPane::Build;
    bool startFailed = false;   // the program could not be started (a ToolError line says why)
    int exitCode = -1;          // when it exited
    int signal = 0;             // non-zero when a signal ended it
    bool wroteToStderr = false; // something of its standard error was shown
    bool stopped = false;       // stop() was asked while it ran
    // Everything the tool wrote to its output and error streams, in order; null when it wrote more
    // than a runner keeps (or the runner keeps none).
    std::shared_ptr<const std::vector<ToolOutputPiece>> output;

    bool succeeded() const { return !startFailed && signal == 0 && exitCode == 0; }
    // Why it did not succeed, for a pane's closing line: "the compiler exited with code 1".
    std::string failureReason(const std::string& tool) const {
        if (startFailed)
            return tool + " could not be started";
        if (signal != 0)
            return tool + " was ended by signal " + std::to_string(signal);
        return tool + " exited with code " + std::to_string(exitCode);
    }
};

// Told of each end on the UI thread; the shell's end handler and the workspace's queue listen.
class ToolEndListener {
public:
    virtual ~ToolEndListener() = default;
    virtual void toolEnded(const ToolEnd& end) = 0;
};

// All calls on the UI thread.
class ToolRunner {
public:
    virtual ~ToolRunner() = default;

    // Starts the command in the pane from its argv (never through a shell), with its environment
    // overlay and working folder. False when the pane's tool still runs: nothing starts and the pane
    // gets a line saying so. A program that cannot be started still answers true: a ToolError line and
    // an end with startFailed follow.
    virtual bool start(OutputPane pane, const CommandSpec& command) = 0;
    // From the start until its end has been delivered.
    virtual bool isRunning(OutputPane pane) const = 0;
    // Ends the pane's tool and everything it started: SIGTERM to its process group, SIGKILL after a
    // grace time. Returns at once; the end follows as for any end. Nothing when the pane is idle.
    virtual void stop(OutputPane pane) = 0;
    // Ends the pane's tool (a server) by its own stop command. The command runs beside the tool, its
    // output and how it ended in the pane; when it fails, or the tool has not ended graceMs after it
    // succeeded, the tool is ended as stop() ends it, and the pane says so. With the pane idle (a server
    // that went to the background) the command runs as the pane's tool. Returns at once.
    // The base form stops a running tool, or starts the command on an idle pane.
    virtual void stopWith(OutputPane pane, const CommandSpec& stopCommand, int graceMs) {
        (void)graceMs;
        if (isRunning(pane))
            stop(pane);
        else if (!stopCommand.argv.empty())
            start(pane, stopCommand);
    }
    // Delivers an end in the pane for a step that needed no tool, as a tool's end is delivered: on a
    // later turn of the UI thread, the pane running until then. False when the pane's tool still runs,
    // or this runner cannot (the base form): the caller runs the tool instead.
    virtual bool endWithoutTool(OutputPane pane, const ToolEnd& end) {
        (void)pane;
        (void)end;
        return false;
    }
    // Sends text to the standard input of the pane's tool without waiting for the tool to read it;
    // the caller ends each line with "\n". False when no tool of the pane takes input.
    virtual bool writeInput(OutputPane pane, std::string_view text) = 0;
    // The one listener told of every end; nullptr for none. It must outlive the runner or be reset.
    virtual void setEndListener(ToolEndListener* listener) = 0;
    // Runs `then` on the UI thread once the pane is idle: at once when it is, else after the end of its
    // tool was delivered (the listener first). It does not stop the tool. The base form runs it at
    // once, for runners whose stop() ends the tool before it returns.
    virtual void whenIdle(OutputPane pane, std::function<void()> then) {
        (void)pane;
        then();
    }
};

} // namespace talvor
