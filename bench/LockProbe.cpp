/*
 * Times how long a background thread waits for the symbol model's write mutex, and sorts the waits
 * of each phase. The sorting happens only once the probing loop has ended, so the figures depend
 * on stop(), which clears the flag and joins the thread. A take that fails ends the loop early and
 * records no wait.
 */
#include "LockProbe.h"

#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

namespace talvor {

LockProbe::LockProbe(std::chrono::milliseconds interval) : interval_(interval), thread_([this] { run(); }) {}

LockProbe::~LockProbe() {
    stop();
}

void LockProbe::stop() {
    probing_.store(false);
    if (thread_.joinable())
        thread_.join();
}

double LockProbe::longestMs(Phase phase) const {
    return waits_[phase].empty() ? 0 : waits_[phase].back();
}

double LockProbe::percentileMs(Phase phase, double share) const {
    const std::vector<double>& waits = waits_[phase];
    if (waits.empty())
        return 0;
    // Rounds down into the ascending waits: ten waits at share 0.95 give 0.95 * 9 = 8.55, so
    // element 8.
    return waits[static_cast<std::size_t>(share * static_cast<double>(waits.size() - 1))];
}

void LockProbe::run() {
    using Clock = std::chrono::steady_clock;
    while (probing_.load()) {
        const Phase phase = phase_.load();
        const auto start = Clock::now();
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            if (!writing.isLocked())
                break;
        }
        waits_[phase].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(interval_);
    }
    for (std::vector<double>& waits : waits_)
        std::sort(waits.begin(), waits.end());
}

} // namespace talvor
