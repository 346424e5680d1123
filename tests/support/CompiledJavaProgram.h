#pragma once

// A Java program the tests run (one source file), compiled once for all the test processes of a run
// instead of once in each: a folder below the system's temporary folder named after the source's text
// and the JDK, holding its classes. A fresh javac over one small file costs more CPU than the work
// most of those processes ask of the program.

#include "platform/Process.h"
#include "support/TemporaryFolder.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace talvor {

namespace testsupport {

// The folder holding the classes of `source` compiled by the JDK at `jdkHome`, compiled now when no
// process did it before; nothing when javac fails (the caller then runs the source as it is).
inline std::optional<std::filesystem::path> compiledJavaProgram(const std::string& jdkHome,
                                                                const std::filesystem::path& source) {
    namespace fs = std::filesystem;
    const std::string text = readFileBytes(source);
    if (text.empty())
        return std::nullopt;
    const std::string stem = source.stem().string();
    // The text and the JDK (its folder and its release file, which a JDK updated in place changes) name
    // the folder: an edited source or another JDK compiles again.
    const std::string release = readFileBytes(fs::path(jdkHome) / "release");
    const std::size_t key = std::hash<std::string>{}(jdkHome + '\n' + release + '\n' + text);
    const fs::path folder =
        fs::temp_directory_path() /
        ("talvor-java-" + stem + "-" + std::to_string(::getuid()) + "-" + std::to_string(key));
    const fs::path mainClass = folder / (stem + ".class");
    std::error_code error;
    if (fs::is_regular_file(mainClass, error))
        return folder;
    // Compiled aside and renamed into place whole, so that a process beside this one never finds a
    // folder without all its classes.
    const fs::path aside = folder.string() + ".part-" + std::to_string(::getpid());
    fs::remove_all(aside, error);
    platform::Process javac;
    platform::Process::Options options;
    options.argv = {jdkHome + "/bin/javac", "-J-XX:+UseSerialGC", "-J-XX:TieredStopAtLevel=1", "-d",
                    aside.string(),         source.string()};
    std::string output;
    std::string errors;
    const bool compiled =
        javac.start(options) &&
        javac.readToEnd(output, errors, 120000, 1 << 20) == platform::Process::ReadResult::Finished &&
        javac.wait(10000) && javac.exitStatus().exitCode == 0;
    if (javac.isRunning())
        javac.stop();
    if (compiled && fs::is_regular_file(aside / (stem + ".class"), error))
        fs::rename(aside, folder, error); // another process may have put its own there first
    fs::remove_all(aside, error);
    if (fs::is_regular_file(mainClass, error))
        return folder;
    return std::nullopt;
}

} // namespace testsupport

} // namespace talvor
