#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

// Flushes files that were written without waiting for the disk (a save on the UI thread) to the
// disk on a thread of its own, in the order they came; the destructor (the program's exit, for the
// global queue) flushes what is left first. The close of the program does not wait for it beyond
// that: the text is in place, only its way to the disk is pending. A file that cannot be flushed
// (gone meanwhile, a disk error) is logged and counted, and the rest go on.
class DiskFlushQueue {
public:
    // The program's queue.
    static DiskFlushQueue& global();

    DiskFlushQueue();
    ~DiskFlushQueue();
    DiskFlushQueue(const DiskFlushQueue&) = delete;
    DiskFlushQueue& operator=(const DiskFlushQueue&) = delete;

    void add(std::string path);
    // Waits until every file added before the call is flushed, at most timeoutMs; whether it was.
    bool waitFlushed(std::uint32_t timeoutMs);
    // "PATH: why" of each file that could not be flushed so far.
    std::vector<std::string> failures() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::uint64_t added_ = 0;
    std::uint64_t flushed_ = 0;
    std::vector<std::string> failures_;
    bool ending_ = false;
    std::thread worker_;
};

} // namespace talvor
