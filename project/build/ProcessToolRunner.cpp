#include "project/build/ProcessToolRunner.h"

#include "core/CurrentFailureText.h"
#include "core/LogLine.h"
#include "core/WorkerRegistration.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/UiPoster.h"
#include "project/output/Utf8StreamDecoder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace talvor {

namespace {

constexpr std::array<OutputPane, 4> kPanes = {OutputPane::Build, OutputPane::Run, OutputPane::Ant,
                                              OutputPane::Server};

// How long the I/O thread waits at most between looks at a pending stop.
constexpr int kPollMs = 100;

// The program of a command as the pane's lines name it: its file name.
std::string programName(const CommandSpec& command) {
    if (command.argv.empty())
        return {};
    const std::string& program = command.argv.front();
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

std::string secondsText(int ms) {
    return std::to_string((ms + 999) / 1000) + " s";
}

} // namespace

// A server's own stop command, run beside it: started by stopWith() on the UI thread, then read,
// reaped and judged by the I/O thread of the tool it stops.
struct ProcessToolRunner::StopCommand {
    std::unique_ptr<platform::Process> process;
    std::string program;
    int graceMs = 0;
    Utf8StreamDecoder output;
    Utf8StreamDecoder errors;
    bool outputDone = false;
    bool ended = false;
    std::uint64_t endToolAtMs = 0; // when a tool that outlived the command is ended; 0 for not now
    std::uint64_t giveUpAtMs = 0;  // once the tool has ended: the command is ended then
};

struct ProcessToolRunner::Slot {
    OutputPane pane = OutputPane::Build;
    // Set by start(), cleared on the UI thread when the end is delivered.
    std::atomic<bool> running = false;
    std::atomic<bool> stopRequested = false;
    std::atomic<bool> wroteToStderr = false;
    std::atomic<bool> reaped = false;             // the child was reaped: its group id may be reused
    std::atomic<std::uint64_t> killAtMs = 0;      // when a stopped group gets SIGKILL; 0 for never
    std::unique_ptr<platform::Process> process;   // replaced only by start() while no I/O thread runs
    std::vector<std::function<void()>> idleCalls; // UI thread only: run once the end was delivered
    std::thread io;
    // The stop command handed over by stopWith() until the I/O thread takes it; refused once the
    // I/O thread has taken its last look.
    std::mutex stopCommandMutex;
    std::unique_ptr<StopCommand> stopCommand;
    bool takesStopCommand = false;
    std::atomic<bool> stopCommandGiven = false;
    // The tool is a stop command itself: an end of the runner lets it finish until then (0: never).
    std::atomic<std::uint64_t> finishByMs = 0;
    std::atomic<std::uint64_t> endAtMs = 0; // when it is asked to end; 0 for never

    // Any thread, while the I/O thread runs: the tool's group is asked to end, and killed after the
    // grace time. Only flags, a pipe close and signals: it may run under the worker registry's lock.
    void askToEnd(int graceMs) {
        if (reaped || stopRequested)
            return;
        stopRequested = true;
        process->closeInput();
        process->signalGroup(SIGTERM);
        killAtMs = platform::monotonicMilliseconds() + static_cast<std::uint64_t>(graceMs);
    }

    // An end of the program or of the runner: at once, or for a stop command at its time.
    void askToEndForExit(int graceMs) {
        if (const std::uint64_t finishBy = finishByMs; finishBy != 0)
            endAtMs = finishBy;
        else
            askToEnd(graceMs);
    }
};

// What posted calls reach; they hold it weakly, so that none of them acts after the runner is gone.
struct ProcessToolRunner::Shared {
    explicit Shared(OutputSink& outputSink) : sink(outputSink) {}
    OutputSink& sink;
    ToolEndListener* listener = nullptr;
    // Output read but not yet shown, in the order read: a tool that writes fast would otherwise
    // leave a posted call per read, all of which the UI thread runs in one go. One call shows
    // everything that came meanwhile, a run of one pane and kind as one piece.
    struct Piece {
        OutputPane pane;
        TextKind kind;
        std::string text;
    };
    std::mutex pendingMutex;
    std::vector<Piece> pending;
    bool showPosted = false;
};

ProcessToolRunner::ProcessToolRunner(OutputSink& sink, platform::UiPoster& poster, int stopGraceMs)
    : poster_(poster), shared_(std::make_shared<Shared>(sink)), stopGraceMs_(stopGraceMs) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i] = std::make_unique<Slot>();
        slots_[i]->pane = kPanes[i];
    }
}

ProcessToolRunner::~ProcessToolRunner() {
    for (auto& slot : slots_) {
        if (!slot->io.joinable())
            continue;
        slot->askToEndForExit(stopGraceMs_);
        slot->io.join();
    }
    shared_.reset();
}

