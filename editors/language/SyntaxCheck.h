#pragma once

#include "editors/language/EditorSyntaxError.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

// The syntax errors of a Java text, found by parsing a copy of it on a worker thread: the view hands
// over its text with the change tick it belongs to and takes the errors at idle time; errors of a
// text the view no longer shows are dropped by the view comparing ticks. One check at a time; the
// destructor waits for a running one.
class SyntaxCheck {
public:
    struct Result {
        std::uint64_t tick = 0;
        std::vector<EditorSyntaxError> errors;
    };

    SyntaxCheck() = default;
    SyntaxCheck(const SyntaxCheck&) = delete;
    SyntaxCheck& operator=(const SyntaxCheck&) = delete;
    ~SyntaxCheck();

    // False while a check still runs (nothing started). `finished` runs on the worker at its end (a
    // wake-up for the view's idle time).
    bool start(std::string text, std::uint64_t tick, int tabWidth, std::function<void()> finished = {});
    bool running() const { return running_.load(); }
    // The result of the last finished check, once; nothing while none is new.
    std::optional<Result> take();
    // Waits for a running check.
    void join();

private:
    std::thread worker_;
    std::atomic<bool> running_{false};
    std::mutex lock_;
    std::optional<Result> result_;
};

} // namespace talvor
