#pragma once

#include <chrono>

namespace talvor {

namespace platform {
class SingleLock;
}

// Lets waiting threads (the user interface above all) take the symbol model's write lock between
// two steps of a long job that holds it. The lock is not fair: a job that lets go and takes it
// again at once keeps it, and a waiter never gets in. So the job lets go now and then, and then
// waits, briefly, until another thread has taken the lock.
class WriteLockHandOver {
public:
    // How often the class-path scans and the package loads let waiting threads in: a keystroke
    // should not feel a load. A hand-over with nobody waiting costs nothing.
    static constexpr std::chrono::milliseconds kJobPeriod{5};
    // With a thread waiting, the job lets go this soon: the user interface opening a project takes
    // the lock a few dozen times, and waiting out the whole period each time added up to a tenth
    // of a second at start-up while the JDK's classes were indexed.
    static constexpr std::chrono::microseconds kWaiterPeriod{500};

    // At most about so long between two hand-overs.
    explicit WriteLockHandOver(std::chrono::milliseconds period);

    // True when the period has passed since the start or the last hand-over, or a shorter one
    // while another thread waits for the lock.
    bool due() const;
    // Lets go of `writeLock`, waits a few milliseconds at most for another thread to take the write
    // lock, and takes it again (after that thread). False when it cannot be taken again (shut-down).
    // With no thread waiting for the write lock (or a read lock) or the archive lock, keeps the lock.
    // Locks the job took after the write lock are given back around the call by the job.
    bool handOver(platform::SingleLock& writeLock);

private:
    const std::chrono::milliseconds period_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace talvor
