#include "symbols/ParseInstallLock.h"
#include "platform/ManualResetEvent.h"
#include "platform/SingleLock.h"
#include "support/HoldingThread.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

// A parse installed by a thread that already holds the write mutex (a tip reading a library's source)
// takes a free serialize lock, and gives up at once on a taken one: its holder needs the write mutex
// to finish, so a wait there would never end.
TEST(ParseInstallLockTest, UnderTheWriteMutexOnlyAFreeSerializeLockIsTaken) {
    SymbolsLockState& state = SymbolsLockState::global();
    {
        platform::SingleLock writing(state.writeMutex, true);
        ASSERT_TRUE(writing.isLocked());
        EXPECT_NO_THROW(ParseInstallLock installing(nullptr));
    }
    platform::ManualResetEvent release;
    testsupport::HoldingThread batch(state.serializeSemaphore, release);
    platform::SingleLock writing(state.writeMutex, true);
    // Before the fix this waited for the batch, whose end waits for this thread's write mutex.
    EXPECT_THROW(ParseInstallLock installing(nullptr), ParseInstallLock::Busy);
    writing.unlock();
}

} // namespace

} // namespace talvor
