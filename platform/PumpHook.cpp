#include "platform/PumpHook.h"

#include "platform/Clock.h"
#include "platform/LockOrder.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

namespace talvor::platform {

namespace {

constexpr std::uint64_t kNoThread = 0;

std::atomic<std::uint64_t> mainThreadId{kNoThread};

std::mutex& pumpMutex() {
    static std::mutex instance;
    return instance;
}

std::function<void()>& installedPump() {
    static std::function<void()> instance;
    return instance;
}

} // namespace

void setMainThread() {
    mainThreadId.store(currentThreadId());
}

void clearMainThread() {
    mainThreadId.store(kNoThread);
}

bool isMainThread() {
    const std::uint64_t id = mainThreadId.load();
    return id != kNoThread && id == currentThreadId();
}

void installPumpHook(std::function<void()> pump) {
    std::lock_guard<std::mutex> held(pumpMutex());
    installedPump() = std::move(pump);
}

void removePumpHook() {
    std::lock_guard<std::mutex> held(pumpMutex());
    installedPump() = nullptr;
}

void pumpPendingEvents() {
    if (!isMainThread())
        return;
    std::function<void()> pump;
    {
        // Run a copy outside the lock: the pump may wait, or install another pump.
        std::lock_guard<std::mutex> held(pumpMutex());
        pump = installedPump();
    }
    if (pump)
        pump();
}

bool waitPumping(SyncObject& object, std::uint32_t timeoutMs, std::uint32_t sliceMs) {
    // The pump runs any handler, and the holder of what is waited for may want the leaf.
    LockOrder::requireNoLeaf("a wait for a lock");
    std::uint32_t remaining = timeoutMs;
    // A zero slice would never use up a finite time-out.
    std::uint32_t slice = isMainThread() ? std::max<std::uint32_t>(sliceMs, 1) : timeoutMs;
    do {
        if (remaining != SyncObject::kInfinite) {
            slice = std::min(slice, remaining);
            remaining -= slice;
        }
        if (object.lock(slice))
            return true;
        pumpPendingEvents();
        if (object.isAborted())
            return false;
    } while (remaining != 0);
    return false;
}

} // namespace talvor::platform
