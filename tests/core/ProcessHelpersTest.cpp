#include "core/ProcessHelpers.h"

#include "core/ActiveProjectAccess.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <limits>

namespace talvor {

namespace {

using namespace talvor;

TEST(ProcessHelpersTest, SplitsCommandLines) {
    constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a \"b c\"", {"a", "b c"}},
        {"   ", {}},
        {"", {}},
        {"  /w/a.cws   \"/w/my project.cpj\" x", {"/w/a.cws", "/w/my project.cpj", "x"}},
        {"a\"b c", {"a\"b", "c"}},        // a quote inside an unquoted argument belongs to it
        {"\"open ended", {"open ended"}}, // a missing closing quote ends at the text's end
        {"\"\" x", {"", "x"}},
        {"\"a\"b", {"a", "b"}},
        {"tab\tis not a blank", {"tab\tis", "not", "a", "blank"}},
        {"\"say \"\"hi\"\"\" x", {"say \"hi\"", "x"}}, // a doubled quote inside quotes is one quote
        {"\"\"\"\"", {"\""}},
        {"\"a\"\"", {"a\""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitCommandLine(c.text, unlimited), c.arguments) << c.text;

    std::string many;
    for (int i = 0; i < 150; ++i)
        many += "\"/p/" + std::to_string(i) + "\" ";
    const auto kept = splitCommandLine(many, 100);
    ASSERT_EQ(kept.size(), 100u);
    EXPECT_EQ(kept.back(), "/p/99");
    EXPECT_TRUE(splitCommandLine("a b", 0).empty());
}

TEST(ProcessHelpersTest, CapturesAToolsOutputAndReapsIt) {
    EXPECT_EQ(
        runProcessCaptureOutput(std::vector<std::string>{"/bin/sh", "-c", "echo version 1; echo more >&2"}),
        "version 1\nmore\n");
    // Arguments are never read by a shell: the text reaches the program as it stands.
    EXPECT_EQ(runProcessCaptureOutput("echo \"$HOME; rm -rf x\" `id`"), "$HOME; rm -rf x `id`\n");
    EXPECT_EQ(runProcessCaptureOutput("/nonexistent/tool -version"), "");
    EXPECT_EQ(runProcessCaptureOutput("yes", 10000, 6), "y\ny\ny\n");
    // A tool that never ends is stopped once the time is up, keeping what it wrote.
    EXPECT_EQ(runProcessCaptureOutput(
                  std::vector<std::string>{"/bin/sh", "-c", "echo started; exec sleep 30"}, 300),
              "started\n");
}

class FakeProjects : public ActiveProjectAccess {
public:
    explicit FakeProjects(bool active) : active_(active) {}
    bool hasActiveProject() const override { return active_; }
    void keepLaunchedProcess(std::unique_ptr<platform::Process> process) override {
        kept = std::move(process);
    }
    bool parseActiveProjectFiles() override { return false; }
    std::unique_ptr<platform::Process> kept;

private:
    bool active_;
};

TEST(ProcessHelpersTest, LaunchesOnlyForAnActiveProject) {
    EXPECT_FALSE(launchProcess("true", nullptr));
    FakeProjects none(false);
    EXPECT_FALSE(launchProcess("true", &none));
    EXPECT_EQ(none.kept, nullptr);

    FakeProjects active(true);
    EXPECT_FALSE(launchProcess("/nonexistent/program", &active));
    EXPECT_EQ(active.kept, nullptr);
    ASSERT_TRUE(launchProcess("/bin/sh -c \"exit 4\"", &active));
    ASSERT_NE(active.kept, nullptr);
    ASSERT_TRUE(active.kept->wait(10000));
    EXPECT_EQ(active.kept->exitStatus().exitCode, 4);
}

} // namespace

} // namespace talvor
