/*
 * Boils a compile down to two 64-bit numbers, one for what goes into it and one for what lies in
 * the classes folder, so that a caller can compare them with earlier ones. Both feed a Digest,
 * which mixes bytes in order; files count by path, size and modification time, and their contents
 * are not read. A failed look at a file or folder becomes part of the digest instead of being
 * thrown.
 */
#include "project/build/BuildStamp.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// FNV-1a over the bytes, with a separator after each field so that no two field lists run together.
class Digest {
public:
    void add(std::string_view text) {
        for (const char c : text)
            mix(static_cast<unsigned char>(c));
        mix(0);
    }
    // Mixes the low byte first, so 258 goes in as 2, 1 and six zeros whatever the machine's byte
    // order.
    void add(std::uint64_t value) {
        for (int i = 0; i < 8; ++i)
            mix(static_cast<unsigned char>(value >> (8 * i)));
        mix(0);
    }
    // The file's size and modification time, or its absence.
    void addFile(const fs::path& path) {
        add(path.string());
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            add("missing");
            return;
        }
        const auto written = fs::last_write_time(path, error);
        add(static_cast<std::uint64_t>(written.time_since_epoch().count()));
        if (fs::is_regular_file(status))
            add(static_cast<std::uint64_t>(fs::file_size(path, error)));
    }
    // Every file below the folder (links to folders not followed), in the order of their names.
    void addTree(const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code error;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            // A separate error code: a failed look at one entry's type must not end the walk.
            std::error_code typeError;
            if (!walk->is_directory(typeError))
                files.push_back(walk->path());
        }
        // Reached for a missing folder too, which therefore digests differently from an empty one.
        if (error)
            add("unreadable");
        // The walk's order is unspecified; unsorted, an unchanged tree could give another digest.
        std::sort(files.begin(), files.end());
        add(static_cast<std::uint64_t>(files.size()));
        for (const fs::path& file : files)
            addFile(file);
    }
    std::uint64_t value() const { return hash_; }

private:
    void mix(unsigned char byte) {
        hash_ ^= byte;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Compares spelling only, without the disk: /p/./classes and /p/classes match.
bool sameFolder(const std::string& a, const std::string& b) {
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

} // namespace

std::uint64_t BuildStamp::inputs(const CommandSpec& command, const std::vector<std::string>& sources,
                                 const std::string& classesFolder) {
    Digest digest;
    for (std::size_t i = 0; i < command.argv.size(); ++i) {
        const std::string& argument = command.argv[i];
        // The argument file is made anew for each build; the sources in it are added below.
        if (argument.starts_with("@"))
            continue;
        digest.add(argument);
        // An option standing last has no list and counts as a plain argument.
        if ((argument == "-classpath" || argument == "-cp" || argument == "--class-path") &&
            i + 1 < command.argv.size()) {
            const std::string& list = command.argv[++i];
            digest.add(list);
            std::size_t from = 0;
            // For "a.jar:b", 7 bytes long, from goes 0, 6, 8: the last entry ends at the list's
            // size, and 8 stops the loop.
            while (from <= list.size()) {
                const std::size_t colon = std::min(list.find(':', from), list.size());
                const std::string entry = list.substr(from, colon - from);
                from = colon + 1;
                // A build writes this folder itself; counting its files here would let a build
                // change its own inputs.
                if (entry.empty() || sameFolder(entry, classesFolder))
                    continue;
                std::error_code error;
                if (fs::is_directory(entry, error))
                    digest.addTree(entry);
                else
                    digest.addFile(entry);
            }
        }
    }
    digest.add(command.workingFolder);
    for (const auto& [name, value] : command.envOverlay) {
        digest.add(name);
        digest.add(value);
    }
    // The JDK the compiler belongs to: an update in place changes its class library.
    if (!command.argv.empty()) {
        const fs::path program(command.argv.front());
        digest.addFile(program);
        // From /jdk/bin/javac this gives /jdk/lib/modules; for a program without such a file,
        // "missing" is mixed in.
        digest.addFile(program.parent_path().parent_path() / "lib" / "modules");
    }
    digest.add(static_cast<std::uint64_t>(sources.size()));
    for (const std::string& source : sources)
        digest.addFile(source);
    return digest.value();
}

std::uint64_t BuildStamp::outputs(const std::string& classesFolder) {
    Digest digest;
    digest.addTree(classesFolder);
    return digest.value();
}

} // namespace talvor