ProcessToolRunner::Slot& ProcessToolRunner::slot(OutputPane pane) const {
    for (std::size_t i = 0; i < kPanes.size(); ++i) {
        if (kPanes[i] == pane)
            return *slots_[i];
    }
    return *slots_[0];
}

bool ProcessToolRunner::start(OutputPane pane, const CommandSpec& command) {
    Slot& s = slot(pane);
    if (s.running) {
        shared_->sink.append(pane, "A command is still running here; stop it before starting another.\n",
                             TextKind::ToolError);
        return false;
    }
    if (s.io.joinable())
        s.io.join(); // its end was delivered, so it has nothing left to do
    s.process = std::make_unique<platform::Process>();
    s.stopRequested = false;
    s.wroteToStderr = false;
    s.reaped = false;
    s.killAtMs = 0;
    s.endAtMs = 0;
    s.finishByMs = 0;
    s.stopCommandGiven = false;
    {
        const std::lock_guard<std::mutex> lock(s.stopCommandMutex);
        s.stopCommand.reset();
        s.takesStopCommand = true;
    }
    s.running = true;
    shared_->sink.toolStarting(pane);

    platform::Process::Options options;
    options.argv = command.argv;
    options.environmentOverlay = command.envOverlay;
    options.workingFolder = command.workingFolder;
    options.pipeInput = true;
    if (!s.process->start(options)) {
        s.reaped = true;
        ToolEnd end;
        end.pane = pane;
        end.startFailed = true;
        postEnd(s, end, s.process->errorText() + "\n\n");
        return true;
    }
    s.io = std::thread([this, &s] { runTool(s); });
    return true;
}

bool ProcessToolRunner::isRunning(OutputPane pane) const {
    return slot(pane).running;
}

void ProcessToolRunner::stop(OutputPane pane) {
    Slot& s = slot(pane);
    if (!s.running || s.reaped || s.stopRequested)
        return;
    s.stopRequested = true;
    s.process->closeInput();
    if (!s.process->signalGroup(SIGTERM)) {
        const int error = errno;
        // A group already gone ends as any end does; any other refusal is said, and Stop may be
        // asked again.
        if (error != ESRCH) {
            s.stopRequested = false;
            shared_->sink.append(pane, ">" + std::system_category().message(error) + "\n",
                                 TextKind::ToolError);
            return;
        }
    }
    s.killAtMs = platform::monotonicMilliseconds() + static_cast<std::uint64_t>(stopGraceMs_);
}

void ProcessToolRunner::stopWith(OutputPane pane, const CommandSpec& stopCommand, int graceMs) {
    Slot& s = slot(pane);
    const std::string program = programName(stopCommand);
    if (!s.running) {
        if (program.empty())
            return;
        // The server went on in the background: its stop command is the pane's tool.
        postOutput(pane, ">Stopping the server: " + program + "\n", TextKind::Success);
        if (start(pane, stopCommand) && s.running)
            s.finishByMs = platform::monotonicMilliseconds() + static_cast<std::uint64_t>(graceMs);
        return;
    }
    if (program.empty()) {
        postOutput(pane, ">Stopping the server.\n", TextKind::Success);
        stop(pane);
        return;
    }
    const std::lock_guard<std::mutex> lock(s.stopCommandMutex);
    if (!s.takesStopCommand || s.stopCommandGiven || s.stopRequested)
        return; // it is ending already
    auto command = std::make_unique<StopCommand>();
    command->process = std::make_unique<platform::Process>();
    command->program = program;
    command->graceMs = graceMs;
    platform::Process::Options options;
    options.argv = stopCommand.argv;
    options.environmentOverlay = stopCommand.envOverlay;
    options.workingFolder = stopCommand.workingFolder;
    postOutput(pane, ">Stopping the server: " + program + "\n", TextKind::Success);
    if (!command->process->start(options)) {
        postOutput(pane, ">" + command->process->errorText() + "\n>The server is ended without it.\n",
                   TextKind::ToolError);
        s.stopCommandGiven = true;
        s.askToEnd(stopGraceMs_);
        return;
    }
    s.stopCommandGiven = true;
    s.stopCommand = std::move(command);
}

