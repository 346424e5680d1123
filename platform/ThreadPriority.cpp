#include "platform/ThreadPriority.h"

#include "platform/Clock.h"

#include <sys/resource.h>

namespace talvor::platform {

void lowerCurrentThreadPriority() {
    // On Linux the nice value belongs to the thread named by its kernel id.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(currentThreadId()), 5);
}

} // namespace talvor::platform
