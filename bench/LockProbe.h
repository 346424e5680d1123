#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

namespace talvor {

// A thread that takes the symbol model's write lock every few milliseconds, as the user interface
// does for every symbol access, and records how long each take had to wait, per phase of the work
// measured. The longest wait is the longest single hold of the lock by the others: what the user
// would feel.
class LockProbe {
public:
    enum Phase { kScan = 0, kLoad = 1 };

    explicit LockProbe(std::chrono::milliseconds interval);
    LockProbe(const LockProbe&) = delete;
    LockProbe& operator=(const LockProbe&) = delete;
    ~LockProbe();

    void setPhase(Phase phase) { phase_.store(phase); }
    // Ends the probing; the figures below are read after it.
    void stop();

    std::chrono::milliseconds interval() const { return interval_; }
    double longestMs(Phase phase) const;
    // The wait that `share` (0 to 1) of the takes of the phase did not exceed.
    double percentileMs(Phase phase, double share) const;
    std::size_t probes(Phase phase) const { return waits_[phase].size(); }

private:
    void run();

    const std::chrono::milliseconds interval_;
    std::atomic<bool> probing_{true};
    std::atomic<Phase> phase_{kScan};
    std::vector<double> waits_[2];
    std::thread thread_;
};

} // namespace talvor
