/*
 * Walks a sorted cursor alongside ascending wanted keys. The first meeting with a key counts its
 * run by reading ahead, then goes back to the mark at its start. The same key asked again reuses
 * that mark and count, so no other mark may be set on the iterator in between.
 */
#include "core/IteratorKeyScanner.h"

namespace talvor {

void IteratorKeyScanner::step() {
    iterator->advance();
    if (!iterator->isValid()) {
        valid = false;
    }
}

bool IteratorKeyScanner::skipLess() {
    if (valid && !iterator->isValid()) {
        valid = false;
    }
    while (valid && less(iterator->key(), wanted)) {
        step();
    }
    return valid;
}

bool IteratorKeyScanner::currentEquals() const {
    return valid && iterator->isValid() && equal(iterator->key(), wanted);
}

void IteratorKeyScanner::nextEqualRun() {
    if (runLength != 0 && equal(wanted, runKey)) {
        // The same key again: walk the same run again. A run of one is still under the cursor.
        if (runLength >= 2) {
            iterator->reset();
            valid = true;
        }
        remaining = runLength;
        return;
    }
    iterator->mark();
    runKey = iterator->key();
    std::int32_t count = 1;
    iterator->advance();
    while (iterator->isValid() && equal(iterator->key(), runKey)) {
        ++count;
        iterator->advance();
    }
    runLength = count;
    remaining = count;
    // Counting left the cursor past the run, perhaps at the end; going back keeps `valid` true.
    iterator->reset();
}

bool IteratorKeyScanner::advanceInRun() {
    if (remaining <= 1) {
        return false;
    }
    step();
    --remaining;
    return valid;
}

void IteratorKeyScanner::skipRestOfRun() {
    if (runLength == 0) {
        return;
    }
    while (valid && remaining > 1) {
        step();
        --remaining;
    }
}

} // namespace talvor
