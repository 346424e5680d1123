/*
 * Checks that termination signals are passed to a handler on a separate thread while a
 * TerminationSignals object exists, and that the default actions return once it is gone. The
 * handler and the test share the list and the thread id under one mutex. The inner block sets the
 * lifetime, so the checks after it see the state left behind.
 */
#include "platform/TerminationSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

namespace talvor::platform {
namespace {

TEST(TerminationSignalsTest, TermHangUpAndInterruptReachTheHandlerOnItsOwnThread) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<int> seen;
    std::thread::id where;
    {
        TerminationSignals signals([&](int signal) {
            std::lock_guard<std::mutex> hold(mutex);
            seen.push_back(signal);
            where = std::this_thread::get_id();
            arrived.notify_all();
        });
        ASSERT_TRUE(signals.installed());
        // A second object does not take the signals over.
        TerminationSignals second([](int) { ADD_FAILURE() << "the second object was called"; });
        EXPECT_FALSE(second.installed());

        ASSERT_EQ(std::raise(SIGTERM), 0);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        ASSERT_EQ(std::raise(SIGINT), 0);
        std::unique_lock<std::mutex> hold(mutex);
        // The wait gives up the mutex while it sleeps, so the handler can add to the list.
        ASSERT_TRUE(arrived.wait_for(hold, std::chrono::seconds(10), [&] { return seen.size() == 3; }));
        EXPECT_EQ(seen, (std::vector<int>{SIGTERM, SIGHUP, SIGINT}));
        EXPECT_NE(where, std::this_thread::get_id());
    }
    // Gone: the default actions are back.
    struct sigaction now {};
    // With no new action given, the call only reads the current one.
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

} // namespace
} // namespace talvor::platform
