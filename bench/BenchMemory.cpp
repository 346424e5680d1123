/*
 * Reads the process's memory from two sides, the kernel's page count and the allocator's own
 * statistics. TALVOR_MALLOC_MIMALLOC picks at compile time which allocator is asked.
 */
#include "bench/BenchMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#if defined(TALVOR_MALLOC_MIMALLOC)
#include <mimalloc.h>

#endif

namespace talvor {

namespace bench {

std::size_t residentBytes() {
    // Both counts in statm are in pages, hence the factor from sysconf; if the file cannot be
    // read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::size_t heapBytes() {
#if defined(TALVOR_MALLOC_MIMALLOC)
    std::size_t elapsed = 0, user = 0, system = 0, rss = 0, peakRss = 0, commit = 0, peakCommit = 0,
                faults = 0;
    mi_process_info(&elapsed, &user, &system, &rss, &peakRss, &commit, &peakCommit, &faults);
    return commit;
#else
    const struct mallinfo2 info = ::mallinfo2();
    // uordblks leaves out the blocks glibc maps one by one, so hblkhd is added.
    return info.uordblks + info.hblkhd;
#endif
}

std::string mallocDescription() {
    const std::string name = TALVOR_MALLOC_NAME;
#if defined(TALVOR_MALLOC_MIMALLOC)
    void* block = std::malloc(16);
    const bool serving = mi_is_in_heap_region(block);
    std::free(block);
#else
    // glibc counts a block of its own that is too large for its heap as a mapped one.
    const struct mallinfo2 before = ::mallinfo2();
    // volatile keeps the optimizer from dropping the malloc and free pair, without which hblkhd
    // could not grow.
    void* volatile large = std::malloc(1 << 20);
    const bool serving = ::mallinfo2().hblkhd > before.hblkhd;
    std::free(large);
#endif
    return serving ? name : name + " (not serving malloc)";
}

} // namespace bench

} // namespace talvor
