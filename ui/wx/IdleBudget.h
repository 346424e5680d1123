#pragma once

#include <cstdint>

namespace talvor {

// One idle call's time for the work that windows behind do in slices (the colouring and folding of
// files not in front). Each such window asks before its slice: the first slice of a call always
// runs, so the work goes on; further ones only while the call is within its budget, so that ten
// files at work at once do not add up to one long stall. A window turned away asks for the next
// idle call. The call's start is taken from the application's own idle event, which comes first in
// every idle call.
class IdleBudget {
public:
    static constexpr std::uint64_t kBudgetMs = 12;

    // Whether a slice may run in this idle call.
    static bool allows();
    // A slice ran from startMs until now; one that took no time leaves the budget alone.
    static void spent(std::uint64_t startMs);
};

} // namespace talvor
