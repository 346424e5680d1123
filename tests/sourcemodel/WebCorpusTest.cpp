// Real pages and web applications that Debian packages install: the JDK's API pages (a bounded
// part of them; the benchmark takes all) and Tomcat's examples application.

#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"
#include "classpath/TldDescription.h"
#include "core/FileUtils.h"
#include "parsers/java/TAdvNode.h"
#include "parsers/web/HtmlTagTree.h"
#include "sourcemodel/PageParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// The package is installed by scripts/setup.sh: missing, the test fails and names it.
#define TALVOR_REQUIRE_FOLDER(path, package)                                                                 \
    do {                                                                                                     \
        if (!fs::is_directory(path))                                                                         \
            FAIL() << path << " is missing: install " << package;                                            \
    } while (false)

const std::string kApiPages = "/usr/share/doc/openjdk-17-jre-headless/api/java.base/java/util";
const std::string kExamples = "/usr/share/tomcat10-examples/examples";

// Extensions are compared as written, so a file ending in .HTML is left out. The order of the
// result is whatever the file system gives. The iterators throw on a folder that does not exist,
// which is why the tests check the folder first.
std::vector<fs::path> filesBelow(const std::string& folder, bool recursive) {
    std::vector<fs::path> files;
    const auto take = [&files](const fs::directory_entry& entry) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".html" || extension == ".jsp" || extension == ".jspx"))
            files.push_back(entry.path());
    };
    if (recursive) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            take(entry);
    } else {
        for (const auto& entry : fs::directory_iterator(folder))
            take(entry);
    }
    return files;
}

TEST(WebCorpusTest, EveryApiPageClosesItsHtmlElement) {
    // The macro's FAIL returns from the enclosing function, so it has to stand in the test body
    // itself, ahead of anything that reads the folder.
    TALVOR_REQUIRE_FOLDER(kApiPages, "openjdk-17-doc");
    const std::vector<fs::path> pages = filesBelow(kApiPages, false);
    // Guards against a folder that exists but is nearly empty, where the loop would pass without
    // having checked much.
    ASSERT_GT(pages.size(), 100u);
    for (const fs::path& page : pages) {
        std::string text;
        ASSERT_TRUE(talvor::readRegularFile(page.string(), text));
        HtmlTagTree tree;
        PageParse::run(std::move(text), page.string(), 8, tree);
        tree.buildHierarchy();
        const auto html = tree.tagsByName.find("html");
        // Must stop the test here, because the next check dereferences the iterator.
        ASSERT_NE(html, tree.tagsByName.end()) << page;
        EXPECT_GT(TAdvNode::from(html->second)->getEndLine(), 0) << page;
        // The message is built only when the check fails, so front is called only on a list that
        // has an element.
        EXPECT_TRUE(tree.unmatchedEndTags.empty())
            << page << ": " << tree.unmatchedEndTags.front()->getText();
    }
}

// The least a package manager needs here from its owner: a web project whose root is the examples
// folder, with no project files to parse.
class ExamplesApplication : public ClasspathOwner {
public:
    void parseProjectFiles() override {}
    bool isWebProject() const override { return true; }
    String getWebRootPath() const override { return String(kExamples); }
};

TEST(WebCorpusTest, TomcatExamplesTagLibrariesAndPages) {
    TALVOR_REQUIRE_FOLDER(kExamples, "tomcat10-examples");
    ExamplesApplication application;
    // Declared after the application whose address it is given, so it is destroyed first.
    PackageManager manager(&application);
    TaglibRegistry& registry = *manager.getTaglibRegistry();
    // Both sources of tag libraries are read before the maps are queried. The lookups use at,
    // which throws for an absent URI, so a library that was not found fails the test and adds no
    // empty entry.
    registry.scanWebInfTaglibs();
    registry.readWebXmlTaglibs();
    const std::string webInf = kExamples + "/WEB-INF";
    EXPECT_EQ(registry.getWebXmlUris().at("http://tomcat.apache.org/debug-taglib"),
              webInf + "/jsp/debug-taglib.tld");
    EXPECT_EQ(registry.getTldUris().at("http://tomcat.apache.org/example-taglib"),
              webInf + "/jsp/example-taglib.tld");
    // The standard tag library's archive in WEB-INF/lib.
    const std::string core = registry.getTldUris().at("http://java.sun.com/jsp/jstl/core");
    EXPECT_EQ(core.substr(0, webInf.size() + 5), webInf + "/lib/");
    // The last 19 characters are ".jar/META-INF/c.tld", and the 5 added above are the length of
    // "/lib/". The archive's own name in between is left open, so the test does not depend on what
    // the package calls it.
    EXPECT_EQ(core.substr(core.size() - 19), ".jar/META-INF/c.tld");
    // A page's lookup reads that descriptor from inside the archive.
    const auto library = registry.findTaglib("http://java.sun.com/jsp/jstl/core");
    // A null library ends the test here, before its fields are read.
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->shortName, "c");
    EXPECT_NE(std::find(library->tagNames.begin(), library->tagNames.end(), "forEach"),
              library->tagNames.end());

    const std::vector<fs::path> pages = filesBelow(kExamples, true);
    ASSERT_GT(pages.size(), 50u);
    std::size_t tags = 0;
    for (const fs::path& page : pages) {
        std::string text;
        ASSERT_TRUE(talvor::readRegularFile(page.string(), text));
        // Each page gets its own tree, so tags of one page cannot match those of another; only the
        // count is carried over.
        HtmlTagTree tree;
        PageParse::run(std::move(text), page.string(), 8, tree);
        tree.buildHierarchy();
        tags += tree.tagsByLine.size();
    }
    // This is a total, not a rule for each page: a page without tags is allowed as long as the
    // average stays above one.
    EXPECT_GT(tags, pages.size());
}

} // namespace

} // namespace talvor
