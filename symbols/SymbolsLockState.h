#pragma once

#include "platform/LeafMutex.h"
#include "platform/RecursiveTimedMutex.h"
#include "platform/Semaphore.h"
#include "platform/SyncObject.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace talvor {

class DeltaSlot;

// The one lock of the symbol database.
// - writeMutex: exclusive, re-entrant for its holder; taken by every reader and writer of the model.
// - serializeSemaphore: held for a whole batch of changes; taking it starts a new change set and
//   releasing it publishes that set. Not re-entrant, and may be released by another thread.
// - readSemaphore: a shared mode that no caller takes today.
// Lock order (docs/DEVELOPING.md): serializeSemaphore before writeMutex, then at most one leaf
// mutex (the Delta slot's, the Delta queue's, the counters here), which nothing waits, pumps or
// frees a change set under; platform::LockOrder reports breaches of the leaves' rule and the serialize
// lock asked for under the write lock. On the UI thread every wait runs in 200 ms slices with the UI
// pump run between them. Once aborted (shut-down) every lock request fails at once and waits in
// progress give up; a caller whose lock failed gives up its work.
class SymbolsLockState {
public:
    static constexpr std::uint32_t kPumpSliceMs = 200;
    static constexpr std::uint32_t kInfinite = platform::SyncObject::kInfinite;

    class ReadSemaphore : public platform::SyncObject {
    public:
        explicit ReadSemaphore(SymbolsLockState& state);
        bool lock(std::uint32_t timeoutMs = kInfinite) override;
        bool unlock() override;

    private:
        platform::Semaphore semaphore_;
        SymbolsLockState& state_;
    };

    class WriteMutex : public platform::SyncObject {
    public:
        explicit WriteMutex(SymbolsLockState& state);
        bool lock(std::uint32_t timeoutMs = kInfinite) override;
        bool unlock() override;
        bool isHeldByCurrentThread() const { return mutex_.isHeldByCurrentThread(); }

        std::atomic<bool> held{false};

    private:
        friend class SymbolsLockState;
        platform::RecursiveTimedMutex mutex_;
        SymbolsLockState& state_;
        std::atomic<int> depth_{0};
    };

    class SerializeSemaphore : public platform::SyncObject {
    public:
        explicit SerializeSemaphore(SymbolsLockState& state);
        // Fails (and logs) when the calling thread already holds it, instead of waiting for ever.
        bool lock(std::uint32_t timeoutMs = kInfinite) override;
        // Publishes the batch's change set, then releases; any thread may release.
        bool unlock() override;
        // A thread that received the semaphore from the thread that took it records itself as its holder.
        void adoptByCurrentThread();

        std::atomic<bool> held{false};

    private:
        platform::Semaphore semaphore_;
        SymbolsLockState& state_;
        platform::LeafMutex holderLock_{"the serialize lock's holder"};
        std::thread::id holder_;
    };

    // `deltas` receives the start and the publication of every batch; it outlives this lock.
    explicit SymbolsLockState(DeltaSlot& deltas);
    SymbolsLockState(const SymbolsLockState&) = delete;
    SymbolsLockState& operator=(const SymbolsLockState&) = delete;
    ~SymbolsLockState();

    // The database's lock, built on first use together with the current-Delta slot it feeds.
    static SymbolsLockState& global();
    // The global lock once built and until it is destroyed at exit; null otherwise.
    static SymbolsLockState* globalIfAlive();

    // Locks `object` within timeoutMs: on the UI thread in 200 ms slices with the pump between them.
    static bool waitPumping(std::uint32_t timeoutMs, platform::SyncObject& object);

    bool isAborted() const { return abort_.load(); }
    // True while a thread waits for the write lock or a read lock behind the write lock's holder.
    bool hasWaiters() const { return gate_.hasWaiters(); }
    // Shut-down: every later request fails and every wait gives up; then waits (at most timeoutMs)
    // until the holders have let go. Runs once: false for a second call or when holders remain.
    bool shutdown(std::uint32_t timeoutMs);

    DeltaSlot& deltas() { return deltas_; }

    ReadSemaphore readSemaphore;
    WriteMutex writeMutex;
    SerializeSemaphore serializeSemaphore;

private:
    DeltaSlot& deltas_;
    platform::LeafMutex readerCountLock_{"the reader count"};
    int readerCount_ = 0;
    std::atomic<bool> abort_{false};
    platform::RecursiveTimedMutex gate_;
    // Taken by the first shared holder, given back by the last; any thread may give it back.
    platform::Semaphore noReaders_{1, 1};
    platform::Semaphore shutdownToken_{1, 1};
};

} // namespace talvor
