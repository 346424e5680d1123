#pragma once

// Drives an IteratorProtocol over sorted keys: skips the keys below a wanted one and finds the
// run of keys equal to it, so that a wanted key asked again walks the same run again.
//
// The user's loop, for each wanted key in ascending order:
//   scanner.wanted = key;
//   if (scanner.skipLess() && scanner.currentEquals()) {
//       scanner.nextEqualRun();
//       do { use(scanner.iterator->current()); } while (scanner.advanceInRun());
//       scanner.skipRestOfRun();
//   }
// The cursor then rests on the last element of the run.

#include "core/IteratorProtocol.h"

#include <cstdint>

namespace talvor {

class IteratorKeyScanner {
public:
    using Key = TypesForIterator::Key;
    using Less = bool (*)(Key a, Key b);

    // A plain record filled in by its user.
    IteratorProtocol* iterator = nullptr;
    Less less = nullptr;
    // Set by the user from iterator->isValid() before the first call.
    bool valid = false;
    Key wanted = nullptr;
    Key runKey = nullptr;
    std::int32_t runLength = 0; // 0 before the first run
    std::int32_t remaining = 0; // elements of the run from the cursor to its end

    // Advances while the current key is below `wanted`; clears `valid` when the iterator runs
    // out. Returns `valid`.
    bool skipLess();
    // True when `valid` and the current key equals `wanted` (neither is below the other).
    bool currentEquals() const;
    // Called on a key equal to `wanted`: records the run starting here, or, for the key of the
    // recorded run, returns to the run's start.
    void nextEqualRun();
    // Steps to the next element of the run; false on its last element.
    bool advanceInRun();
    // Moves to the last element of the recorded run.
    void skipRestOfRun();

private:
    bool equal(Key a, Key b) const { return !less(a, b) && !less(b, a); }
    void step();
};

} // namespace talvor
