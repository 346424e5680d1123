#include "shell/PathOpenRules.h"
#include "shell/StartupArguments.h"

#include <gtest/gtest.h>

#include <set>

namespace talvor {

namespace {

using namespace talvor;

TEST(PathOpenRulesTest, WorkspaceFilesAreKnownByTheirExtensionInAnyCase) {
    struct Case {
        const char* path;
        bool workspace;
        const char* opens;
    };
    const Case cases[] = {
        {"/w/a.cws", true, "/w/a.cws"},
        {"/w/A.CWS", true, "/w/A.CWS"},
        {"/w/p.Cpj", true, "/w/p.Cpj"},
        {"/w/a.cwi", true, "/w/a.cws"},
        // Only the extension changes, not a ".cwi" elsewhere in the path.
        {"/x.cwi/a.CWI", true, "/x.cwi/a.cws"},
        {"/w/a.cwi.java", false, "/w/a.cwi.java"},
        {"/w/.cws", false, "/w/.cws"},
        {"/w/A.java", false, "/w/A.java"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathOpenRules::isWorkspaceFile(c.path), c.workspace) << c.path;
        EXPECT_EQ(PathOpenRules::workspaceFileFor(c.path), c.opens) << c.path;
    }
    EXPECT_TRUE(PathOpenRules::isProjectFile("/p/X.CPJ"));
    EXPECT_FALSE(PathOpenRules::isProjectFile("/p/X.cws"));
}

TEST(PathOpenRulesTest, ASemicolonCutsOnlyWhenTheWholeTextNamesNoFile) {
    const std::set<std::string> files = {"/w/A.java", "/w/odd;name.java"};
    auto exists = [&](const std::string& p) { return files.count(p) != 0; };
    EXPECT_EQ(PathOpenRules::documentPath("/w/A.java;demo", exists), "/w/A.java");
    EXPECT_EQ(PathOpenRules::documentPath("/w/odd;name.java", exists), "/w/odd;name.java");
    EXPECT_EQ(PathOpenRules::documentPath("/w/gone.java", exists), "/w/gone.java");
    EXPECT_EQ(PathOpenRules::documentPath("/w/gone.java;a;b", exists), "/w/gone.java");
}

TEST(StartupArgumentsTest, OptionsBeginWithTwoDashesAndPathsStayWholeAndAbsolute) {
    const auto parsed = StartupArguments::parse({"--version", "/abs/A.java", "rel dir/B.java", "-x.java",
                                                 "q\"x.java", "--bogus", "", "--", "--bench"},
                                                "/home/u");
    EXPECT_TRUE(parsed.version);
    EXPECT_FALSE(parsed.bench); // after "--" it is a path
    EXPECT_EQ(parsed.paths,
              (std::vector<std::string>{"/abs/A.java", "/home/u/rel dir/B.java", "/home/u/-x.java",
                                        "/home/u/q\"x.java", "/home/u/--bench"}));
    EXPECT_EQ(parsed.unknownOptions, std::vector<std::string>{"--bogus"});

    std::vector<std::string> many(130, "/f.java");
    const auto capped = StartupArguments::parse(many, "/");
    EXPECT_EQ(capped.paths.size(), StartupArguments::kMaxPaths);
    EXPECT_EQ(capped.dropped, 30u);
    EXPECT_TRUE(StartupArguments::parse({"--bench"}, "/").bench);
}

} // namespace

} // namespace talvor
