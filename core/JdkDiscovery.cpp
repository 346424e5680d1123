/*
 * Finds JDK installations by testing folders on disk and describes where each keeps its classes
 * and sources. Candidates come from JAVA_HOME, then PATH, then the install folders, and each must
 * pass the same home test. Homes are stored as resolved paths, so one JDK reached by several
 * routes is listed once. The searches either stop at the first hit or collect everything in that
 * order, which also decides which JDK is taken as the first.
 */
#include "core/JdkDiscovery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace talvor {

namespace fs = std::filesystem;

namespace {

bool isReadableFile(const fs::path& file) {
    // The error_code overload turns a missing or unreachable path into false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(file, error) && ::access(file.c_str(), R_OK) == 0;
}

bool isExecutableFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

// Resolving links gives one JDK one spelling, which addOnce relies on when it compares strings. A
// path that can't be resolved is only tidied as text.
std::string canonicalText(const fs::path& folder) {
    std::error_code error;
    fs::path resolved = fs::canonical(folder, error);
    return error ? folder.lexically_normal().string() : resolved.string();
}

std::vector<fs::path> sortedSubfolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code error;
    // A folder that can't be opened gives an end iterator, so the result is empty.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_directory(error))
            folders.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the choice of the first home repeatable.
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Empty pieces are dropped: "/a::/b" gives "/a" and "/b". The last piece has no separator, so npos
// is cut to the text's size, and the next start, one past it, ends the loop.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The home a PATH entry stands for: the folder above the "bin" that really holds its javac.
std::optional<std::string> homeOfPathEntry(const std::string& entry) {
    // The length test leaves out "/bin" itself, whose parent would be the root folder.
    if (entry.size() <= 4 || !entry.ends_with("/bin") || !isExecutableFile(fs::path(entry) / "javac"))
        return std::nullopt;
    std::error_code error;
    // Links are followed first: if /usr/bin/javac leads to /usr/lib/jvm/x/bin/javac, the home is
    // /usr/lib/jvm/x and not /usr.
    const fs::path javac = fs::canonical(fs::path(entry) / "javac", error);
    if (error || javac.parent_path().filename() != "bin")
        return std::nullopt;
    const fs::path home = javac.parent_path().parent_path();
    if (!isJdkHome(home.string()))
        return std::nullopt;
    return home.string();
}

// The JDK homes among the folder's subfolders and theirs, by name, at most limit of them.
std::vector<std::string> homesIn(const fs::path& folder, std::size_t limit) {
    std::vector<std::string> homes;
    for (const fs::path& candidate : sortedSubfolders(folder)) {
        if (homes.size() >= limit)
            break;
        if (isJdkHome(candidate.string())) {
            homes.push_back(canonicalText(candidate));
            // A home's own subfolders are not searched, so nothing inside a JDK is listed as
            // another one.
            continue;
        }
        for (const fs::path& nested : sortedSubfolders(candidate)) {
            // The count is tested first, so once the limit is reached the remaining folders cost
            // no file checks.
            if (homes.size() < limit && isJdkHome(nested.string()))
                homes.push_back(canonicalText(nested));
        }
    }
    return homes;
}

void addOnce(std::vector<std::string>& homes, const std::string& home) {
    // The first occurrence keeps its place, so earlier sources stay ahead of later ones.
    if (std::find(homes.begin(), homes.end(), home) == homes.end())
        homes.push_back(home);
}

std::string environment(const char* name) {
    // getenv gives null for an unset variable, which must not reach std::string; unset and empty
    // then look the same to callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

bool isJdkHome(const std::string& folder) {
    if (folder.empty())
        return false;
    const fs::path home(folder);
    std::error_code error;
    // javac alone could be a wrapper script in /usr/local/bin; a JDK also has its class library.
    return isExecutableFile(home / "bin" / "javac") &&
           (fs::exists(home / "release", error) || fs::exists(home / "jre" / "lib" / "rt.jar", error) ||
            fs::is_directory(home / "jmods", error) || fs::exists(home / "lib" / "modules", error));
}

std::optional<JdkLayout> describeJdkHome(const std::string& folder) {
    if (!isJdkHome(folder))
        return std::nullopt;
    JdkLayout layout;
    // Every path below is built from the resolved home, so the archives' spelling doesn't depend
    // on how the folder was given.
    layout.home = canonicalText(folder);
    const fs::path home(layout.home);
    std::error_code error;
    // A readable rt.jar decides for the old layout, and neither jmods nor the runtime image is
    // looked at.
    if (isReadableFile(home / "jre" / "lib" / "rt.jar")) {
        layout.classArchives.push_back((home / "jre" / "lib" / "rt.jar").string());
    } else {
        for (const auto& entry : fs::directory_iterator(home / "jmods", error)) {
            if (entry.path().extension() == ".jmod" && isReadableFile(entry.path()))
                layout.classArchives.push_back(entry.path().string());
        }
        // java.base holds java.lang: the index wants it first.
        std::sort(layout.classArchives.begin(), layout.classArchives.end(),
                  [](const std::string& a, const std::string& b) {
                      const bool aBase = a.ends_with("/java.base.jmod");
                      const bool bBase = b.ends_with("/java.base.jmod");
                      // Only one of the two being java.base settles the order; otherwise text
                      // order does, so java.base.jmod comes before java.compiler.jmod and even
                      // before a.jmod.
                      return aBase != bBase ? aBase : a < b;
                  });
        // A JDK built without jmods has its classes only in its runtime image.
        if (layout.classArchives.empty() && isReadableFile(home / "lib" / "modules"))
            layout.classArchives.push_back((home / "lib" / "modules").string());
        // True only when jmods or the image gave at least one archive.
        layout.modular = !layout.classArchives.empty();
    }
    if (isReadableFile(home / "src.zip"))
        layout.sourceArchive = (home / "src.zip").string();
    else if (isReadableFile(home / "lib" / "src.zip"))
        layout.sourceArchive = (home / "lib" / "src.zip").string();
    // Only the old layout keeps "jre/": every later JDK prefixes its sources with the module.
    layout.sourcesHaveModulePrefix =
        !layout.sourceArchive.empty() && !fs::exists(home / "jre" / "lib" / "rt.jar", error);
    return layout;
}

// Swaps listed jmods that don't exist for the runtime image, put once at the first one's place.
// With a.jar, two missing jmods of this home and b.jar, the list becomes a.jar, the image, b.jar,
// and 2 is returned. Unless the image is the home's only class archive, the list stays untouched
// and 0 is returned.
std::size_t replaceMissingJmodsByImage(const std::string& home, std::vector<std::string>& entries) {
    const std::optional<JdkLayout> layout = describeJdkHome(home);
    if (!layout || layout->classArchives.size() != 1 ||
        !layout->classArchives.front().ends_with("/lib/modules"))
        return 0;
    const std::string& image = layout->classArchives.front();
    std::error_code error;
    // The folder may be absent, so the weak form resolves the part that exists and keeps the rest;
    // both sides of the later comparison are treated alike.
    const fs::path jmods = fs::weakly_canonical(fs::path(home) / "jmods", error);
    // Must be settled before the loop, which moves the strings out of `entries`. When the image is
    // already listed, missing jmods are dropped without adding it again.
    const bool listed = std::find(entries.begin(), entries.end(), image) != entries.end();
    std::size_t replaced = 0;
    std::vector<std::string> kept;
    for (std::string& entry : entries) {
        const fs::path path(entry);
        const bool missingJmod = path.extension() == ".jmod" && !fs::exists(path, error) &&
                                 fs::weakly_canonical(path.parent_path(), error) == jmods;
        if (!missingJmod) {
            kept.push_back(std::move(entry));
            continue;
        }
        if (replaced++ == 0 && !listed)
            kept.push_back(image);
    }
    entries = std::move(kept);
    return replaced;
}

void findJdksOnPath(std::vector<std::string>& homes) {
    findJdksOnPath(homes, environment("JAVA_HOME"), environment("PATH"));
}

void findJdksOnPath(std::vector<std::string>& homes, const std::string& javaHome,
                    const std::string& pathValue) {
    // A usable JAVA_HOME ends the search, so PATH counts only when the variable names no JDK.
    if (isJdkHome(javaHome)) {
        addOnce(homes, canonicalText(javaHome));
        return;
    }
    for (const std::string& entry : split(pathValue, ':')) {
        if (auto home = homeOfPathEntry(entry)) {
            addOnce(homes, *home);
            // Stops at the first entry that leads to a JDK, even if that home was already in the
            // list.
            return;
        }
    }
}

void findJdksInProgramFiles(std::vector<std::string>& homes) {
    findJdksInProgramFiles(homes, defaultJdkInstallFolders());
}

void findJdksInProgramFiles(std::vector<std::string>& homes, const std::vector<std::string>& installFolders) {
    for (const std::string& folder : installFolders) {
        // The first folder holding a JDK wins, and within it the first by name, not by version:
        // "jdk-17" sorts before "jdk-8".
        for (const std::string& home : homesIn(folder, 1)) {
            addOnce(homes, home);
            return;
        }
    }
}

std::vector<std::string> defaultJdkInstallFolders() {
    return {"/usr/lib/jvm", "/opt"};
}

// Unlike the searches above, goes through every source without stopping; the order of the three
// steps is the order of preference findFirstJdk inherits.
std::vector<std::string> findAllJdkHomes(const std::string& javaHome, const std::string& pathValue,
                                         const std::vector<std::string>& installFolders) {
    std::vector<std::string> homes;
    if (isJdkHome(javaHome))
        addOnce(homes, canonicalText(javaHome));
    for (const std::string& entry : split(pathValue, ':')) {
        if (auto home = homeOfPathEntry(entry))
            addOnce(homes, *home);
    }
    for (const std::string& folder : installFolders) {
        for (const std::string& home : homesIn(folder, std::numeric_limits<std::size_t>::max()))
            addOnce(homes, home);
    }
    return homes;
}

std::vector<std::string> findAllJdkHomes() {
    return findAllJdkHomes(environment("JAVA_HOME"), environment("PATH"), defaultJdkInstallFolders());
}

std::optional<JdkLayout> findFirstJdk() {
    for (const std::string& home : findAllJdkHomes()) {
        // The home is tested again here, so one that has vanished since the search is passed over
        // for the next.
        if (std::optional<JdkLayout> layout = describeJdkHome(home))
            return layout;
    }
    return std::nullopt;
}

} // namespace talvor
