/*
 * Finds which tag-library descriptor serves a URI and reads it. Folder scans, web.xml and watcher
 * reports feed two URI maps, one for web.xml mappings and one for TLDs found; lookups go through
 * these and then a fixed table of standard libraries. A location is plain text, either a file path
 * or an archive path followed by "/" and the entry name, and the same text serves as cache key and
 * for forgetting. The maps and the problem list are guarded by the global symbols write mutex,
 * which the small add, forget and take methods lock themselves. Re-reading only adds or replaces
 * mappings, so a changed file is forgotten first and then read.
 */
#include "classpath/TaglibRegistry.h"

#include "classpath/JarLease.h"
#include "classpath/JarReader.h"
#include "classpath/PackageManager.h"
#include "classpath/TldDescription.h"
#include "core/BoundedXml.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// An archive's entry is read whole before the XML limits are checked: one byte over them is enough.
constexpr std::size_t kTldEntryLimit = talvor::kMaxXmlFileBytes + 1;

// The size test comes first because the start of the compared range is found by stepping back from
// the end of the text. "C.TLD" ends with ".tld" here; "tld" is too short and does not.
bool endsWithIgnoringCase(const std::string& text, const std::string& tail) {
    if (text.size() < tail.size())
        return false;
    return std::equal(
        tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()), [](char a, char b) {
            // The cast to unsigned char is needed because std::tolower is undefined for negative
            // values, which bytes of non-ASCII names can be where char is signed.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

// std::equal reads as many characters of the text as the head has, so the length must be checked
// before it runs.
bool startsWithIgnoringCase(const std::string& text, const std::string& head) {
    return text.size() >= head.size() &&
           std::equal(head.begin(), head.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Null means either that the child is missing or that it does not begin with text. The returned
// characters belong to the element's document and must not outlive it.
const char* childText(const TiXmlElement& element, const char* name) {
    const TiXmlElement* child = element.FirstChildElement(name);
    return child != nullptr ? child->GetText() : nullptr;
}

// Gives clock ticks whose epoch depends on the platform, so the value is fit only for comparing
// with another one from here. -1 stands for a file whose time cannot be read, such as a missing
// one.
std::int64_t modificationTime(const std::string& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return -1;
    return static_cast<std::int64_t>(written.time_since_epoch().count());
}

// Lookups take this same mutex as changes do, so a reader also waits for other readers.
platform::SyncObject& symbolsWriteMutex() {
    return SymbolsLockState::global().writeMutex;
}

} // namespace

TaglibRegistry::TaglibRegistry(PackageManager& owner, std::string root)
    : manager(owner), webRoot(std::move(root)) {
    // Paths are compared as text with webInf() and webXmlPath(), so a trailing slash would make
    // them miss: "/app/" would give "/app//WEB-INF/web.xml". A lone "/" is kept.
    while (webRoot.size() > 1 && webRoot.back() == '/')
        webRoot.pop_back();
}

const TaglibRegistry::UriMap& TaglibRegistry::defaultTaglibUris() {
    // Initialising a function's static is thread-safe in C++, so concurrent first callers get one
    // finished map, which is not changed afterwards and needs no lock.
    static const UriMap uris = [] {
        static const char* const kTables[][2] = {
            {"http://java.sun.com/jsp/jstl/core", "lib/jstl.jar/META-INF/c.tld"},
            {"http://java.sun.com/jsp/jstl/xml", "lib/jstl.jar/META-INF/x.tld"},
            {"http://java.sun.com/jsp/jstl/fmt", "lib/jstl.jar/META-INF/fmt.tld"},
            {"http://java.sun.com/jsp/jstl/sql", "lib/jstl.jar/META-INF/sql.tld"},
            {"http://java.sun.com/jsp/jstl/functions", "lib/jstl.jar/META-INF/fn.tld"},
            {"http://java.sun.com/jsf/html", "lib/jsf.jar/META-INF/html_basic.tld"},
            {"http://java.sun.com/jsf/core", "lib/jsf.jar/META-INF/jsf_core.tld"},
            {"http://java.sun.com/jstl/core", "lib/jstl.jar/META-INF/c-1_0.tld"},
            {"http://java.sun.com/jstl/core_rt", "lib/jstl.jar/META-INF/c-1_0-rt.tld"},
            {"http://java.sun.com/jstl/xml", "lib/jstl.jar/META-INF/x-1_0.tld"},
            {"http://java.sun.com/jstl/xml_rt", "lib/jstl.jar/META-INF/x-1_0-rt.tld"},
            {"http://java.sun.com/jstl/fmt", "lib/jstl.jar/META-INF/fmt-1_0.tld"},
            {"http://java.sun.com/jstl/fmt_rt", "lib/jstl.jar/META-INF/fmt-1_0-rt.tld"},
            {"http://java.sun.com/jstl/sql", "lib/jstl.jar/META-INF/sql-1_0.tld"},
            {"http://java.sun.com/jstl/sql_rt", "lib/jstl.jar/META-INF/sql-1_0-rt.tld"},
        };
        // The locations become absolute here, in the archive-plus-entry form that readDescription
        // splits again.
        const std::string data = talvor::getModuleFolder() + "/data/";
        UriMap map;
        for (const auto& table : kTables)
            map.emplace(table[0], data + table[1]);
        return map;
    }();
    return uris;
}

void TaglibRegistry::scanWebInfTaglibs(const std::string& folder) {
    // Depth first with a list of folders to walk, not through links: no loop can keep it going.
    std::vector<std::string> pending{folder.empty() ? webInf() : folder};
    const std::string lib = webInf() + "/lib";
    while (!pending.empty() && !manager.isStopping()) {
        // The folder found last is walked first. Stopping is checked once per folder here, so the
        // files of the folder in hand are still read.
        const std::string current = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        fs::directory_iterator it(current, error);
        if (error)
            continue;
        // The names are gathered and sorted because directory order is unspecified and a later
        // registration wins. If a.tld and b.tld in one folder declare the same URI, b.tld serves
        // it on any platform.
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error)
                break;
            names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        // The slash in the prefix keeps the match to whole components: "WEB-INF/lib/sub" is inside
        // lib, "WEB-INF/library" is not.
        const bool inLib = current == lib || current.compare(0, lib.size() + 1, lib + "/") == 0;
        for (const std::string& name : names) {
            const std::string path = current + "/" + name;
            // symlink_status does not follow the link, so a link to a folder is not seen as a
            // directory and is never queued. A link to a file still reaches the file branch below.
            const fs::file_status status = fs::symlink_status(path, error);
            if (error)
                continue;
            if (fs::is_directory(status)) {
                // Only the two folders directly in WEB-INF are passed over; a folder named
                // "classes" further down is walked, and so is either of the two when given as the
                // starting folder.
                if (!(current == webInf() && (name == "classes" || name == "tags")))
                    pending.push_back(path);
            } else if (fs::is_regular_file(status) || fs::is_symlink(status)) {
                // Folders below lib are walked, but neither test accepts their files: loose TLDs
                // are refused anywhere in lib, and archives count only directly in it.
                if (!inLib && endsWithIgnoringCase(name, ".tld"))
                    readTldFile(path, false);
                else if (current == lib && endsWithIgnoringCase(name, ".jar"))
                    scanJarTaglibs(path);
            }
        }
    }
}

void TaglibRegistry::readWebXmlTaglibs() {
    const std::string path = webXmlPath();
    // The time is taken before the file is loaded. If the file is written during the load, the
    // stored time is the older one and the next call reads it again.
    const std::int64_t time = modificationTime(path);
    if (time == -1 || time == webXmlTime)
        return;
    TiXmlDocument document;
    if (const talvor::XmlLoadResult loaded = talvor::loadXmlFile(path, document); !loaded.loaded()) {
        addProblem(loaded.error);
        return; // the previous mappings stay, and the next call tries again
    }
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* child = root != nullptr ? root->FirstChildElement() : nullptr; child != nullptr;
         child = child->NextSiblingElement()) {
        if (!TldDescription::sameName(child->Value(), "jsp-config"))
            continue;
        // Both children must have text for a mapping to count. When a URI occurs twice, the later
        // mapping replaces the earlier one.
        for (const TiXmlElement* taglib = child->FirstChildElement("taglib"); taglib != nullptr;
             taglib = taglib->NextSiblingElement()) {
            const char* uri = childText(*taglib, "taglib-uri");
            const char* location = childText(*taglib, "taglib-location");
            if (uri != nullptr && location != nullptr)
                addWebXmlTaglib(TldDescription::trimmed(uri), TldDescription::trimmed(location));
        }
    }
    // Stored only after a successful load, which is what makes a failed one be tried again.
    webXmlTime = time;
}

void TaglibRegistry::readTldFile(const std::string& path, bool settle) {
    std::error_code error;
    // This test follows links, so a link to a TLD file is read while a link to a folder is
    // dropped, as is a file that has gone since it was reported.
    if (!fs::is_regular_file(path, error))
        return;
    // The wait blocks the calling thread, so the full scan passes false and only the watcher's
    // path pays for it.
    if (settle)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TiXmlDocument document;
    if (const talvor::XmlLoadResult loaded = talvor::loadXmlFile(path, document); !loaded.loaded()) {
        addProblem(loaded.error);
        return;
    }
    readTldUri(document.RootElement()->FirstChildElement(), path);
}

void TaglibRegistry::readTldUri(const TiXmlElement* first, const std::string& location) {
    const std::string uri = tldUriOf(first);
    if (!uri.empty())
        addTldUri(uri, location);
}

std::string TaglibRegistry::tldUriOf(const TiXmlElement* first) {
    // Only siblings are looked at, not nested elements. The first uri element decides: if its text
    // is empty the descriptor stays unregistered, and a later uri is not tried.
    for (const TiXmlElement* element = first; element != nullptr; element = element->NextSiblingElement())
        if (TldDescription::sameName(element->Value(), "uri"))
            return TldDescription::trimmed(element->GetText());
    return {};
}

void TaglibRegistry::scanJarTaglibs(const std::string& archive) {
    // The registry's lock is taken only after the archive is given back: a class-path load holds
    // the symbols' lock while it waits for archives, so holding both the other way round deadlocks.
    std::vector<std::pair<std::string, std::string>> found; // uri, location
    // Problems are held back like the URIs, because addProblem takes the registry's lock too.
    std::vector<std::string> unread;
    {
        JarLease lease = manager.acquireJar(String(archive));
        JarReader& reader = lease.reader();
        if (!reader.open())
            return;
        reader.goToFirstEntry();
        std::string bytes;
        while ((reader.getStatus() & JarReader::noCurrentEntry) == 0 && !manager.isStopping()) {
            const std::string name = reader.getCurrentEntryNameBytes();
            // The name tests run before the read, so only matching entries are unpacked. A TLD
            // deeper down, such as META-INF/tags/x.tld, matches as well.
            if (startsWithIgnoringCase(name, "META-INF/") && endsWithIgnoringCase(name, ".tld") &&
                reader.readCurrentEntry(bytes, kTldEntryLimit)) {
                TiXmlDocument document;
                const talvor::XmlLoadResult parsed = talvor::parseXmlText(bytes, document);
                if (!parsed.loaded())
                    unread.push_back(archive + "/" + name + ": " + parsed.error);
                else if (std::string uri = tldUriOf(document.RootElement()->FirstChildElement());
                         !uri.empty())
                    found.emplace_back(std::move(uri), archive + "/" + name);
            }
            reader.goToNextEntry();
        }
        reader.close();
    }
    for (const std::string& problem : unread)
        addProblem(problem);
    for (const auto& [uri, location] : found)
        addTldUri(uri, location);
}

// The suffixes are compared without regard to case, but web.xml must match its path exactly, so a
// web.xml in another folder is ignored.
void TaglibRegistry::onWebFileChanged(const std::string& path) {
    if (endsWithIgnoringCase(path, ".tld"))
        readTldFile(path, true);
    else if (endsWithIgnoringCase(path, ".jar"))
        scanJarTaglibs(path);
    else if (path == webXmlPath())
        readWebXmlTaglibs();
}

void TaglibRegistry::forgetWebFile(const std::string& path) {
    if (path == webXmlPath()) {
        // The mappings and the time are reset together: with the time back at -1, the next
        // readWebXmlTaglibs reads the file even if its time has not changed.
        platform::SingleLock writing(symbolsWriteMutex(), true);
        webXmlUris.clear();
        webXmlTime = -1;
    } else if (endsWithIgnoringCase(path, ".tld") || endsWithIgnoringCase(path, ".jar")) {
        // Both the URI entries and the cached descriptions must go. With only the first dropped, a
        // URI registered again for the same location could be answered from the old description.
        // For an archive, both steps reach the entries below its path.
        forgetLocation(path);
        SymbolsDatabase::global().pathCache().forgetBelow(path);
    }
}

void TaglibRegistry::addProblem(const std::string& problem) {
    TLOG_WARNING(talvor::logcat::ParseJspCode, "Tag library not read: " << problem);
    platform::SingleLock writing(symbolsWriteMutex(), true);
    problems.push_back(problem);
}

std::vector<std::string> TaglibRegistry::takeProblems() {
    platform::SingleLock writing(symbolsWriteMutex(), true);
    // The exchange empties the list under the same lock, so a problem is handed out once and one
    // added meanwhile waits for the next call.
    return std::exchange(problems, {});
}

void TaglibRegistry::addTldUri(const std::string& uri, const std::string& location) {
    platform::SingleLock writing(symbolsWriteMutex(), true);
    tldUris[uri] = location;
}

void TaglibRegistry::addWebXmlTaglib(const std::string& uri, const std::string& location) {
    // With web root "/app", "/tlds/x.tld" becomes "/app/tlds/x.tld" and "x.tld" becomes
    // "/app/WEB-INF/x.tld". "/WEB-INF/lib/a.jar" becomes
    // "/app/WEB-INF/lib/a.jar/META-INF/taglib.tld".
    std::string resolved =
        !location.empty() && location[0] == '/' ? webRoot + location : webInf() + "/" + location;
    if (endsWithIgnoringCase(resolved, ".jar"))
        resolved += "/META-INF/taglib.tld";
    platform::SingleLock writing(symbolsWriteMutex(), true);
    webXmlUris[uri] = resolved;
}

void TaglibRegistry::forgetLocation(const std::string& path) {
    platform::SingleLock writing(symbolsWriteMutex(), true);
    // Forgetting "/app/a.jar" drops "/app/a.jar/META-INF/c.tld" but keeps
    // "/app/a.jar2/META-INF/c.tld", because the character after the prefix must be a slash.
    // Mappings from web.xml are left alone, since they change only with that file.
    for (auto it = tldUris.begin(); it != tldUris.end();) {
        const std::string& location = it->second;
        const bool below =
            location == path || (location.size() > path.size() &&
                                 location.compare(0, path.size(), path) == 0 && location[path.size()] == '/');
        it = below ? tldUris.erase(it) : std::next(it);
    }
}

// The location is returned by value because the map entry may be replaced or erased as soon as the
// lock is released.
std::string TaglibRegistry::findTaglibLocation(const std::string& uri) const {
    platform::SingleLock reading(symbolsWriteMutex(), true);
    for (const UriMap* map : {&webXmlUris, &tldUris, &defaultTaglibUris()}) {
        const auto it = map->find(uri);
        if (it != map->end())
            return it->second;
    }
    return std::string();
}

std::shared_ptr<const TldDescription> TaglibRegistry::findTaglib(const std::string& uri) {
    // The URI is resolved afresh on each call and the cache is keyed by location, so a remapped
    // URI takes effect at once and URIs sharing a descriptor share its description.
    const std::string location = findTaglibLocation(uri);
    if (location.empty())
        return nullptr;
    PathCache& cache = SymbolsDatabase::global().pathCache();
    // A cached object of another type counts as a miss.
    if (auto cached = std::dynamic_pointer_cast<const TldDescription>(cache.find(location)))
        return cached;
    std::shared_ptr<const TldDescription> description = readDescription(location);
    // Failures are not cached, so an unreadable descriptor is tried again at the next lookup.
    if (description)
        cache.put(location, description);
    return description;
}

std::shared_ptr<const TldDescription> TaglibRegistry::readDescription(const std::string& location) {
    std::error_code error;
    if (fs::is_regular_file(location, error)) {
        TiXmlDocument document;
        if (const talvor::XmlLoadResult loaded = talvor::loadXmlFile(location, document); !loaded.loaded()) {
            addProblem(loaded.error);
            return nullptr;
        }
        return TldDescription::fromRoot(*document.RootElement());
    }
    // An archive's entry: the archive is the first leading part, on a component boundary, that
    // names an archive file.
    for (std::size_t slash = location.find('/', 1); slash != std::string::npos;
         slash = location.find('/', slash + 1)) {
        const std::string archive = location.substr(0, slash);
        // The file test matters as well as the suffix: a folder named "x.jar" is passed over and
        // the search goes on to the next slash.
        if (!endsWithIgnoringCase(archive, ".jar") || !fs::is_regular_file(archive, error))
            continue;
        JarLease lease = manager.acquireJar(String(archive));
        JarReader& reader = lease.reader();
        std::string bytes;
        // The steps depend on each other, and the chain stops at the first that fails. The result
        // is kept so that the reader is closed on either outcome.
        const bool read = reader.open() && reader.seekEntry(String(location.substr(slash + 1))) &&
                          reader.readCurrentEntry(bytes, kTldEntryLimit);
        reader.close();
        if (!read)
            return nullptr;
        TiXmlDocument document;
        if (const talvor::XmlLoadResult parsed = talvor::parseXmlText(bytes, document); !parsed.loaded()) {
            addProblem(location + ": " + parsed.error);
            return nullptr;
        }
        return TldDescription::fromRoot(*document.RootElement());
    }
    // Reached when the location is neither a file nor a path through an existing archive, for
    // example when a web.xml mapping names a missing file.
    return nullptr;
}

} // namespace talvor
