/*
 * Runs one parse at a time on worker_ and passes its errors on through result_, where lock_ guards
 * the worker's store against take.
 */
#include "editors/language/SyntaxCheck.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "sourcemodel/JavaSourceParse.h"

#include <exception>

namespace talvor {

SyntaxCheck::~SyntaxCheck() {
    join();
}

void SyntaxCheck::join() {
    if (worker_.joinable())
        worker_.join();
}

bool SyntaxCheck::start(std::string text, std::uint64_t tick, int tabWidth, std::function<void()> finished) {
    if (running_.load())
        return false;
    // A worker that has ended stays joinable until it is joined, and assigning to a joinable
    // std::thread would terminate the program.
    join();
    running_ = true;
    worker_ =
        std::thread([this, text = std::move(text), tick, tabWidth, finished = std::move(finished)]() mutable {
            Result result;
            result.tick = tick;
            try {
                const JavaSourceParse parse = JavaSourceParse::runSource(std::move(text), "", tabWidth);
                for (const ParseError& error : parse.errors)
                    result.errors.push_back(EditorSyntaxError::fromParseError(error));
                const std::lock_guard<std::mutex> hold(lock_);
                result_ = std::move(result);
            } catch (const std::exception& e) {
                TLOG_INFO(logcat::ProjectMaintenance, "syntax check failed: " << e.what());
            } catch (...) {
                TLOG_INFO(logcat::ProjectMaintenance, "syntax check failed");
            }
            // Cleared after the store, so whoever sees running() false can already take the
            // result. `finished` runs on this thread and must not call start or join, which would
            // make the thread wait for itself.
            running_ = false;
            if (finished)
                finished();
        });
    return true;
}

std::optional<SyntaxCheck::Result> SyntaxCheck::take() {
    const std::lock_guard<std::mutex> hold(lock_);
    std::optional<Result> taken = std::move(result_);
    // A moved-from optional still holds a value; without the reset the next take would answer an
    // emptied result.
    result_.reset();
    return taken;
}

} // namespace talvor
