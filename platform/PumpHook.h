#pragma once

#include "platform/SyncObject.h"

#include <cstdint>
#include <functional>

// Waits on the UI thread must let that thread handle what other threads send it meanwhile. The UI
// registers its thread and installs a pump; headless programs have neither, and every wait is plain.
namespace talvor::platform {

// The calling thread becomes the UI thread.
void setMainThread();
// No thread is the UI thread any more.
void clearMainThread();
bool isMainThread();

// The UI's pump: handles pending events without blocking. Called only on the UI thread.
void installPumpHook(std::function<void()> pump);
void removePumpHook();
// Runs the pump when one is installed and the caller is the UI thread; otherwise does nothing.
void pumpPendingEvents();

// Locks `object` within timeoutMs (kInfinite allowed). On the UI thread the wait runs in slices of
// sliceMs with the pump run after each failed slice; elsewhere it is one wait. Gives up once the
// object is aborted.
bool waitPumping(SyncObject& object, std::uint32_t timeoutMs, std::uint32_t sliceMs);

} // namespace talvor::platform
