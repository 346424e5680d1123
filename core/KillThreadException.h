#pragma once

namespace talvor {

// Thrown by value inside a worker to unwind it when a stop has been requested; the thread's
// root catches it by reference and ends cleanly.
class KillThreadException {};

} // namespace talvor
