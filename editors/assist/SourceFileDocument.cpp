#include "editors/assist/SourceFileDocument.h"

#include "platform/PumpHook.h"

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace talvor {

SourceFileDocument::SourceFileDocument(FileRef file, std::uint64_t parsedTick)
    : file_(std::move(file)), stamp_{parsedTick, file_ ? file_->treeGeneration() : 0} {}

std::uint64_t SourceFileDocument::parseStamp() const {
    const std::lock_guard<std::mutex> guard(stampLock_);
    if (file_ && file_->treeGeneration() != stamp_.generation)
        return 0;
    return stamp_.tick;
}

void SourceFileDocument::reparse(const TextModel& text, std::uint64_t tick, bool onUiThread,
                                 const ThreadStopSync* stop) {
    if (!file_)
        return;
    // A re-parse already running on this thread (the UI thread pumping events inside it) is not
    // waited for: the request finds the model not yet of its text.
    if (reparser_.load() == std::this_thread::get_id())
        return;
    std::unique_lock<std::mutex> guard(reparsing_, std::defer_lock);
    if (onUiThread) {
        // A worker's parse may wait for the JDK's classes or the database: the UI thread goes on
        // handling its events meanwhile.
        while (!guard.try_lock()) {
            if (stop != nullptr && stop->stopRequested())
                return;
            platform::pumpPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMs));
        }
    } else {
        guard.lock();
    }
    reparser_ = std::this_thread::get_id();
    struct Leave {
        std::atomic<std::thread::id>& reparser;
        ~Leave() { reparser = std::thread::id(); }
    } leave{reparser_};
    if (tick <= parseStamp())
        return;
    const std::uint64_t before = file_->treeGeneration();
    std::istringstream in{std::string(text.characters())};
    file_->parseEditorText(in, text.tabWidth(), stop, 0, 0);
    // This parse clears the tree once; more clears mean another parse (or a failure) came in between,
    // and which tree stays is not known: the next request parses again.
    const std::uint64_t after = file_->treeGeneration();
    const std::lock_guard<std::mutex> stamping(stampLock_);
    stamp_ = Stamp{tick, after == before + 1 ? after : kForeignTree};
}

} // namespace talvor