bool ProcessToolRunner::serveStopCommand(Slot& slot, std::unique_ptr<StopCommand>& command, bool toolEnded) {
    if (!command) {
        const std::lock_guard<std::mutex> lock(slot.stopCommandMutex);
        command = std::move(slot.stopCommand);
        if (!command)
            return false;
    }
    StopCommand& c = *command;
    const int waitMs = toolEnded ? kPollMs : 0;
    if (!c.ended && !c.outputDone) {
        std::string output;
        std::string errors;
        const auto read = c.process->readAvailable(output, errors, waitMs);
        postOutput(slot.pane, c.output.decode(output), TextKind::Plain);
        postOutput(slot.pane, c.errors.decode(errors), TextKind::ToolError);
        if (read == platform::Process::ReadResult::Finished ||
            read == platform::Process::ReadResult::Failed) {
            c.outputDone = true;
            postOutput(slot.pane, c.output.finish(), TextKind::Plain);
            postOutput(slot.pane, c.errors.finish(), TextKind::ToolError);
        }
    }
    const std::uint64_t now = platform::monotonicMilliseconds();
    if (!c.ended && c.outputDone && c.process->wait(waitMs)) {
        c.ended = true;
        const platform::Process::ExitStatus status = c.process->exitStatus();
        if (status.succeeded()) {
            c.endToolAtMs = now + static_cast<std::uint64_t>(c.graceMs);
        } else if (!toolEnded) {
            ToolEnd how;
            how.exitCode = status.exitCode;
            how.signal = status.signal;
            postOutput(slot.pane,
                       ">The stop command failed: " + how.failureReason(c.program) +
                           ".\n>The server is ended without it.\n",
                       TextKind::ToolError);
            slot.askToEnd(stopGraceMs_);
        }
    }
    if (!c.ended && toolEnded && now >= c.giveUpAtMs) {
        // The server is gone; what its stop command still does has no purpose.
        c.process->stop(500);
        c.ended = true;
    }
    if (c.endToolAtMs != 0 && !toolEnded && now >= c.endToolAtMs) {
        c.endToolAtMs = 0;
        if (!slot.stopRequested) {
            postOutput(slot.pane,
                       ">The server has not ended " + secondsText(c.graceMs) +
                           " after its stop command.\n>The server is ended without it.\n",
                       TextKind::ToolError);
            slot.askToEnd(stopGraceMs_);
        }
    }
    return !c.ended;
}

bool ProcessToolRunner::writeInput(OutputPane pane, std::string_view text) {
    Slot& s = slot(pane);
    if (!s.running || !s.process)
        return false;
    return s.process->queueInput(text);
}

void ProcessToolRunner::setEndListener(ToolEndListener* listener) {
    shared_->listener = listener;
}

void ProcessToolRunner::whenIdle(OutputPane pane, std::function<void()> then) {
    Slot& s = slot(pane);
    if (s.running)
        s.idleCalls.push_back(std::move(then));
    else
        then();
}

bool ProcessToolRunner::endWithoutTool(OutputPane pane, const ToolEnd& end) {
    Slot& s = slot(pane);
    if (s.running)
        return false;
    // No process to stop or to write to meanwhile.
    s.reaped = true;
    s.stopRequested = false;
    s.wroteToStderr = end.wroteToStderr;
    s.running = true;
    ToolEnd delivered = end;
    delivered.pane = pane;
    postEnd(s, delivered, {});
    return true;
}

void ProcessToolRunner::postOutput(OutputPane pane, std::string text, TextKind kind) {
    if (text.empty())
        return;
    {
        const std::lock_guard<std::mutex> lock(shared_->pendingMutex);
        std::vector<Shared::Piece>& pending = shared_->pending;
        if (!pending.empty() && pending.back().pane == pane && pending.back().kind == kind)
            pending.back().text += text;
        else
            pending.push_back({pane, kind, std::move(text)});
        // A call already posted shows this piece too; it runs before anything this thread posts later.
        if (shared_->showPosted)
            return;
        shared_->showPosted = true;
    }
    poster_.post([weak = std::weak_ptr<Shared>(shared_)] {
        auto shared = weak.lock();
        if (!shared)
            return;
        std::vector<Shared::Piece> pieces;
        {
            const std::lock_guard<std::mutex> lock(shared->pendingMutex);
            pieces.swap(shared->pending);
            shared->showPosted = false;
        }
        for (const Shared::Piece& piece : pieces)
            shared->sink.appendToolOutput(piece.pane, piece.text, piece.kind);
    });
}

void ProcessToolRunner::postEnd(Slot& slot, const ToolEnd& end, std::string errorLine) {
    poster_.post([weak = std::weak_ptr<Shared>(shared_), &slot, end, errorLine = std::move(errorLine)] {
        auto shared = weak.lock();
        if (!shared)
            return;
        if (!errorLine.empty())
            shared->sink.append(end.pane, errorLine, TextKind::ToolError);
        // Idle before the listener hears of it, so that it may start the next command here.
        slot.running = false;
        if (shared->listener)
            shared->listener->toolEnded(end);
        // A listener that started the next tool here puts the waiting calls behind that one too.
        std::vector<std::function<void()>> calls = std::move(slot.idleCalls);
        slot.idleCalls.clear();
        for (auto& call : calls) {
            if (slot.running)
                slot.idleCalls.push_back(std::move(call));
            else
                call();
        }
    });
}

