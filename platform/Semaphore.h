#pragma once

#include "platform/SyncObject.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore that belongs to no thread: any thread may release what another acquired.
namespace talvor::platform {

class Semaphore : public SyncObject {
public:
    // Starts with `initial` free units (clamped to `maximum`); `maximum` is at least 1.
    explicit Semaphore(std::uint32_t initial = 1, std::uint32_t maximum = 1);

    // Takes one unit.
    bool lock(std::uint32_t timeoutMs = kInfinite) override;
    // Gives one unit back; false, changing nothing, when all `maximum` units are already free.
    bool unlock() override;

    std::uint32_t available() const;

private:
    mutable std::mutex state_;
    std::condition_variable released_;
    std::uint32_t count_;
    const std::uint32_t maximum_;
};

} // namespace talvor::platform
