#pragma once

namespace talvor::platform {

// Lets the calling thread yield to interactive work (background copies, loaders). Best effort: a
// system that refuses leaves the priority as it was.
void lowerCurrentThreadPriority();

} // namespace talvor::platform
