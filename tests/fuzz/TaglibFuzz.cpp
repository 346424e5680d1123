#include "FuzzTargets.h"

#include "../classpath/ZipFixture.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// A web application in a private folder, made once and removed at exit.
class WebApplication : public ClasspathOwner {
public:
    WebApplication() {
        std::string pattern = (fs::temp_directory_path() / "talvor-fuzz-taglib-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            root_ = pattern;
        std::error_code ignored;
        fs::create_directories(root_ + "/WEB-INF/lib", ignored);
    }
    ~WebApplication() override {
        std::error_code ignored;
        if (!root_.empty())
            fs::remove_all(root_, ignored);
    }
    void parseProjectFiles() override {}
    bool isWebProject() const override { return true; }
    String getWebRootPath() const override { return String(root_); }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// The bytes as every descriptor a web application has: web.xml, a TLD file in WEB-INF and one inside
// an archive of WEB-INF/lib. Discovery, the watcher's reports and a page's lookup of every URI found
// read them; then the registry forgets them all.
int fuzzTaglib(const std::uint8_t* data, std::size_t size) {
    static WebApplication application;
    static PackageManager manager(&application);
    if (application.root().empty())
        return 0;
    const std::string webInf = application.root() + "/WEB-INF";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    writeFile(webInf + "/web.xml", bytes);
    writeFile(webInf + "/a.tld", bytes);
    zipfixture::writeZip(webInf + "/lib/x.jar", {{"META-INF/a.tld", std::string(bytes)}});
    TaglibRegistry& registry = *manager.getTaglibRegistry();
    registry.scanWebInfTaglibs();
    registry.readWebXmlTaglibs();
    registry.readTldFile(webInf + "/a.tld", false); // as the watcher reports it, without its wait
    registry.onWebFileChanged(webInf + "/lib/x.jar");
    const TaglibRegistry::UriMap tlds = registry.getTldUris();
    const TaglibRegistry::UriMap mapped = registry.getWebXmlUris();
    for (const TaglibRegistry::UriMap* map : {&tlds, &mapped}) {
        for (const auto& entry : *map) {
            (void)registry.findTaglibLocation(entry.first);
            (void)registry.readDescription(entry.second);
        }
    }
    for (const char* file : {"/web.xml", "/a.tld", "/lib/x.jar"})
        registry.forgetWebFile(webInf + file);
    (void)registry.takeProblems();
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzTaglib)

} // namespace talvor