/*
 * Runs a syntax check on a worker thread and collects what it found. Control goes from start
 * through join to take, which hands the result out once, under the tick given to start. The
 * callback passed to start has run by the time join returns.
 */
#include "editors/language/SyntaxCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace talvor {

namespace {

std::optional<SyntaxCheck::Result> waitFor(SyntaxCheck& check) {
    check.join();
    return check.take();
}

TEST(SyntaxCheck, FindsTheErrorsOfATextOnAWorker) {
    SyntaxCheck check;
    std::atomic<int> wakeUps{0};
    ASSERT_TRUE(check.start("class A {\n    int x = ;\n}\n", 7, 8, [&] { ++wakeUps; }));
    const auto result = waitFor(check);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->tick, 7u);
    ASSERT_FALSE(result->errors.empty());
    EXPECT_EQ(result->errors[0].startLine, 1);
    EXPECT_EQ(result->errors[0].startColumn, 12);
    EXPECT_FALSE(result->errors[0].message.empty());
    EXPECT_EQ(wakeUps.load(), 1);
    EXPECT_FALSE(check.take()) << "taken once";

    ASSERT_TRUE(check.start("class A {\n}\n", 8, 8));
    const auto clean = waitFor(check);
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean->tick, 8u);
    EXPECT_TRUE(clean->errors.empty());
}

TEST(SyntaxCheck, ADestroyedCheckWaitsForItsWorker) {
    std::string big = "class A {\n";
    for (int i = 0; i < 3000; ++i)
        big += "    int f" + std::to_string(i) + " = ;\n";
    big += "}\n";
    std::atomic<bool> finished{false};
    {
        // The flag is declared outside this scope, so the worker can still set it while the
        // destructor waits.
        SyntaxCheck check;
        ASSERT_TRUE(check.start(big, 1, 8, [&] { finished = true; }));
        EXPECT_FALSE(check.start("class B {}", 2, 8)) << "one check at a time";
    }
    EXPECT_TRUE(finished.load());
}

} // namespace

} // namespace talvor
