/*
 * Gathers facts about the machine and the program, formats them as text, and exports a copy of the
 * log. Reading the system is confined to one function that fills a plain struct; the formatting
 * takes its values from that struct, the version constant and the label resources. The export
 * helpers stand apart: one completes a chosen file name, the other reads the whole log before it
 * writes the target.
 */
#include "dialogs/AboutInformation.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/Version.h"
#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"
#include "resources/StringTable.h"

#include <clocale>
#include <cstdlib>
#include <sstream>
#include <sys/utsname.h>

namespace talvor {

AboutEnvironment AboutInformation::current(const std::string& defaultJdkHome) {
    AboutEnvironment environment;
    std::string error;
    readRegularFile("/etc/os-release", environment.osRelease, &error);
    utsname names{};
    if (::uname(&names) == 0) {
        environment.kernel = std::string(names.sysname) + " " + names.release + " " + names.machine;
    }
    environment.defaultJdkHome = defaultJdkHome;
    // An unset JAVA_HOME stays nullopt and one set to nothing becomes an empty string; the text
    // shows both as an empty value.
    if (const char* home = std::getenv("JAVA_HOME")) {
        environment.javaHome = home;
    }
    environment.configFolder = platform::UserFolders::config().string();
    environment.installFolder = getModuleFolder() + "/";
    // The first variable that is set and not empty wins: with LC_ALL empty, LC_MESSAGES unset and
    // LANG "en_US.UTF-8", the locale is "en_US.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            environment.locale = value;
            break;
        }
    }
    if (environment.locale.empty()) {
        environment.locale = "C";
    }
    return environment;
}

std::string AboutInformation::osName(const std::string& osRelease, const std::string& kernel) {
    std::string pretty;
    std::istringstream lines(osRelease);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of "PRETTY_NAME=". The loop goes on after a match, so a later line
            // of that name replaces an earlier one.
            pretty = line.substr(12);
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (pretty.size() >= 2 && (pretty.front() == '"' || pretty.front() == '\'') &&
                pretty.back() == pretty.front()) {
                pretty = pretty.substr(1, pretty.size() - 2);
            }
        }
    }
    if (pretty.empty()) {
        return kernel;
    }
    return kernel.empty() ? pretty : pretty + ", " + kernel;
}

std::string AboutInformation::buildSystemInformation(const AboutEnvironment& e) {
    std::string text;
    text += loadResourceString(resources::IDS_BUILD) + ":\t\t\t" + kProductVersion + "\n";
    text += loadResourceString(resources::IDS_OS) + "\t\t\t" + osName(e.osRelease, e.kernel) + "\n";
    text += loadResourceString(resources::IDS_DEFAULT_JDK_PROFILE) + "\t" + e.defaultJdkHome + "\n";
    text += loadResourceString(resources::IDS_JAVA_HOME) + "\t\t" + e.javaHome.value_or("") + "\n";
    text += loadResourceString(resources::IDS_ENVIRONMENT_PATH) + "\t" + e.configFolder + "\n";
    text += loadResourceString(resources::IDS_INSTALLATION_PATH) + "\t" + e.installFolder + "\n";
    text += loadResourceString(resources::IDS_SYSTEM_LOCALE) + "\t\t" + e.locale;
    return text;
}

bool AboutInformation::exportLog(const std::string& logPath, const std::string& target, std::string* error) {
    std::string bytes;
    if (!readRegularFile(logPath, bytes, error)) {
        return false;
    }
    return platform::writeFileSafely(target, bytes, error);
}

// Only the part after the last slash is examined, so a dot in a folder's name does not count:
// "/a.b/report" becomes "/a.b/report.log", while "/a.b/run.txt" stays. A path ending in a slash
// has no name to extend and is returned unchanged.
std::string AboutInformation::exportTarget(const std::string& chosen) {
    const std::size_t slash = chosen.rfind('/');
    const std::string name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    // A leading dot makes a hidden file's name, not an extension.
    if (name.empty() || name.find('.', 1) != std::string::npos)
        return chosen;
    return chosen + ".log";
}

} // namespace talvor
