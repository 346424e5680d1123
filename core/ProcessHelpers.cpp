/*
 * Splits command lines into arguments and writes them back, looks programs up in PATH, and starts
 * programs in two ways. One hands the started process to the active project, which owns it from
 * then on; the other collects the output and waits for the program itself. The forms that take a
 * command line split it and pass on to those that take an argument vector.
 */
#include "core/ProcessHelpers.h"

#include "core/ActiveProjectAccess.h"
#include "core/LogLine.h"
#include "core/TextConversions.h"
#include "platform/Process.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

// The line a "b ""c" d gives three arguments: a, then b "c, then d. A quoted argument that is
// never closed takes the rest of the text, "" alone gives an empty argument, and text right after
// a closing quote starts a new argument.
std::vector<std::string> splitCommandLine(std::string_view text, std::size_t capacity) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (arguments.size() < capacity) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            break;
        if (text[i] != '"') {
            // Without a further blank, find returns npos, the largest value, and min turns it into
            // the end of the text.
            const std::size_t stop = std::min(text.find(' ', i), text.size());
            arguments.emplace_back(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        std::string argument;
        for (++i; i < text.size(); ++i) {
            if (text[i] != '"') {
                argument += text[i];
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                argument += '"';
                ++i;
            } else {
                // Steps past the closing quote by hand, because break skips the loop's own
                // increment.
                ++i;
                break;
            }
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string quoteCommandArgument(std::string_view argument) {
    // Empty text must be quoted or it would vanish when split. A quote further inside can stay
    // bare, since splitting gives it meaning only at the start. The text say "hi" has a blank and
    // becomes "say ""hi""".
    if (!argument.empty() && argument.find(' ') == std::string_view::npos && argument.front() != '"')
        return std::string(argument);
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string joinCommandLine(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        // No written argument is empty, so text is empty only before the first one.
        if (!text.empty())
            text += ' ';
        text += quoteCommandArgument(argument);
    }
    return text;
}

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat status {};
    // The regular-file test is needed because access with X_OK also succeeds for folders that may
    // be searched.
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string findProgram(const std::string& program) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return isExecutableFile(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    // The fallback list serves only when PATH is not set at all.
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // An empty entry means the current folder, as for the shells.
        const std::string candidate =
            (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
        if (isExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

bool launchProcess(const std::vector<std::string>& argv, ActiveProjectAccess* projects) {
    // Checked before anything starts, because the project takes over the process below; without
    // one, nobody would own it.
    if (projects == nullptr || !projects->hasActiveProject())
        return false;
    auto process = std::make_unique<platform::Process>();
    platform::Process::Options options;
    options.argv = argv;
    options.captureOutput = false;
    if (!process->start(options)) {
        TLOG_WARNING(logcat::ProjectManager,
                     "cannot start " << (argv.empty() ? "" : argv.front()) << ": " << process->errorText());
        return false;
    }
    projects->keepLaunchedProcess(std::move(process));
    return true;
}

bool launchProcess(std::string_view commandLine, ActiveProjectAccess* projects) {
    return launchProcess(splitCommandLine(commandLine, std::numeric_limits<std::size_t>::max()), projects);
}

bool parseProjectFiles(ActiveProjectAccess* projects) {
    return projects != nullptr && projects->hasActiveProject() && projects->parseActiveProjectFiles();
}

std::string runProcessCaptureOutput(const std::vector<std::string>& argv, int timeoutMs,
                                    std::size_t maxBytes) {
    platform::Process process;
    platform::Process::Options options;
    options.argv = argv;
    options.mergeErrorIntoOutput = true;
    if (!process.start(options))
        return {};
    std::string output;
    std::string unused;
    const auto result = process.readToEnd(output, unused, timeoutMs, maxBytes);
    // The end of the output is not the end of the program, which may close its output and run on,
    // hence the wait. Reading and waiting each get the full timeoutMs, so together they can take
    // longer. What was read before a stop is still returned.
    if (result != platform::Process::ReadResult::Finished || !process.wait(timeoutMs))
        process.stop();
    process.wait(1000);
    // A cut at maxBytes can fall inside a character; the conversion there and back replaces such
    // broken bytes.
    return cstringToUtf8(utf8ToCString(output.data(), output.size()));
}

std::string runProcessCaptureOutput(std::string_view commandLine, int timeoutMs, std::size_t maxBytes) {
    return runProcessCaptureOutput(splitCommandLine(commandLine, std::numeric_limits<std::size_t>::max()),
                                   timeoutMs, maxBytes);
}

} // namespace talvor
