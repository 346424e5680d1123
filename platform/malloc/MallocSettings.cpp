// Compiled into every executable that links mimalloc (cmake/TalvorMalloc.cmake), not into a library:
// its settings must be made before the program's first large allocations.
#include <mimalloc.h>

#include <cstdlib>

namespace talvor {

namespace {

// The parse and load keep hundreds of megabytes of fresh memory; on a virtual machine each first
// touch of a 4 KB page costs microseconds, so the allocator's segments ask for transparent huge
// pages (the kernel's madvise mode serves them; without it the call changes nothing). The allocator's
// own environment variable still decides when it is set, so the two can be measured side by side.
struct MallocSettings {
    MallocSettings() {
        if (std::getenv("MIMALLOC_LARGE_OS_PAGES") == nullptr)
            mi_option_enable(mi_option_large_os_pages);
        // By default a thread's first segment is made usable a piece at a time on small pages,
        // and the parse thread's memory then came 4 KB per first touch (40,000 faults in the
        // source model's driver pass, against 4,700 with every segment on huge pages).
        if (std::getenv("MIMALLOC_EAGER_COMMIT_DELAY") == nullptr)
            mi_option_set(mi_option_eager_commit_delay, 0);
    }
};

const MallocSettings settings;

} // namespace

} // namespace talvor
