#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Starting programs for the user. Command lines are split into arguments here and run without a
// shell, so no text of a path or setting is ever interpreted as a command.
namespace talvor {

class ActiveProjectAccess;

// The arguments of a command line: blanks separate them; an argument that starts with '"' runs to
// the next '"' that is not doubled (blanks included; "" inside it stands for one '"'), and a '"'
// inside an unquoted argument belongs to it. At most capacity arguments are taken; the rest of the
// text is ignored.
std::vector<std::string> splitCommandLine(std::string_view commandLine, std::size_t capacity);
// The capacity the program gives splitCommandLine for the commands it is given to run.
inline constexpr std::size_t kMaxCommandArguments = 4096;
// One argument written so that splitCommandLine reads it back: bare when it can stand so, else in
// '"' with each '"' doubled. The commands the program shows are written this way, so that one
// copied into a profile's own command runs as shown.
std::string quoteCommandArgument(std::string_view argument);
// The arguments so written, joined by blanks.
std::string joinCommandLine(const std::vector<std::string>& arguments);

// The file a program of an argument vector runs from: the name itself when it holds a '/', else the
// first folder of PATH with an executable file of that name. Empty when there is no such file.
std::string findProgram(const std::string& program);

// Starts the program for the active project, which keeps it; false when there is no active project
// or the program does not start. Its output goes where ours goes.
bool launchProcess(const std::vector<std::string>& argv, ActiveProjectAccess* projects);
bool launchProcess(std::string_view commandLine, ActiveProjectAccess* projects);

// Starts the background parse of the active project's source files; false when there is no
// active project or no parse started. (A given project starts its own parse.)
bool parseProjectFiles(ActiveProjectAccess* projects);

// Runs the program with its standard output and error merged, and returns what it wrote (invalid
// UTF-8 replaced), at most maxBytes. A program still running after timeoutMs is stopped with
// everything it started; the child is always reaped. Empty when it cannot be started.
inline constexpr int kCaptureTimeoutMs = 10000;
inline constexpr std::size_t kCaptureMaxBytes = 64 * 1024;
std::string runProcessCaptureOutput(const std::vector<std::string>& argv, int timeoutMs = kCaptureTimeoutMs,
                                    std::size_t maxBytes = kCaptureMaxBytes);
std::string runProcessCaptureOutput(std::string_view commandLine, int timeoutMs = kCaptureTimeoutMs,
                                    std::size_t maxBytes = kCaptureMaxBytes);

} // namespace talvor
