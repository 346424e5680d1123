#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Finding the JDKs installed on the machine, and what each one offers the class index.
namespace talvor {

// A JDK home: a folder with an executable "bin/javac".
struct JdkLayout {
    std::string home;
    // "jre/lib/rt.jar" (up to JDK 8) or every "jmods/*.jmod", java.base first (JDK 9 and later), or
    // the runtime image "lib/modules" of a JDK without jmods.
    std::vector<std::string> classArchives;
    // True when the classes come as modules (jmods or the runtime image).
    bool modular = false;
    // "src.zip" or "lib/src.zip" when present and readable; empty otherwise.
    std::string sourceArchive;
    // On JDK 9 and later the source entries start with the module ("java.base/java/lang/Object.java").
    bool sourcesHaveModulePrefix = false;
};

// The layout of the folder when it is a JDK home; nothing otherwise.
std::optional<JdkLayout> describeJdkHome(const std::string& folder);
bool isJdkHome(const std::string& folder);

// A profile saved while its JDK had jmods lists them one by one; the same home without them (a
// runtime-only JDK installed over it) still has its classes in "lib/modules". Replaces the listed
// jmods the home no longer has by that image, in the place of the first; answers how many were
// replaced (none when the home has jmods or no image, or the entries are all there).
std::size_t replaceMissingJmodsByImage(const std::string& home, std::vector<std::string>& entries);

// Adds the JDK home of the environment, at most one: JAVA_HOME when it names a JDK, else the first
// PATH entry ending exactly in "/bin" that holds an executable javac (followed through links, so the
// system's "/usr/bin/javac" gives the JDK it stands for). Adds nothing when there is none.
void findJdksOnPath(std::vector<std::string>& homes);
void findJdksOnPath(std::vector<std::string>& homes, const std::string& javaHome,
                    const std::string& pathValue);

// Adds the first JDK home found in the install folders (each folder's entries by name, and one
// level below them, as in "/opt/java/jdk-17"); adds nothing when there is none.
void findJdksInProgramFiles(std::vector<std::string>& homes);
void findJdksInProgramFiles(std::vector<std::string>& homes, const std::vector<std::string>& installFolders);

// "/usr/lib/jvm" (the distribution's JDK packages), then "/opt".
std::vector<std::string> defaultJdkInstallFolders();

// Every JDK home found from the environment and the install folders, each once (links resolved),
// in that order.
std::vector<std::string> findAllJdkHomes(const std::string& javaHome, const std::string& pathValue,
                                         const std::vector<std::string>& installFolders);
// The same from this process's JAVA_HOME and PATH and the default install folders.
std::vector<std::string> findAllJdkHomes();

// The layout of the first of findAllJdkHomes() that is still a JDK home; nothing when there is none.
std::optional<JdkLayout> findFirstJdk();

} // namespace talvor
