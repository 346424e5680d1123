#pragma once

#include "platform/SyncObject.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// A mutex owned by the thread that locked it, which may lock it again (each lock matched by an unlock).
namespace talvor::platform {

class RecursiveTimedMutex : public SyncObject {
public:
    RecursiveTimedMutex() = default;

    bool lock(std::uint32_t timeoutMs = kInfinite) override;
    // False, changing nothing, when the calling thread does not hold the mutex.
    bool unlock() override;

    bool isHeldByCurrentThread() const;
    // True while another thread waits in lock() for the holder to let go.
    bool hasWaiters() const;

private:
    mutable std::mutex state_;
    std::condition_variable released_;
    std::thread::id owner_;
    std::uint32_t depth_ = 0;
    std::uint32_t waiters_ = 0;
};

} // namespace talvor::platform
