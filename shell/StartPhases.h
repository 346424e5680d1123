#pragma once

#include <chrono>
#include <string>
#include <vector>

// The start's phases in the order they end, each with its time since the program's main began: the
// log of where a start spends its time, printed by `--bench` and written to the program's log.
namespace talvor {

class StartPhases {
public:
    using Clock = std::chrono::steady_clock;

    struct Phase {
        std::string name;
        double endMs = 0; // since the start
        double ms = 0;    // since the end of the phase before
    };

    explicit StartPhases(Clock::time_point started) : started_(started) {}

    // The phase `name` ends now (a name seen before ends again: the later time counts once more).
    void end(const std::string& name) { endAt(name, Clock::now()); }
    void endAt(const std::string& name, Clock::time_point at);
    bool ended(const std::string& name) const;
    const std::vector<Phase>& phases() const { return phases_; }
    // One line a phase: "phase NAME MS (at END_MS)".
    std::string report() const;

private:
    Clock::time_point started_;
    std::vector<Phase> phases_;
};

} // namespace talvor
