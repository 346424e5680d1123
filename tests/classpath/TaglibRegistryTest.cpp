#include "ZipFixture.h"

#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"
#include "classpath/TldDescription.h"
#include "support/TemporaryFolder.h"
#include "symbols/SymbolsDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace talvor {

namespace {

class WebProject : public ClasspathOwner {
public:
    WebProject(bool web, std::string root) : web_(web), root_(std::move(root)) {}
    void parseProjectFiles() override {}
    bool isWebProject() const override { return web_; }
    String getWebRootPath() const override { return String(root_); }

private:
    bool web_;
    std::string root_;
};

std::string tld(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<taglib>\n  <tlib-version>1.0</tlib-version>\n" + body + "</taglib>\n";
}

std::string webXml(const std::string& taglibs) {
    return "<?xml version=\"1.0\"?>\n<web-app>\n  <display-name>x</display-name>\n  <JSP-CONFIG>\n" +
           taglibs + "  </JSP-CONFIG>\n</web-app>\n";
}

std::string taglib(const std::string& uri, const std::string& location) {
    return "    <taglib>\n      <taglib-uri>" + uri + "</taglib-uri>\n      <taglib-location>" + location +
           "</taglib-location>\n    </taglib>\n";
}

// A web application made at test time: web.xml mappings, TLD files in and below WEB-INF, archives
// in WEB-INF/lib; then what the folder watcher reports.
class TaglibRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = (folder.path() / "web").string();
        folder.write("web/WEB-INF/web.xml",
                     webXml(taglib("urn:root", "\n   /tlds/root.tld  ") + taglib("urn:rel", "tlds/rel.tld") +
                            taglib("urn:jar", "lib/w.jar")));
        folder.write("web/WEB-INF/a.tld",
                     tld("  <short-name>a</short-name>\n  <uri>urn:a</uri>\n  <uri>urn:second</uri>\n"));
        folder.write("web/WEB-INF/sub/b.tld", tld("  <URI>\n    urn:b\n  </URI>\n"));
        folder.write("web/WEB-INF/classes/c.tld", tld("<uri>urn:classes</uri>"));
        folder.write("web/WEB-INF/tags/t.tld", tld("<uri>urn:tags</uri>"));
        folder.write("web/WEB-INF/lib/inner/y.tld", tld("<uri>urn:in-lib</uri>"));
        folder.write("web/WEB-INF/bad.tld", "<taglib><uri>urn:bad</taglib");
        folder.write("web/WEB-INF/nouri.tld", tld(""));
        zipfixture::writeZip(root + "/WEB-INF/lib/x.jar",
                             {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                              {"META-INF/c.tld", tld("<uri>urn:x</uri>")},
                              {"c.tld", tld("<uri>urn:not-meta-inf</uri>")}});
        zipfixture::writeZip(root + "/WEB-INF/lib/x2.jar", {{"META-INF/d.tld", tld("<uri>urn:x2</uri>")}});
        std::filesystem::create_directories(root + "/WEB-INF/lib/sub");
        zipfixture::writeZip(root + "/WEB-INF/lib/sub/z.jar", {{"META-INF/z.tld", tld("<uri>urn:z</uri>")}});
        // A link back up must not walk forever.
        std::filesystem::create_directory_symlink(root + "/WEB-INF", root + "/WEB-INF/sub/loop");
    }

    testsupport::TemporaryFolder folder;
    std::string root;
};

