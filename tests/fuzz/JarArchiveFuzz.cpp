/*
 * Writes the fuzz input to a scratch file and reads it back as a jar by three routes: a plain walk
 * over its entries, a walk with the name index enabled, and a tag-library scan. Each walk opens a
 * reader of its own. The scan goes through a package manager and registry that live as long as the
 * process, so it has to take out what it put in. The file is removed after the last route, and the
 * next input creates it again.
 */
#include "FuzzTargets.h"

#include "classpath/ClasspathOwner.h"
#include "classpath/JarReader.h"
#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// Bounds that keep one input fast whatever its directory claims.
constexpr std::size_t kMaxEntries = 128;
constexpr std::size_t kEntryLimit = 1U << 20;
constexpr std::size_t kMaxLookups = 8;

// The reader opens archives by path only, so each input goes through one file of this process.
const std::filesystem::path& scratchArchive() {
    // The process id keeps fuzz processes that run side by side from overwriting each other's
    // archive. The path is built on the first call and stays the same afterwards.
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("talvor-fuzz-" + std::to_string(::getpid()) + ".jar");
    return path;
}

bool atEnd(const JarReader& reader) {
    return (reader.getStatus() & JarReader::noCurrentEntry) != 0;
}

void walkAndRead(const String& path, bool indexed) {
    JarReader reader(path);
    if (indexed)
        reader.setIndexEnabled(true);
    if (!reader.open())
        return;
    std::vector<String> names;
    JarPosition first;
    std::size_t count = 0;
    // A directory that lists thousands of entries still ends here after 128. The first entry's
    // position is kept for the jump back after the lookups.
    for (reader.goToFirstEntry(); !atEnd(reader) && count < kMaxEntries; reader.goToNextEntry(), ++count) {
        if (count == 0)
            first = reader.getPosition();
        if (names.size() < kMaxLookups)
            names.push_back(reader.getCurrentEntryName());
        // The indexed walk reads at most 64 bytes through the stream, so it leaves a longer entry
        // partly read before moving on; the plain walk asks for the whole entry, with a limit of 1
        // MiB.
        if (indexed) {
            reader.readCurrentEntryStream([](std::istream& in) {
                char head[64];
                in.read(head, sizeof head);
            });
        } else {
            std::string bytes;
            reader.readCurrentEntry(bytes, kEntryLimit);
        }
    }
    if (indexed)
        reader.setIndexRecording(false);
    // One more name, so that even an archive without entries gets a lookup; with the 8 collected
    // above, at most 9 are tried.
    names.push_back(String("no/such/Entry.class"));
    for (const String& name : names) {
        if (reader.seekEntry(name)) {
            std::string bytes;
            reader.readCurrentEntry(bytes, kEntryLimit);
        }
    }
    // Only a walk that saw an entry has set the position, hence the count test before the jump.
    if (count > 0 && reader.goToPosition(first))
        reader.goToNextEntry();
    reader.close();
}

// A web project whose registry reads the archive's tag-library descriptors.
class WebOwner : public ClasspathOwner {
public:
    void parseProjectFiles() override {}
    bool isWebProject() const override { return true; }
    String getWebRootPath() const override { return String(scratchArchive().parent_path().string()); }
};

void scanTaglibs(const std::filesystem::path& path) {
    // The manager holds a pointer to the owner, so the owner is declared first: statics are
    // destroyed in reverse order and the manager goes before it.
    static WebOwner owner;
    static PackageManager manager(&owner);
    TaglibRegistry& registry = *manager.getTaglibRegistry();
    registry.scanJarTaglibs(path.string());
    // What a page's lookup reads of each descriptor found; then the next input starts empty.
    const std::string archive = path.string();
    // A copy of the map, so the loop does not iterate over the registry's own while descriptions
    // are read.
    const TaglibRegistry::UriMap found = registry.getTldUris();
    for (const auto& [uri, location] : found)
        registry.readDescription(location);
    registry.forgetLocation(archive);
    (void)registry.takeProblems();
}

} // namespace

int fuzzJarArchive(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& path = scratchArchive();
    {
        // The inner scope closes the stream, which flushes the bytes to disk before a reader opens
        // the path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const String name(path.string());
    walkAndRead(name, false);
    walkAndRead(name, true);
    scanTaglibs(path);
    // With an error code the removal reports failure without throwing, as nothing may escape the
    // entry function.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzJarArchive)

} // namespace talvor
