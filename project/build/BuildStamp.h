#pragma once

#include "project/build/CommandSpec.h"

#include <cstdint>
#include <string>
#include <vector>

// What decides a project build's work, and what the build left: a build whose inputs and outputs
// both match those of the last successful one would make the same classes again. The inputs are the
// compiler's command (without the path of its argument file), every source handed to it and every
// class-path entry (below a folder entry, each file) with their sizes and modification times, and the
// JDK's own files; the outputs every file below the classes folder with its size and time. Each is a
// 64-bit digest.
namespace talvor {

class BuildStamp {
public:
    // `command` is the compiler's; `sources` the files it compiles (also when they sit in its argument
    // file); `classesFolder` the build's output, which the outputs' digest covers instead.
    static std::uint64_t inputs(const CommandSpec& command, const std::vector<std::string>& sources,
                                const std::string& classesFolder);
    static std::uint64_t outputs(const std::string& classesFolder);
};

} // namespace talvor