TEST_F(TaglibRegistryTest, DiscoveryAndWatcherUpdates) {
    WebProject project(true, root);
    PackageManager manager(&project);
    TaglibRegistry* registry = manager.getTaglibRegistry();
    ASSERT_NE(registry, nullptr);
    registry->scanWebInfTaglibs();
    registry->readWebXmlTaglibs();
    const std::string webInf = root + "/WEB-INF";
    EXPECT_EQ(registry->getTldUris(), (TaglibRegistry::UriMap{
                                          {"urn:a", webInf + "/a.tld"},
                                          {"urn:b", webInf + "/sub/b.tld"},
                                          {"urn:x", webInf + "/lib/x.jar/META-INF/c.tld"},
                                          {"urn:x2", webInf + "/lib/x2.jar/META-INF/d.tld"},
                                      }));
    EXPECT_EQ(registry->getWebXmlUris(), (TaglibRegistry::UriMap{
                                             {"urn:root", root + "/tlds/root.tld"},
                                             {"urn:rel", webInf + "/tlds/rel.tld"},
                                             {"urn:jar", webInf + "/lib/w.jar/META-INF/taglib.tld"},
                                         }));

    // Added where the discovery does not look: the watcher's report reads it.
    registry->onWebFileChanged(webInf + "/classes/c.tld");
    EXPECT_EQ(registry->getTldUris().at("urn:classes"), webInf + "/classes/c.tld");

    // Changed: the old URI goes, the new one comes.
    folder.write("web/WEB-INF/a.tld", tld("<uri>urn:a2</uri>"));
    registry->forgetWebFile(webInf + "/a.tld");
    registry->onWebFileChanged(webInf + "/a.tld");
    EXPECT_EQ(registry->getTldUris().count("urn:a"), 0u);
    EXPECT_EQ(registry->getTldUris().at("urn:a2"), webInf + "/a.tld");

    // Renamed.
    std::filesystem::rename(webInf + "/sub/b.tld", webInf + "/sub/b2.tld");
    registry->forgetWebFile(webInf + "/sub/b.tld");
    registry->onWebFileChanged(webInf + "/sub/b2.tld");
    EXPECT_EQ(registry->getTldUris().at("urn:b"), webInf + "/sub/b2.tld");

    // Removed: lib/x.jar goes, lib/x2.jar stays.
    std::filesystem::remove(webInf + "/lib/x.jar");
    registry->forgetWebFile(webInf + "/lib/x.jar");
    EXPECT_EQ(registry->getTldUris().count("urn:x"), 0u);
    EXPECT_EQ(registry->getTldUris().count("urn:x2"), 1u);

    // web.xml changed: its mappings are read anew, the dropped ones gone.
    folder.write("web/WEB-INF/web.xml", webXml(taglib("urn:only", "only.tld")));
    registry->forgetWebFile(webInf + "/web.xml");
    registry->onWebFileChanged(webInf + "/web.xml");
    EXPECT_EQ(registry->getWebXmlUris(), (TaglibRegistry::UriMap{{"urn:only", webInf + "/only.tld"}}));

    // An unreadable web.xml keeps what was read.
    folder.write("web/WEB-INF/web.xml", "<web-app><jsp-config>");
    registry->onWebFileChanged(webInf + "/web.xml");
    EXPECT_EQ(registry->getWebXmlUris().size(), 1u);
}

// A page's taglib URI names a descriptor (web.xml first, then the TLDs found, then the standard
// libraries); what it declares is read once and kept in the database's path cache by location
// until the watcher reports a change or it goes unused for a minute.
TEST_F(TaglibRegistryTest, LookupsReadDescriptorsThroughThePathCache) {
    WebProject project(true, root);
    PackageManager manager(&project);
    TaglibRegistry& registry = *manager.getTaglibRegistry();
    const std::string webInf = root + "/WEB-INF";
    folder.write("web/tlds/root.tld",
                 tld("  <short-name> r </short-name>\n  <uri>urn:root</uri>\n"
                     "  <tag><name>one</name></tag>\n  <TAG>\n <Name>\n two </Name></TAG>\n"
                     "  <tag><tagname>old</tagname></tag>\n  <tag><name/></tag>\n"));
    folder.write("web/WEB-INF/shadow.tld", tld("<uri>urn:root</uri><tag><name>shadow</name></tag>"));
    registry.scanWebInfTaglibs();
    registry.readWebXmlTaglibs();

    EXPECT_EQ(registry.findTaglibLocation("urn:root"), root + "/tlds/root.tld") << "web.xml before the TLDs";
    EXPECT_EQ(registry.findTaglibLocation("urn:x"), webInf + "/lib/x.jar/META-INF/c.tld");
    EXPECT_EQ(registry.findTaglibLocation("http://java.sun.com/jstl/fmt"),
              TaglibRegistry::defaultTaglibUris().at("http://java.sun.com/jstl/fmt"));
    EXPECT_EQ(registry.findTaglibLocation("urn:none"), "");

    const auto rootLibrary = registry.findTaglib("urn:root");
    ASSERT_NE(rootLibrary, nullptr);
    EXPECT_EQ(rootLibrary->shortName, "r");
    EXPECT_EQ(rootLibrary->uri, "urn:root");
    EXPECT_EQ(rootLibrary->tagNames, (std::vector<std::string>{"one", "two", "old"}));
    const auto jarLibrary = registry.findTaglib("urn:x");
    ASSERT_NE(jarLibrary, nullptr);
    EXPECT_EQ(jarLibrary->uri, "urn:x");
    EXPECT_EQ(registry.findTaglib("urn:none"), nullptr);
    EXPECT_EQ(registry.findTaglib("urn:jar"), nullptr) << "web.xml names an archive that is not there";
    EXPECT_EQ(registry.findTaglib("http://java.sun.com/jstl/fmt"), nullptr)
        << "no archive in the data folder";

    // Read once: a change the watcher has not reported is not seen; its report drops the record.
    PathCache& cache = SymbolsDatabase::global().pathCache();
    EXPECT_TRUE(cache.find(root + "/tlds/root.tld"));
    EXPECT_TRUE(cache.find(webInf + "/lib/x.jar/META-INF/c.tld"));
    folder.write("web/tlds/root.tld", tld("<uri>urn:root</uri><tag><name>new</name></tag>"));
    EXPECT_EQ(registry.findTaglib("urn:root"), rootLibrary);
    registry.forgetWebFile(root + "/tlds/root.tld");
    EXPECT_EQ(registry.findTaglib("urn:root")->tagNames, std::vector<std::string>{"new"});
    // An archive's report drops the records of its entries.
    registry.forgetWebFile(webInf + "/lib/x.jar");
    EXPECT_FALSE(cache.find(webInf + "/lib/x.jar/META-INF/c.tld"));

    // The shell's sweep drops records unused for a minute.
    EXPECT_TRUE(cache.find(root + "/tlds/root.tld"));
    SymbolsDatabase::global().expireCacheEntries(PathCache::Clock::now() + std::chrono::minutes(1));
    EXPECT_FALSE(cache.find(root + "/tlds/root.tld"));
}