void ProcessToolRunner::runTool(Slot& slot) {
    const WorkerRegistration registered("tool runner",
                                        [&slot, grace = stopGraceMs_] { slot.askToEndForExit(grace); });
    ToolEnd end;
    end.pane = slot.pane;
    platform::Process& process = *slot.process;
    std::unique_ptr<StopCommand> stopCommand;
    auto escalateStop = [&] {
        serveStopCommand(slot, stopCommand, false);
        if (const std::uint64_t endAt = slot.endAtMs;
            endAt != 0 && platform::monotonicMilliseconds() >= endAt) {
            slot.endAtMs = 0;
            slot.askToEnd(stopGraceMs_);
        }
        const std::uint64_t killAt = slot.killAtMs;
        if (killAt != 0 && platform::monotonicMilliseconds() >= killAt) {
            process.signalGroup(SIGKILL);
            slot.killAtMs = 0;
        }
    };
    // What the tool wrote, kept for its end while it stays within the bound.
    auto kept = std::make_shared<std::vector<ToolOutputPiece>>();
    std::size_t keptBytes = 0;
    const auto show = [&](std::string text, TextKind kind) {
        if (text.empty())
            return;
        if (kept) {
            keptBytes += text.size();
            if (keptBytes > kKeptOutputBytes)
                kept.reset();
            else if (!kept->empty() && kept->back().kind == kind)
                kept->back().text += text;
            else
                kept->push_back({kind, text});
        }
        postOutput(slot.pane, std::move(text), kind);
    };
    try {
        Utf8StreamDecoder outputText;
        Utf8StreamDecoder errorText;
        std::string output;
        std::string errors;
        // Reading goes on after a stop, so that the tool never blocks on a full pipe while it ends.
        for (;;) {
            escalateStop();
            const auto read = process.readAvailable(output, errors, kPollMs);
            if (!output.empty()) {
                show(outputText.decode(output), TextKind::Plain);
                output.clear();
            }
            if (!errors.empty()) {
                std::string text = errorText.decode(errors);
                errors.clear();
                if (!text.empty()) {
                    slot.wroteToStderr = true;
                    show(std::move(text), TextKind::ToolError);
                }
            }
            if (read == platform::Process::ReadResult::Finished ||
                read == platform::Process::ReadResult::Failed)
                break;
        }
        show(outputText.finish(), TextKind::Plain);
        std::string errorTail = errorText.finish();
        if (!errorTail.empty()) {
            slot.wroteToStderr = true;
            show(std::move(errorTail), TextKind::ToolError);
        }
        poster_.post([weak = std::weak_ptr<Shared>(shared_), pane = slot.pane] {
            if (auto shared = weak.lock())
                shared->sink.toolOutputEnded(pane);
        });
        while (!process.wait(kPollMs))
            escalateStop();
        const platform::Process::ExitStatus status = process.exitStatus();
        end.exitCode = status.exitCode;
        end.signal = status.signal;
    } catch (...) {
        const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
        TLOG_ERROR(logcat::ProjectManager, "tool runner: " << failure);
        process.stop(0);
        end.exitCode = -1;
    }
    slot.reaped = true;
    {
        const std::lock_guard<std::mutex> lock(slot.stopCommandMutex);
        slot.takesStopCommand = false;
    }
    if (slot.stopCommandGiven) {
        // What the stop command still says is shown, for a bounded time, before the end.
        try {
            if (!stopCommand) {
                const std::lock_guard<std::mutex> lock(slot.stopCommandMutex);
                stopCommand = std::move(slot.stopCommand);
            }
            if (stopCommand) {
                stopCommand->giveUpAtMs =
                    platform::monotonicMilliseconds() + static_cast<std::uint64_t>(stopGraceMs_);
                while (serveStopCommand(slot, stopCommand, true)) {
                }
            }
        } catch (...) {
            TLOG_ERROR(logcat::ProjectManager, "tool runner: " << takeCurrentFailureText());
            if (stopCommand)
                stopCommand->process->stop(0);
        }
        postOutput(slot.pane, ">The server has ended.\n", TextKind::Success);
    }
    end.wroteToStderr = slot.wroteToStderr;
    end.stopped = slot.stopRequested;
    if (!slot.stopCommandGiven)
        end.output = std::move(kept);
    postEnd(slot, end, {});
}

} // namespace talvor
