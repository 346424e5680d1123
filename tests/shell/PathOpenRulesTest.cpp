/*
 * Checks the rules that turn a path or a command line into something to open. Most of them work on
 * text alone, and documentPath() asks about existence through a function passed in, so a fixed set
 * of names is enough. whyNotAFile() looks at the real file system, so its test builds a pipe, a
 * socket and symbolic links in a temporary folder first. The startup arguments are parsed against
 * a given working folder, which makes the expected absolute paths independent of where the test
 * runs.
 */
#include "shell/PathOpenRules.h"
#include "shell/StartupArguments.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace talvor {

namespace {

using namespace talvor;

TEST(PathOpenRulesTest, WorkspaceFilesAreKnownByTheirExtensionInAnyCase) {
    struct Case {
        const char* path;
        bool workspace;
        const char* opens;
    };
    // A ".cwi" path in any letter case opens the ".cws" beside it, and other paths come back
    // unchanged. "/w/.cws" is a bare name that begins with a dot, so it has no extension and is no
    // workspace file.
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
    // Narrower than isWorkspaceFile(), which accepts both ".cpj" and ".cws".
    EXPECT_TRUE(PathOpenRules::isProjectFile("/p/X.CPJ"));
    EXPECT_FALSE(PathOpenRules::isProjectFile("/p/X.cws"));
}

TEST(PathOpenRulesTest, ASemicolonCutsOnlyWhenTheWholeTextNamesNoFile) {
    const std::set<std::string> files = {"/w/A.java", "/w/odd;name.java"};
    auto exists = [&](const std::string& p) { return files.count(p) != 0; };
    // The whole text is looked up first. "/w/A.java;demo" is not in the set, so it is cut at the
    // semicolon, while "/w/odd;name.java" is in the set and stays whole.
    EXPECT_EQ(PathOpenRules::documentPath("/w/A.java;demo", exists), "/w/A.java");
    EXPECT_EQ(PathOpenRules::documentPath("/w/odd;name.java", exists), "/w/odd;name.java");
    EXPECT_EQ(PathOpenRules::documentPath("/w/gone.java", exists), "/w/gone.java");
    // The cut is at the first semicolon, and the result is returned even though it names no
    // existing file.
    EXPECT_EQ(PathOpenRules::documentPath("/w/gone.java;a;b", exists), "/w/gone.java");
}

// Each kind of path that is there but is no file says what it is; a file, a folder (told as a
// folder) and nothing at all (told as not found) say nothing here.
TEST(PathOpenRulesTest, WhatStandsWhereAFileShouldBeIsNamed) {
    testsupport::TemporaryFolder folder;
    const std::string file = folder.write("A.java", "class A {}");
    const std::string fifo = folder / "pipe.java";
    // A plain open of a pipe for reading waits until a writer comes, so a check that opened the
    // path this way would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = folder / "loop.java";
    // A relative link target is resolved from the link's own folder, so this link points to
    // itself.
    std::filesystem::create_symlink("loop.java", loop);
    const std::string dangling = folder / "dangling.java";
    std::filesystem::create_symlink(folder / "nowhere.java", dangling);
    const std::string socketPath = folder / "socket";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding is what creates the socket's entry in the file system; nothing has to listen or
    // connect for the check to see it.
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Built after the pipe, links and socket exist. The last path goes through A.java as if it
    // were a folder, which differs from a name that is merely missing and gets no text.
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {file, ""},
        {folder.path().string(), ""},
        {folder / "missing.java", ""},
        {fifo, "it is a named pipe (FIFO), not a file"},
        {socketPath, "it is a socket, not a file"},
        {"/dev/null", "it is a device, not a file"},
        {loop, "its symbolic links lead round in a loop"},
        {dangling, "it is a symbolic link to " + (folder / "nowhere.java") + ", which does not exist"},
        {file + "/B.java", "a part of its path is a file, not a folder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathOpenRules::whyNotAFile(c.path), c.why) << c.path;
    ::close(listening);
}

TEST(PathOpenRulesTest, ANameThatIsNoUtf8IsToldWithEachStrayByteShown) {
    struct Case {
        const char* path;
        const char* shown; // nullptr: the name is UTF-8 and nothing is told
    };
    // Each stray byte becomes one replacement character (EF BF BD). In the fourth path C3 needs a
    // continuation byte and "(" is none, so only C3 is replaced and "(" stays. The last path holds
    // an encoded surrogate, which UTF-8 forbids, so its three bytes give three replacements.
    const Case cases[] = {
        {"/w/caf\xc3\xa9.txt", nullptr},
        {"/w/\xe2\x82\xac/a.java", nullptr},
        {"/w/caf\xe9.txt", "/w/caf\xef\xbf\xbd.txt cannot be opened"},
        {"/w/\xc3(/a.java", "/w/\xef\xbf\xbd(/a.java cannot be opened"},
        {"/w/\xed\xa0\x80.txt", "/w/\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.txt cannot be opened"},
    };
    for (const Case& c : cases) {
        const std::string told = PathOpenRules::nameNotUtf8Text(c.path);
        if (c.shown == nullptr) {
            EXPECT_EQ(told, "") << c.path;
        } else {
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix. The rest of the message is pinned only by the words "no UTF-8".
            EXPECT_EQ(told.rfind(c.shown, 0), 0u) << told;
            EXPECT_NE(told.find("no UTF-8"), std::string::npos) << told;
        }
    }
}

TEST(StartupArgumentsTest, OptionsBeginWithTwoDashesAndPathsStayWholeAndAbsolute) {
    // A single dash does not make an option, so "-x.java" is a path, and a lone "--" ends the
    // options. The empty argument is skipped: it is neither a path nor an unknown option.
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
    // Of 130 paths 100 are kept, and the other 30 are counted rather than lost silently.
    EXPECT_EQ(capped.dropped, 30u);
    // The same word that was a path after "--" sets the flag when it comes first.
    EXPECT_TRUE(StartupArguments::parse({"--bench"}, "/").bench);
}

} // namespace

} // namespace talvor
