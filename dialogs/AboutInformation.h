#pragma once

#include <optional>
#include <string>

// What the about box tells a user to copy into a support request, and the copy of the program's log
// it exports. Headless: the environment comes in as values, so tests give their own.
namespace talvor {

struct AboutEnvironment {
    std::string osRelease; // the text of /etc/os-release (may be empty)
    std::string kernel;    // uname: system, release and machine ("Linux 6.1.0-13-amd64 x86_64")
    std::string defaultJdkHome;
    std::optional<std::string> javaHome;
    std::string configFolder; // where the settings live
    std::string installFolder;
    std::string locale;
};

class AboutInformation {
public:
    // The machine this program runs on, with the default JDK profile's home.
    static AboutEnvironment current(const std::string& defaultJdkHome);
    // Seven lines, each a label, tabs and a value; lines end with "\n" but the last.
    static std::string buildSystemInformation(const AboutEnvironment& environment);
    // PRETTY_NAME of os-release (quotes removed), then the kernel: "Debian GNU/Linux 12 (bookworm),
    // Linux 6.1.0 x86_64"; either part alone when the other is missing.
    static std::string osName(const std::string& osRelease, const std::string& kernel);
    // Copies the log to the target, safely: the whole log is read first, so a log that cannot be
    // read leaves the target as it was. False with the reason otherwise.
    static bool exportLog(const std::string& logPath, const std::string& target, std::string* error);
    // The export's target as chosen: a file name without an extension gets ".log".
    static std::string exportTarget(const std::string& chosen);
};

} // namespace talvor
