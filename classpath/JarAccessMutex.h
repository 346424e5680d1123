#pragma once

#include "platform/RecursiveTimedMutex.h"

namespace talvor {

// The one process-wide archive lock: whoever reads an archive of the package index holds it from
// JarReaderCache::acquireJar to the end of its JarLease, so at most one thread reads archives at a
// time. Re-entrant for its holder. Made on first use, so static start-up order does not matter.
// Lock order: the symbol database's write lock, then this, then a cache's own mutex.
platform::RecursiveTimedMutex& JarAccessMutex();

} // namespace talvor
