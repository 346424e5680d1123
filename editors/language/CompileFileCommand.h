#pragma once

#include "project/build/CommandSpec.h"

#include <string>

namespace talvor {

class AdmCompiler;
class ToolRunner;
class UserPrompter;

// "Compile File" of the Java editor: the JDK's javac with "-encoding utf8 -g" and the file, or the
// JDK profile's own command (split into arguments) with the file as one more argument; started in
// the build pane from an argument vector, never through a shell.
class CompileFileCommand {
public:
    static CommandSpec build(const AdmCompiler& jdk, const std::string& file);
    // Tells the user when the JDK has no compiler (and starts nothing); true when the command started.
    static bool start(const AdmCompiler& jdk, const std::string& file, ToolRunner& tools,
                      UserPrompter& prompter);
};

} // namespace talvor