TEST_F(TaglibRegistryTest, OnlyWebProjectsHaveARegistry) {
    WebProject application(false, root);
    PackageManager manager(&application);
    EXPECT_EQ(manager.getTaglibRegistry(), nullptr);
    PackageManager unowned;
    EXPECT_EQ(unowned.getTaglibRegistry(), nullptr);
}

TEST(TaglibRegistryDefaultsTest, FifteenStandardLibrariesInTheDataFolder) {
    const TaglibRegistry::UriMap& defaults = TaglibRegistry::defaultTaglibUris();
    EXPECT_EQ(defaults.size(), 15u);
    const std::string core = defaults.at("http://java.sun.com/jsp/jstl/core");
    EXPECT_NE(core.find("/data/lib/jstl.jar/META-INF/c.tld"), std::string::npos) << core;
    EXPECT_EQ(defaults.count("http://java.sun.com/jsf/html"), 1u);
}

// Descriptors nested far deeper than any real one, where discovery, the watcher and a page's lookup
// meet them: each is refused with its path and reason, and nothing overflows the stack.
TEST_F(TaglibRegistryTest, DeepDescriptorsAreRefusedWithTheirPath) {
    const std::string deep = "<taglib><uri>urn:deep</uri>" + std::string(50000 * 3, ' ') + "</taglib>";
    std::string nested = "<taglib><uri>urn:deep</uri>";
    for (int i = 0; i < 50000; ++i)
        nested += "<a>";
    nested += "</taglib>";
    const std::string webInf = root + "/WEB-INF";
    struct Case {
        const char* what;
        std::string file; // relative to WEB-INF
        std::function<void(TaglibRegistry&)> read;
    };
    const std::vector<Case> cases = {
        {"a descriptor in a library archive", "lib/deep.jar/META-INF/deep.tld",
         [](TaglibRegistry& registry) { registry.scanWebInfTaglibs(); }},
        {"a descriptor file", "deep.tld", [](TaglibRegistry& registry) { registry.scanWebInfTaglibs(); }},
        {"web.xml", "web.xml", [](TaglibRegistry& registry) { registry.readWebXmlTaglibs(); }},
        {"the watcher's report of a descriptor", "classes/deep.tld",
         [webInf](TaglibRegistry& registry) { registry.onWebFileChanged(webInf + "/classes/deep.tld"); }},
        {"the watcher's report of an archive", "lib/deep.jar/META-INF/deep.tld",
         [webInf](TaglibRegistry& registry) { registry.onWebFileChanged(webInf + "/lib/deep.jar"); }},
        {"a page's lookup through web.xml", "lib/mapped.jar/META-INF/taglib.tld",
         [](TaglibRegistry& registry) {
             registry.addWebXmlTaglib("urn:mapped", "lib/mapped.jar");
             EXPECT_EQ(registry.findTaglib("urn:mapped"), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t archive = c.file.find(".jar/");
        if (archive != std::string::npos)
            zipfixture::writeZip(webInf + "/" + c.file.substr(0, archive + 4),
                                 {{c.file.substr(archive + 5), nested}});
        else
            folder.write("web/WEB-INF/" + c.file, nested);
        WebProject project(true, root);
        PackageManager manager(&project);
        TaglibRegistry& registry = *manager.getTaglibRegistry();
        c.read(registry);
        const std::vector<std::string> problems = registry.takeProblems();
        const std::string expected = webInf + "/" + c.file + ": elements are nested deeper than 64 levels";
        EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
            << ::testing::PrintToString(problems);
        EXPECT_EQ(registry.findTaglibLocation("urn:deep"), "");
        std::filesystem::remove(webInf + "/" +
                                c.file.substr(0, archive == std::string::npos ? c.file.size() : archive + 4));
    }
    folder.write("web/WEB-INF/web.xml", webXml(""));
    // The shallow text with the same bytes reads.
    folder.write("web/WEB-INF/wide.tld", deep);
    WebProject project(true, root);
    PackageManager manager(&project);
    manager.getTaglibRegistry()->readTldFile(webInf + "/wide.tld", false);
    EXPECT_EQ(manager.getTaglibRegistry()->findTaglibLocation("urn:deep"), webInf + "/wide.tld");
}

} // namespace

} // namespace talvor
