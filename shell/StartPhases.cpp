#include "shell/StartPhases.h"

#include <algorithm>
#include <cstdio>

namespace talvor {

void StartPhases::endAt(const std::string& name, Clock::time_point at) {
    const double endMs = std::chrono::duration<double, std::milli>(at - started_).count();
    const double before = phases_.empty() ? 0 : phases_.back().endMs;
    // A phase that ends at a time before the last one's end (a clock read earlier) lasted nothing.
    phases_.push_back({name, std::max(endMs, before), std::max(endMs - before, 0.0)});
}

bool StartPhases::ended(const std::string& name) const {
    return std::any_of(phases_.begin(), phases_.end(),
                       [&](const Phase& phase) { return phase.name == name; });
}

std::string StartPhases::report() const {
    std::string text;
    char line[160];
    for (const Phase& phase : phases_) {
        std::snprintf(line, sizeof line, "phase %-16s %8.1f ms  (at %8.1f ms)\n", phase.name.c_str(),
                      phase.ms, phase.endMs);
        text += line;
    }
    return text;
}

} // namespace talvor
