#pragma once

#include "platform/SyncObject.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

// An event that stays signalled once set, releasing every waiter, until someone resets it.
namespace talvor::platform {

class ManualResetEvent : public SyncObject {
public:
    explicit ManualResetEvent(bool initiallySet = false);

    void set();
    void reset();
    bool isSet() const;
    // True once the event is signalled within the time-out; false on time-out or abort.
    bool wait(std::uint32_t timeoutMs = kInfinite);

    // As a sync object: locking waits for the signal, unlocking gives nothing back.
    bool lock(std::uint32_t timeoutMs = kInfinite) override;
    bool unlock() override;

private:
    mutable std::mutex state_;
    std::condition_variable signalled_;
    bool set_;
};

} // namespace talvor::platform
