#pragma once

#include "project/build/CommandSpec.h"

#include <array>
#include <string>
#include <vector>

// The javac command of a project's sources: the JDK's compiler (or the JDK profile's own command when
// it is switched on, split into arguments), the options of javac's own virtual machine
// (kVirtualMachineOptions, not with the profile's own command), "-encoding utf8 -g", the sources, "-d" with
// the classes folder when there is one,
// "-sourcepath" with the source roots and "-classpath" with the classes folder, the project's, the
// JDK's and (web projects) the server's entries, each path list one argument joined by ':'. Sources
// that would make the command longer than about 1 MB go into an argument file ("@file") in a private
// temporary folder, which the command keeps until the next one of the project replaces it.
namespace talvor {

class AdmCompiler;
class AdmProject;
struct ProjectServices;

class JavacCommand {
public:
    // Arguments beyond this many bytes go into the argument file.
    static constexpr std::size_t kArgumentFileThreshold = 1u << 20;
    // javac runs for seconds: its virtual machine's optimising compiler and parallel collector cost
    // about three times the CPU of the compile itself and finish little of their work before it
    // ends. Without them a build takes 0.3 of the CPU time and no more wall time (Joda-Time's 325
    // files: 11 s of CPU against 36 s). They change nothing of the classes javac writes.
    static constexpr std::array<const char*, 2> kVirtualMachineOptions = {"-J-XX:TieredStopAtLevel=1",
                                                                          "-J-XX:+UseSerialGC"};

    // The command; an empty argv (with the reason in error) when the argument file cannot be written.
    // The project keeps the argument file's folder until its next command.
    static CommandSpec build(const AdmProject& project, const AdmCompiler& jdk,
                             const std::vector<std::string>& sources, std::string* error = nullptr);
    // What a JDK profile alone contributes: the compiler with its options (the profile's own command
    // when switched on) and "-classpath" with the profile's entries. The JDK profile editor shows it.
    static std::vector<std::string> profileArguments(const AdmCompiler& jdk);
    // The options the compiler gets before the sources: those after the program of compilerArguments
    // ("-encoding utf8 -g", or what the profile's own command adds). The generated Ant files pass
    // them on, so that Ant compiles what the program's build compiles.
    static std::vector<std::string> compilerOptions(const AdmCompiler& jdk);
    // Whether the JDK's compiler is there: javac, or the program of the profile's own command.
    static bool compilerExists(const AdmCompiler& jdk);
    // compilerExists; when it is not, the build pane says so.
    static bool compilerFound(const AdmCompiler& jdk, ProjectServices& services);
    // Checks the compiler, builds the command, writes the start line to the build pane and starts
    // javac there; true when it was started.
    static bool start(AdmProject& project, const AdmCompiler& jdk, const std::vector<std::string>& sources,
                      const std::string& startLine, ProjectServices& services);
    // One argument per line, quoted for javac's argument files.
    static std::string argumentFileText(const std::vector<std::string>& arguments);
};

} // namespace talvor
