/*
 * Checks that two shared lookup tables are filled by one caller while several threads ask at once,
 * and that each caller sees them complete when its call returns.
 */
#include "symbols/MarkupMaps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using namespace std::chrono_literals;

// One thread runs the fill and the others must wait for it. The pause inside the fill keeps it
// open long enough for the calls to overlap.
TEST(MarkupMapsTest, FilledOnceWhateverTheThreads) {
    MarkupMaps maps;
    EXPECT_TRUE(maps.sets().empty());
    EXPECT_TRUE(maps.elements().empty());
    std::atomic<int> fills{0};
    std::vector<std::thread> threads;
    std::atomic<int> seen{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            maps.fillOnce([&](MarkupMaps::SetMap& sets, MarkupMaps::Map& elements) {
                ++fills;
                std::this_thread::sleep_for(10ms);
                sets["s"] = "one set";
                elements["br"] = MarkupMaps::Element{"F"};
            });
            // Every caller finds the tables whole once its call returns.
            if (maps.elements().count("br") == 1 && maps.sets().count("s") == 1)
                ++seen;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(fills.load(), 1);
    EXPECT_EQ(seen.load(), 8);
    // Once the tables are filled, a later function is not run, so its "hr" never appears.
    maps.fillOnce([](MarkupMaps::SetMap&, MarkupMaps::Map& elements) { elements["hr"] = {"F"}; });
    EXPECT_EQ(maps.elements().count("hr"), 0u);
}

} // namespace

} // namespace talvor
