/*
 * Checks which address ApiDocPage::address returns for a page and a JDK home. A temporary folder
 * holds three homes with different layouts, and a table pairs pages and homes with the URL
 * expected. Local expectations are built with fileUrlOfPath, online ones by appending straight to
 * ApiDocPage::kOnlineApiRoot.
 */
#include "editors/ApiDocPage.h"
#include "core/PathUtils.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// Where JDK Reference goes: the JDK's own pages (flat as JDK 8 keeps them, or in module folders),
// its index, else the online pages; a path that could leave the documentation gives the index.
TEST(ApiDocPageTest, AddressesOfPagesLocalAndOnline) {
    testsupport::TemporaryFolder folder;
    const std::string flat = folder.path().string() + "/jdk8";
    const std::string modular = folder.path().string() + "/jdk17";
    // This home gets only bin/javac and no docs/api, which keeps a JDK without documentation apart
    // from the empty home, where there is no JDK at all.
    const std::string bare = folder.path().string() + "/bare";
    folder.write("jdk8/docs/api/index.html", "i");
    folder.write("jdk8/docs/api/java/util/List.html", "l");
    folder.write("jdk17/docs/api/index.html", "i");
    folder.write("jdk17/docs/api/java.base/java/util/List.html", "l");
    folder.write("bare/bin/javac", "");
    const std::string online = ApiDocPage::kOnlineApiRoot;
    // The path carries no .html ending. The flat layout leaves the module out of the address,
    // while module folders and the online pages put java.base in front of the path.
    const ApiDocPage::Page list{"java/util/List", "java.base"};
    // In the climbing case the three ".." steps would lead from jdk8/docs/api to the folder above
    // jdk8, so the index is expected instead.
    const struct {
        const char* name;
        ApiDocPage::Page page;
        std::string home;
        std::string address;
    } cases[] = {
        {"flat local page", list, flat, fileUrlOfPath(flat + "/docs/api/java/util/List.html")},
        {"module folder", list, modular, fileUrlOfPath(modular + "/docs/api/java.base/java/util/List.html")},
        {"no such local page: local index",
         {"java/util/Nope", "java.base"},
         modular,
         fileUrlOfPath(modular + "/docs/api/index.html")},
        {"no word: local index", {}, modular, fileUrlOfPath(modular + "/docs/api/index.html")},
        {"no local pages: online page", list, bare, online + "java.base/java/util/List.html"},
        {"no JDK: online page", list, "", online + "java.base/java/util/List.html"},
        {"no module known: online index", {"java/util/List", ""}, bare, online + "index.html"},
        {"no word: online index", {}, "", online + "index.html"},
        {"a path climbing out",
         {"../../../etc/passwd", "java.base"},
         flat,
         fileUrlOfPath(flat + "/docs/api/index.html")},
        {"a module climbing out", {"java/util/List", "../x"}, "", online + "index.html"},
        {"an absolute path", {"/etc/passwd", "java.base"}, "", online + "index.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApiDocPage::address(c.page, c.home), c.address);
    }
}

} // namespace

} // namespace talvor
