#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

class AdmProject;

// Finds a class of the project that has "public static void main": first in the symbol database,
// among the classes of the project's own packages (the last one listed wins); when the project's
// sources were not parsed yet, in their text (comments and literals passed over): the class named
// after the first file, in path order, that declares one. Nothing when no class of the project has one: a run
// with a made-up class name would only fail later with a less clear message.
class MainClassFinder {
public:
    static std::optional<std::string> find(const AdmProject& project);
    // Every class below the source folders whose text declares a main method, sorted, each once; only
    // reads files, so a worker thread may run it. Stops early (with what it found) once stop is set.
    static std::vector<std::string> allInSources(const std::vector<std::string>& roots,
                                                 const std::atomic<bool>* stop = nullptr);
    // The qualified name of the class the Java text declares with a main method, if any.
    static std::optional<std::string> inSourceText(const std::string& text, const std::string& fileBaseName);
};

} // namespace talvor
