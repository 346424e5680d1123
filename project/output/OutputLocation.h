#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where a compiler message printed in the build or Ant pane points: the file and its line (from 1).
// The start time of the command lets the editor shift the line by the edits made since.
namespace talvor {

struct OutputLocation {
    std::string path;
    int line = 0;
    std::uint64_t commandStartMs = 0; // monotonic milliseconds at the command's start
    // The path is the source file below a source root ("a/b/C.java" of a stack frame), not a file.
    bool belowSourceRoot = false;

    bool operator==(const OutputLocation&) const = default;
};

// "PATH.java:LINE:..." as javac prints it: the first ".java:" followed by a line number above 0 and
// a colon; the path is everything before, up to and including ".java".
std::optional<OutputLocation> parseBuildOutputLine(std::string_view line);
// The same, with the "[javac]" task prefix Ant indents its compiler lines with dropped.
std::optional<OutputLocation> parseAntOutputLine(std::string_view line);
// A frame of a Java stack trace, "at a.b.C$D.m(C.java:42)" (a module or loader name before a '/'
// allowed): the source file below a source root, "a/b/C.java", line 42. Nothing for a frame without
// a ".java" file and a line above 0 ("Native Method", "Unknown Source").
std::optional<OutputLocation> parseStackTraceLine(std::string_view line);

} // namespace talvor
