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
        // A thread's first segment keeps the allocator's default: committed piecewise on small
        // pages. Committed whole on huge pages it kept up to 32 MB resident for every thread that
        // allocated at all: 40 MB more at a lone file's start, more or less with the threads that ran.
    }
};

const MallocSettings settings;

} // namespace

} // namespace talvor
