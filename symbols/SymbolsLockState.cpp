/*
 * Builds a readers-writer lock, with a batch lock on top, from mutexes and semaphores that give up
 * on one shared abort flag. Readers and writers both pass gate_: a reader gives it back once
 * inside, a writer keeps it until its unlock, so newcomers of either sort wait behind a writer.
 * noReaders_ stays taken while there are readers, which makes a writer wait for the last of them.
 * The serialize lock takes the write lock briefly at both ends of a batch, to start and to publish
 * the change set in deltas_. shutdown() raises the abort flag first and then polls until the
 * holders let go.
 */
#include "symbols/SymbolsLockState.h"

#include "core/LogLine.h"
#include "platform/Clock.h"
#include "platform/LockOrder.h"
#include "platform/PumpHook.h"
#include "platform/SingleLock.h"
#include "symbols/DeltaSlot.h"

#include <chrono>

namespace talvor {

namespace {

constexpr std::uint32_t kReadUnits = 0x7FFFFFFF;
constexpr auto kShutdownPoll = std::chrono::milliseconds(10);

// Constant-initialized, so still readable while other statics are destroyed after the lock.
std::atomic<SymbolsLockState*> aliveGlobal{nullptr};

} // namespace

// The three public locks are declared before abort_ and gate_ and are built before them, so their
// constructors may take the addresses of these members but must not use them yet.
SymbolsLockState::SymbolsLockState(DeltaSlot& deltas)
    : readSemaphore(*this), writeMutex(*this), serializeSemaphore(*this), deltas_(deltas) {
    gate_.setAbortFlag(&abort_);
    noReaders_.setAbortFlag(&abort_);
}

SymbolsLockState::~SymbolsLockState() {
    SymbolsLockState* self = this;
    aliveGlobal.compare_exchange_strong(self, nullptr);
}

SymbolsLockState& SymbolsLockState::global() {
    static SymbolsLockState state(DeltaSlot::global());
    // A static initializer runs once, so the pointer is published on the first call only and is
    // not set again after the destructor has cleared it.
    static const bool published = (aliveGlobal.store(&state), true);
    (void)published;
    return state;
}

SymbolsLockState* SymbolsLockState::globalIfAlive() {
    return aliveGlobal.load();
}

bool SymbolsLockState::waitPumping(std::uint32_t timeoutMs, platform::SyncObject& object) {
    return platform::waitPumping(object, timeoutMs, kPumpSliceMs);
}

bool SymbolsLockState::shutdown(std::uint32_t timeoutMs) {
    // Raised before the token is asked for, so that waits give up even on a call that returns
    // false. The token gets no abort flag and is never given back, so just one call passes it.
    abort_.store(true);
    if (!shutdownToken_.lock(0))
        return false;
    const std::uint64_t deadline = platform::monotonicMilliseconds() + timeoutMs;
    while (serializeSemaphore.held.load() || writeMutex.depth_.load() > 0) {
        if (timeoutMs != kInfinite && platform::monotonicMilliseconds() >= deadline) {
            TLOG_WARNING(talvor::logcat::AuxiliaryCoreLogic, "symbol database still locked at shut-down");
            return false;
        }
        std::this_thread::sleep_for(kShutdownPoll);
    }
    return true;
}

// ---- ReadSemaphore ----

SymbolsLockState::ReadSemaphore::ReadSemaphore(SymbolsLockState& state)
    : semaphore_(kReadUnits, kReadUnits), state_(state) {
    semaphore_.setAbortFlag(&state.abort_);
}

bool SymbolsLockState::ReadSemaphore::lock(std::uint32_t timeoutMs) {
    if (state_.isAborted())
        return false;
    if (!waitPumping(timeoutMs, state_.gate_))
        return false;
    if (!waitPumping(kInfinite, semaphore_)) {
        state_.gate_.unlock();
        return false;
    }
    // Readers enter one at a time, as the gate is held up to the end; the first takes noReaders_
    // for them all. The count's lock is a leaf mutex, so it is let go before that wait.
    bool first = false;
    {
        std::lock_guard<platform::LeafMutex> counting(state_.readerCountLock_);
        first = state_.readerCount_++ == 0;
    }
    if (first && !waitPumping(kInfinite, state_.noReaders_)) {
        {
            std::lock_guard<platform::LeafMutex> counting(state_.readerCountLock_);
            --state_.readerCount_;
        }
        semaphore_.unlock();
        state_.gate_.unlock();
        return false;
    }
    state_.gate_.unlock();
    return true;
}

bool SymbolsLockState::ReadSemaphore::unlock() {
    if (!semaphore_.unlock())
        return false;
    bool last = false;
    {
        std::lock_guard<platform::LeafMutex> counting(state_.readerCountLock_);
        last = --state_.readerCount_ == 0;
    }
    if (last)
        state_.noReaders_.unlock();
    return true;
}

// ---- WriteMutex ----

SymbolsLockState::WriteMutex::WriteMutex(SymbolsLockState& state) : state_(state) {
    mutex_.setAbortFlag(&state.abort_);
}

bool SymbolsLockState::WriteMutex::lock(std::uint32_t timeoutMs) {
    if (state_.isAborted())
        return false;
    if (!waitPumping(timeoutMs, state_.gate_))
        return false;
    // Waits for the last reader, then gives noReaders_ back at once: the gate, kept until
    // unlock(), already holds new readers off. A nested lock takes the same path, since gate_ and
    // mutex_ are recursive. Each of the three waits gets the whole timeoutMs.
    if (!waitPumping(timeoutMs, state_.noReaders_)) {
        state_.gate_.unlock();
        return false;
    }
    const bool acquired = waitPumping(timeoutMs, mutex_);
    state_.noReaders_.unlock();
    if (!acquired) {
        state_.gate_.unlock();
        return false;
    }
    held.store(true);
    ++depth_;
    return true;
}

bool SymbolsLockState::WriteMutex::unlock() {
    if (!mutex_.isHeldByCurrentThread())
        return false;
    held.store(false);
    const bool gateReleased = state_.gate_.unlock();
    const bool released = gateReleased && mutex_.unlock();
    if (released)
        --depth_;
    return released;
}

// ---- SerializeSemaphore ----

SymbolsLockState::SerializeSemaphore::SerializeSemaphore(SymbolsLockState& state) : state_(state) {
    semaphore_.setAbortFlag(&state.abort_);
}

bool SymbolsLockState::SerializeSemaphore::lock(std::uint32_t timeoutMs) {
    if (state_.isAborted())
        return false;
    {
        std::lock_guard<platform::LeafMutex> holder(holderLock_);
        if (held.load() && holder_ == std::this_thread::get_id()) {
            TLOG_ERROR(talvor::logcat::CoreConsistency,
                       "serialize lock requested again by the thread that holds it; request refused");
            return false;
        }
    }
    // The holder of a batch takes the write lock to publish it: a thread that waits for the batch
    // under the write lock may wait for ever.
    if (timeoutMs != 0 && state_.writeMutex.isHeldByCurrentThread())
        platform::LockOrder::breach("the serialize lock requested while the write lock is held");
    if (!waitPumping(timeoutMs, semaphore_))
        return false;
    // The new change set starts under the write lock. When shut-down refuses that lock, the
    // semaphore has to go back, or the batch lock would stay taken with no holder.
    platform::SingleLock writing(state_.writeMutex, true);
    if (!writing.isLocked()) {
        semaphore_.unlock();
        return false;
    }
    {
        std::lock_guard<platform::LeafMutex> holder(holderLock_);
        holder_ = std::this_thread::get_id();
    }
    held.store(true);
    state_.deltas_.startNewDelta();
    return true;
}

bool SymbolsLockState::SerializeSemaphore::unlock() {
    {
        // Once shut-down refuses the write lock, the change set is dropped, not published without
        // the lock.
        platform::SingleLock writing(state_.writeMutex, true);
        if (writing.isLocked())
            state_.deltas_.publishCurrentDelta();
        else
            state_.deltas_.discardCurrentDelta();
    }
    {
        // Holder and flag are cleared before the semaphore is released; done afterwards, this
        // could wipe out what the next holder has recorded.
        std::lock_guard<platform::LeafMutex> holder(holderLock_);
        holder_ = std::thread::id();
    }
    held.store(false);
    return semaphore_.unlock();
}

void SymbolsLockState::SerializeSemaphore::adoptByCurrentThread() {
    std::lock_guard<platform::LeafMutex> holder(holderLock_);
    if (held.load())
        holder_ = std::this_thread::get_id();
}

} // namespace talvor
