#pragma once

#include "platform/UiPoster.h"
#include "project/build/AntBuild.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The Ant page's check of the chosen Ant: "<launcher> -version" on a worker, never through a shell,
// in an empty temporary folder (so no build file there is run), ended after the timeout. The
// result reaches the page on the UI thread; a result of an older check, or one arriving after the
// checker was destroyed, is dropped. Start and destroy on the UI thread.
namespace talvor {

class AntVersionCheck {
public:
    static constexpr int kDefaultTimeoutMs = 10000;

    struct Result {
        std::vector<std::string> argv;
        std::string workingFolder; // where the launcher ran (removed afterwards)
        std::string output;        // standard output and error, trimmed
        bool started = false;
        bool timedOut = false;
        int timeoutMs = 0;
        // "Ant version: <output>", the no-answer text after a timeout, else "Invalid ant home path.".
        std::string label() const;
        // The output; empty when there was none.
        std::string tooltip() const;
    };

    explicit AntVersionCheck(platform::UiPoster& ui, int timeoutMs = kDefaultTimeoutMs);
    ~AntVersionCheck();
    AntVersionCheck(const AntVersionCheck&) = delete;
    AntVersionCheck& operator=(const AntVersionCheck&) = delete;

    static std::vector<std::string> commandFor(const AntSettings& settings);
    // Runs the command now, on the calling thread, until it ends, the time runs out or stop is set.
    static Result run(const std::vector<std::string>& argv, int timeoutMs,
                      const std::atomic<bool>* stop = nullptr);

    // Starts a check; an earlier one still running is stopped and its result dropped. `done` runs on
    // the UI thread through the poster.
    void start(const AntSettings& settings, std::function<void(const Result&)> done);
    // True from start until the worker has posted its result.
    bool running() const { return running_ != nullptr && running_->load(); }

private:
    struct Shared;
    void stopWorker();

    platform::UiPoster& ui_;
    int timeoutMs_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<std::atomic<bool>> running_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::thread worker_;
};

} // namespace talvor
