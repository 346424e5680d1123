/*
 * Runs one search job at a time on its own thread, stopped through a shared flag and joined before
 * the next one starts.
 */
#include "editors/search/SearchWorker.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/WorkerRegistration.h"

#include <exception>

namespace talvor {

SearchWorker::~SearchWorker() {
    join();
}

void SearchWorker::join() {
    stop_.store(true);
    wait();
}

void SearchWorker::wait() {
    if (thread_.joinable())
        thread_.join();
}

void SearchWorker::start(Job job) {
    // The old job must be gone before the flag is cleared, or it would miss its stop; assigning
    // over a joinable thread would also terminate the program.
    join();
    stop_.store(false);
    running_.store(true);
    thread_ = std::thread([this, job = std::move(job)] {
        const WorkerRegistration registered("search", [this] { stop_.store(true); });
        try {
            job(stop_);
        } catch (const std::exception& e) {
            TLOG_WARNING(logcat::Unspecified, "the search ended early: " << e.what());
        } catch (...) {
            TLOG_WARNING(logcat::Unspecified, "the search ended early");
        }
        running_.store(false);
    });
}

} // namespace talvor
