#include "project/build/CommandSpec.h"

#include "core/ProcessHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace talvor {
namespace {

// The command a pane or a profile dialog shows is the command that runs when it is taken over as a
// profile's own command: split again, it gives the same arguments.
TEST(CommandSpecTest, TheShownCommandRunsAsShown) {
    struct Case {
        std::vector<std::string> argv;
        std::string shown;
    };
    const Case cases[] = {
        {{"/usr/bin/java", "-Dx=1", "Main"}, "/usr/bin/java -Dx=1 Main"},
        {{"java", "-classpath", "/home/u/TALVOR Pro/projects/Demo/output/classes:", "demo.Main"},
         "java -classpath \"/home/u/TALVOR Pro/projects/Demo/output/classes:\" demo.Main"},
        {{"java", "", "it's"}, "java \"\" it's"},
        {{"say", "\"quoted\" and spaced", "\"alone\"", "mid\"dle"},
         "say \"\"\"quoted\"\" and spaced\" \"\"\"alone\"\"\" mid\"dle"},
        {{"$(x)", "a;b", "Ünïcode dir/x", "tab\tinside"}, "$(x) a;b \"Ünïcode dir/x\" tab\tinside"},
    };
    for (const Case& c : cases) {
        CommandSpec spec;
        spec.argv = c.argv;
        EXPECT_EQ(spec.quotedForDisplay(), c.shown);
        EXPECT_EQ(splitCommandLine(spec.quotedForDisplay(), std::numeric_limits<std::size_t>::max()), c.argv)
            << c.shown;
    }
}

} // namespace
} // namespace talvor
