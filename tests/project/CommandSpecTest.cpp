#include "project/build/CommandSpec.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

TEST(CommandSpecTest, QuotesOnlyWhatAShellWouldRead) {
    struct Case {
        std::string argument;
        std::string shown;
    };
    const Case cases[] = {
        {"/usr/bin/java", "/usr/bin/java"},
        {"-Dx=1", "-Dx=1"},
        {"", "''"},
        {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},
        {"$(x)", "'$(x)'"},
        {"a;b", "'a;b'"},
        {"Ünïcode", "Ünïcode"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shellQuoteForDisplay(c.argument), c.shown) << c.argument;
    }
    CommandSpec spec;
    spec.argv = {"java", "-cp", "/a b:/c", "Main", ""};
    EXPECT_EQ(spec.quotedForDisplay(), "java -cp '/a b:/c' Main ''");
}

} // namespace
} // namespace talvor
