#pragma once

#include "platform/ManualResetEvent.h"
#include "platform/SyncObject.h"

#include <cstdint>
#include <stdexcept>
#include <thread>

namespace talvor {

namespace testsupport {

// Locks a sync object on a thread of its own and holds it until `release` is set; by the time the
// constructor returns the object is held. The destructor sets `release` and joins.
class HoldingThread {
public:
    HoldingThread(platform::SyncObject& object, platform::ManualResetEvent& release) : release_(release) {
        platform::ManualResetEvent held;
        thread_ = std::thread([&object, &held, &release] {
            object.lock();
            held.set();
            release.wait(kHoldLimitMs);
            object.unlock();
        });
        if (!held.wait(kHoldLimitMs)) {
            release.set();
            thread_.join();
            throw std::runtime_error("the holding thread did not get the object");
        }
    }
    ~HoldingThread() {
        release_.set();
        thread_.join();
    }
    HoldingThread(const HoldingThread&) = delete;
    HoldingThread& operator=(const HoldingThread&) = delete;

private:
    // Only a hung test reaches it.
    static constexpr std::uint32_t kHoldLimitMs = 10000;

    platform::ManualResetEvent& release_;
    std::thread thread_;
};

} // namespace testsupport

} // namespace talvor
