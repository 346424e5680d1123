/*
 * Passes recovery requests from the owner's thread to one worker thread, through a map holding the
 * newest request of each key and a queue holding the keys in order of arrival. put and remove both
 * go through request; run takes keys off the queue and calls carryOut with the mutex released. A
 * carried out copy leaves an Outcome, which waits under the same mutex for takeOutcomes. In Inline
 * mode no thread exists and request calls carryOut itself.
 */
#include "shell/RecoveryWriter.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"

#include <exception>
#include <utility>

namespace talvor {

RecoveryWriter::RecoveryWriter(RecoveryStore& store, Mode mode)
    : RecoveryWriter([&store](const std::string& key, const RecoveryStore::Document& document,
                              std::string* error) { return store.put(key, document, error); },
                     [&store](const std::string& key) { store.remove(key); }, mode) {}

RecoveryWriter::RecoveryWriter(Put put, Remove remove, Mode mode)
    : put_(std::move(put)), remove_(std::move(remove)), mode_(mode) {
    // thread_ is the last member and starts in the body, so everything run uses is constructed by
    // then.
    if (mode_ == Mode::Thread)
        thread_ = std::thread([this] { run(); });
}

RecoveryWriter::~RecoveryWriter() {
    if (!thread_.joinable())
        return;
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the worker's
        // check of its condition and its sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread carries out what still waits before it returns.
    thread_.join();
}

void RecoveryWriter::put(const std::string& key, Copy copy) {
    request(key, std::move(copy));
}

void RecoveryWriter::remove(const std::string& key) {
    request(key, std::nullopt);
}

void RecoveryWriter::request(const std::string& key, Request request) {
    if (mode_ == Mode::Inline) {
        std::optional<Outcome> outcome = carryOut(key, request);
        if (outcome)
            outcomes_.push_back(std::move(*outcome));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Requests for A, B and A again leave the queue A, B, and A's turn carries out its second
        // request.
        const auto [it, added] = waiting_.insert_or_assign(key, std::move(request));
        // A key already waiting keeps its place; only its request is newer.
        if (added)
            order_.push_back(key);
    }
    wake_.notify_one();
}

void RecoveryWriter::finish() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: run takes the last key off before its write begins, and
    // carrying_ covers that time.
    idle_.wait(lock, [this] { return order_.empty() && !carrying_; });
}

std::vector<RecoveryWriter::Outcome> RecoveryWriter::takeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

void RecoveryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !order_.empty(); });
        if (order_.empty())
            return; // stopping, and nothing waits
        const std::string key = std::move(order_.front());
        order_.pop_front();
        // A key is in order_ exactly when it is in waiting_, so the lookup succeeds. Both entries
        // go before the unlock, so a request made for this key during the write queues up anew.
        const auto found = waiting_.find(key);
        const Request request = std::move(found->second);
        waiting_.erase(found);
        carrying_ = true;
        lock.unlock();
        std::optional<Outcome> outcome = carryOut(key, request);
        lock.lock();
        carrying_ = false;
        // The outcome is stored under the lock that finish waits for, so takeOutcomes after finish
        // sees it.
        if (outcome)
            outcomes_.push_back(std::move(*outcome));
        if (order_.empty())
            idle_.notify_all();
    }
}

std::optional<RecoveryWriter::Outcome> RecoveryWriter::carryOut(const std::string& key,
                                                                const Request& request) {
    // Nothing thrown leaves the writer's thread: a copy that could not be made is a copy not written.
    try {
        // A removal yields no outcome; one that throws shows only in the log.
        if (!request) {
            remove_(key);
            return std::nullopt;
        }
        Outcome outcome{key, request->tag, false, {}};
        const RecoveryStore::Document document{request->path, request->title,
                                               request->text != nullptr ? *request->text : std::string(),
                                               request->stamp};
        outcome.written = put_(key, document, &outcome.error);
        return outcome;
    } catch (const std::exception& error) {
        TLOG_ERROR(logcat::GuiConsistency, "recovery copy " << key << " not written: " << error.what());
        if (!request)
            return std::nullopt;
        return Outcome{key, request->tag, false, error.what()};
    }
}

} // namespace talvor
