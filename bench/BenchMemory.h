#pragma once

#include <cstddef>
#include <string>

namespace talvor {

// What the benchmarks measure memory with, whichever allocator the executables link
// (cmake/TalvorMalloc.cmake): glibc's mallinfo2 sees nothing of a replacement's blocks.
namespace bench {

// The process's resident set now, in bytes.
std::size_t residentBytes();
// What the allocator holds for the program, by its own count: glibc's bytes in use, or
// mimalloc's committed bytes (its pages, free slots inside them included).
std::size_t heapBytes();
// The allocator the build linked, "system" or "mimalloc", with " (not serving malloc)" added when
// a block from malloc did not come from it.
std::string mallocDescription();

} // namespace bench

} // namespace talvor
