#include "classpath/JarAccessMutex.h"

platform::RecursiveTimedMutex& JarAccessMutex() {
    static platform::RecursiveTimedMutex mutex;
    return mutex;
}
