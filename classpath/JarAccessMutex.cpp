#include "classpath/JarAccessMutex.h"

namespace talvor {

platform::RecursiveTimedMutex& JarAccessMutex() {
    static platform::RecursiveTimedMutex mutex;
    return mutex;
}

} // namespace talvor
