/*
 * Runs the chosen Ant's version command on a worker thread and hands the outcome to a callback on
 * the UI thread. Starting a check first ends and joins the earlier worker, then raises a
 * generation number and launches a new worker, which runs the command and posts its result. The
 * alive flag and the generation live behind a shared pointer that can outlast the checker, so a
 * posted call can still tell whether its result is wanted.
 */
#include "dialogs/AntVersionCheck.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "platform/Process.h"
#include "project/model/ModelPaths.h"
#include "resources/StringTable.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace talvor {

// What the worker and the poster's calls share with the checker: whether it still wants results,
// and which check is the current one.
struct AntVersionCheck::Shared {
    std::mutex mutex;
    bool alive = true;
    unsigned generation = 0;
};

namespace {

constexpr std::size_t kMaxOutput = 64 * 1024;

std::string makeEmptyFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "talvor-ant-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr)
        return {};
    // mkdtemp has replaced the X's in place, so pattern now holds the real path. Failure is
    // reported as an empty string.
    return pattern;
}

} // namespace

std::string AntVersionCheck::Result::label() const {
    if (!output.empty())
        return formatMessageString("Ant %1:", {loadResourceString(resources::IDS_VERSION_LOWER)}) + " " +
               output;
    // The seconds are rounded up, so a short limit never reads as 0: 500 ms gives 1, 1500 gives 2
    // and 10000 gives 10.
    if (timedOut && !argv.empty())
        return formatResourceString(resources::IDS_ANT_CHECK_NO_ANSWER,
                                    {argv.front(), std::to_string((timeoutMs + 999) / 1000)});
    return loadResourceString(resources::IDS_INVALID_ANT_HOME_PATH);
}

std::string AntVersionCheck::Result::tooltip() const {
    return output;
}

AntVersionCheck::AntVersionCheck(platform::UiPoster& ui, int timeoutMs)
    : ui_(ui), timeoutMs_(timeoutMs), shared_(std::make_shared<Shared>()) {}

AntVersionCheck::~AntVersionCheck() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->alive = false;
    }
    // Joined after the lock is released, because the worker takes the same mutex before it posts;
    // holding it here would block both threads.
    stopWorker();
}

std::vector<std::string> AntVersionCheck::commandFor(const AntSettings& settings) {
    return {AntBuild::antLauncher(settings), "-version"};
}

AntVersionCheck::Result AntVersionCheck::run(const std::vector<std::string>& argv, int timeoutMs,
                                             const std::atomic<bool>* stop) {
    Result result;
    result.argv = argv;
    result.timeoutMs = timeoutMs;
    result.workingFolder = makeEmptyFolder();
    // Without its own empty folder the command is not started at all; started stays false and the
    // label falls through to the invalid-path text.
    if (result.workingFolder.empty())
        return result;
    platform::Process process;
    platform::Process::Options options;
    options.argv = argv;
    options.workingFolder = result.workingFolder;
    options.mergeErrorIntoOutput = true;
    if (process.start(options)) {
        result.started = true;
        std::string output;
        std::string errors;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (stop != nullptr && stop->load())
                break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                result.timedOut = true;
                break;
            }
            // Short reads let the loop look at the stop flag about every 100 ms. Near the deadline
            // the slice shrinks: with 30 ms left it is 30.
            const int slice = static_cast<int>(std::min<long long>(left.count(), 100));
            const auto read = process.readAvailable(output, errors, slice);
            if (read == platform::Process::ReadResult::Finished ||
                read == platform::Process::ReadResult::Failed || output.size() + errors.size() >= kMaxOutput)
                break;
        }
        process.stop(200);
        process.wait(1000);
        result.output = trimmed(output + errors);
        // Partial output of a timed-out run is dropped, since label() prefers output and would
        // otherwise not show the no-answer text.
        if (result.timedOut)
            result.output.clear();
    } else {
        TLOG_INFO(logcat::Unspecified,
                  "Ant check could not start " << argv.front() << ": " << process.errorText());
    }
    std::error_code error;
    // The error-code form does not throw on a failed removal, so the result is still returned.
    std::filesystem::remove_all(result.workingFolder, error);
    return result;
}

void AntVersionCheck::stopWorker() {
    // The flag is set before the join; otherwise the caller could wait for the check's whole
    // timeout. Before the first check there is neither flag nor thread, and nothing happens.
    if (stop_)
        stop_->store(true);
    if (worker_.joinable())
        worker_.join();
}

void AntVersionCheck::start(const AntSettings& settings, std::function<void(const Result&)> done) {
    stopWorker();
    unsigned generation = 0;
    {
        std::lock_guard lock(shared_->mutex);
        // The old worker has ended, but its result may still wait in the UI queue. If that carries
        // generation 1, raising the number to 2 makes the posted call drop it.
        generation = ++shared_->generation;
    }
    stop_ = std::make_shared<std::atomic<bool>>(false);
    running_ = std::make_shared<std::atomic<bool>>(true);
    // The worker captures copies and shared pointers, not the checker; only the poster is held by
    // reference. The lambda is mutable so that done can be moved on into the posted call.
    worker_ =
        std::thread([argv = commandFor(settings), timeoutMs = timeoutMs_, stop = stop_, running = running_,
                     shared = shared_, generation, done = std::move(done), &ui = ui_]() mutable {
            try {
                Result result = run(argv, timeoutMs, stop.get());
                // Held across the post, so the poster must queue the call and not run it at once:
                // the call locks this same mutex.
                std::lock_guard lock(shared->mutex);
                if (shared->alive && shared->generation == generation && !stop->load()) {
                    // The poster outlives the checker; the call checks again on the UI thread.
                    ui.post([shared, generation, done = std::move(done), result = std::move(result)] {
                        {
                            std::lock_guard lock(shared->mutex);
                            if (!shared->alive || shared->generation != generation)
                                return;
                        }
                        // Called with the mutex released, so the callback may itself start another
                        // check.
                        done(result);
                    });
                }
            } catch (const std::exception& error) {
                TLOG_ERROR(logcat::Unspecified, "Ant check failed: " << error.what());
            }
            // Reached after a caught exception too, so a failed check does not stay marked as
            // running.
            running->store(false);
        });
}

} // namespace talvor
