#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace talvor {

class PackageManager;
class TldDescription;

// The JSP tag libraries of one web application: which tag-library URI is served by which
// descriptor (TLD), from the taglib mappings of WEB-INF/web.xml, from the TLD files under WEB-INF
// and from the TLDs inside the archives of WEB-INF/lib. Owned by the web project's package
// manager; the project model runs the full discovery on load and the folder watcher reports the
// files under WEB-INF that change. Paths use '/'. Maps are changed under the database's write
// mutex and read under it.
class TaglibRegistry {
public:
    using UriMap = std::map<std::string, std::string>; // URI -> TLD location

    TaglibRegistry(PackageManager& manager, std::string webRoot);
    TaglibRegistry(const TaglibRegistry&) = delete;
    TaglibRegistry& operator=(const TaglibRegistry&) = delete;

    // The standard libraries (JSTL 1.0 and 1.1, JSF), their TLDs in the archives of the program's
    // data folder ("lib/jstl.jar/META-INF/c.tld" and the like); filled once per process.
    static const UriMap& defaultTaglibUris();

    // Full discovery below `folder` (empty: WEB-INF): TLD files anywhere but in WEB-INF/lib (and
    // not in WEB-INF/classes and WEB-INF/tags, which only the watcher reports), archives directly
    // in WEB-INF/lib. Links to folders are not followed.
    void scanWebInfTaglibs(const std::string& folder = std::string());
    // The taglib mappings of web.xml, when its modification time is not the one last read.
    void readWebXmlTaglibs();
    // One TLD file; `settle` waits 100 ms first, for a file the watcher just saw written.
    void readTldFile(const std::string& path, bool settle);
    // The TLDs under META-INF/ inside one archive.
    void scanJarTaglibs(const std::string& archive);
    // The watcher's report of an added or changed file.
    void onWebFileChanged(const std::string& path);
    // The watcher's report of a removed file, or of the old path of a renamed or changed one.
    void forgetWebFile(const std::string& path);

    // A later registration of the URI replaces the earlier one.
    void addTldUri(const std::string& uri, const std::string& location);
    // Resolves a web.xml taglib-location: "/x" below the web root, anything else below WEB-INF; an
    // archive's location names its META-INF/taglib.tld.
    void addWebXmlTaglib(const std::string& uri, const std::string& location);
    // Drops every TLD entry located at the path or below it (whole path components).
    void forgetLocation(const std::string& path);

    // The descriptor location a page's taglib URI names: web.xml's mapping first, then the TLDs
    // found, then the standard libraries; empty when none names it.
    std::string findTaglibLocation(const std::string& uri) const;
    // What the descriptor a page's taglib URI names declares; null when none names it or it cannot
    // be read. Reads are kept in the database's path cache by location until the watcher reports
    // a change of the file (or its archive) or they go unused for a minute.
    std::shared_ptr<const TldDescription> findTaglib(const std::string& uri);
    // Reads a descriptor: a TLD file, or an archive's entry written as archive path + "/" + entry.
    std::shared_ptr<const TldDescription> readDescription(const std::string& location);

    // The descriptors and web.xml files that could not be read since the last call, each with its
    // reason ("PATH: reason"); also logged.
    std::vector<std::string> takeProblems();

    const std::string& getWebRoot() const { return webRoot; }
    const UriMap& getWebXmlUris() const { return webXmlUris; }
    const UriMap& getTldUris() const { return tldUris; }

private:
    void addProblem(const std::string& problem);
    // Registers the text of the first "uri" element from `first` on.
    void readTldUri(const TiXmlElement* first, const std::string& location);
    // The uri a descriptor's first elements name; empty without one.
    static std::string tldUriOf(const TiXmlElement* first);
    std::string webInf() const { return webRoot + "/WEB-INF"; }
    std::string webXmlPath() const { return webRoot + "/WEB-INF/web.xml"; }

    PackageManager& manager;
    std::string webRoot;
    UriMap webXmlUris;
    UriMap tldUris;
    std::int64_t webXmlTime = -1;
    std::vector<std::string> problems;
};

} // namespace talvor
