/*
 * Builds the command line that compiles a single file and hands it to the tool runner. start
 * checks that a compiler is there before build puts the arguments together, because build itself
 * tests nothing on disk. A custom command in the JDK settings replaces the standard compiler call,
 * options included.
 */
#include "editors/language/CompileFileCommand.h"

#include "core/ProcessHelpers.h"
#include "core/ResourceStrings.h"
#include "project/build/ToolRunner.h"
#include "project/model/AdmCompiler.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"

#include <filesystem>

namespace talvor {

namespace {
constexpr std::size_t kMaxArguments = 4096;
} // namespace

CommandSpec CompileFileCommand::build(const AdmCompiler& jdk, const std::string& file) {
    CommandSpec spec;
    if (!jdk.getCustomCommand().empty())
        spec.argv = splitCommandLine(jdk.getCustomCommand(), kMaxArguments);
    else
        spec.argv = {jdk.getJavacPath(), "-encoding", "utf8", "-g"};
    // Added after any splitting, as one argument of its own, so a path with spaces stays whole.
    spec.argv.push_back(file);
    spec.workingFolder = std::filesystem::path(file).parent_path().string();
    // Made from the finished command, so it must follow the last change to argv.
    spec.display = spec.quotedForDisplay();
    return spec;
}

bool CompileFileCommand::start(const AdmCompiler& jdk, const std::string& file, ToolRunner& tools,
                               UserPrompter& prompter) {
    // A profile's own command needs no javac of the JDK's, as for the project's builds.
    std::error_code error;
    // The error_code form returns false for a missing or unreadable path instead of throwing, so
    // either case ends in the message.
    if (jdk.getCustomCommand().empty() && !std::filesystem::is_regular_file(jdk.getJavacPath(), error)) {
        prompter.inform(loadResourceString(resources::IDS_COMPILER_NOT_FOUND), PromptIcon::Error);
        return false;
    }
    return tools.start(OutputPane::Build, build(jdk, file));
}

} // namespace talvor
