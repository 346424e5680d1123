#pragma once

#include "project/build/AntBuildFile.h"
#include "project/build/CommandSpec.h"
#include "project/build/ToolRunner.h"

#include <functional>
#include <optional>
#include <string>

// A project's generated Ant build file and Ant runs in the Ant pane. UI thread only.
namespace talvor {

class CGlobalSetting;

class AdmProject;
class UserPrompter;

struct AntSettings {
    bool useDefaultAnt = true; // the Ant beside the program, else the system's
    std::string antHome;       // used when useDefaultAnt is off
    bool quiet = false;
    bool verbose = false;
    bool keepGoing = false;
    std::string programFolder; // where the program lies; empty: this executable's folder

    // The Ant page of the options, as every way of running Ant takes it.
    static AntSettings of(const CGlobalSetting& settings);
};

class AntBuild {
public:
    // closeDocument closes the editor of a file about to be replaced; it may be empty.
    AntBuild(ToolRunner& runner, OutputSink& panes, UserPrompter& prompter,
             std::function<void(const std::string& path)> closeDocument = {});

    static AntBuildValues valuesFor(const AdmProject& project);
    // The build file text of the project's kind.
    static std::string buildXmlFor(const AdmProject& project);
    static std::string buildXmlPath(const AdmProject& project);
    // The Ant launcher: "ant/bin/ant" beside the program, else "ant" on PATH; or antHome's.
    static std::string antLauncher(const AntSettings& settings);
    // Ant's command for the target, JAVA_HOME in its environment only; nothing without a JDK profile.
    static std::optional<CommandSpec> antCommand(const AdmProject& project, const std::string& target,
                                                 const AntSettings& settings);

    // Writes build.xml into the output folder and reports it in the Ant pane; true when written.
    bool writeBuildXml(AdmProject& project);
    // Starts Ant on the project's build file; true when it was started.
    bool runAnt(AdmProject& project, const std::string& target, const AntSettings& settings);
    // Ant's command for the build file's default target: the launcher, -q, -v, -k as set, then
    // -buildfile and the path, each its own argument. JAVA_HOME stays as this program inherited it.
    static CommandSpec buildFileCommand(const std::string& buildFile, const AntSettings& settings);
    // Runs the build file's default target in the Ant pane, which is cleared and shown first and
    // says which JAVA_HOME Ant inherits; true when it was started.
    bool runBuildFile(const std::string& buildFile, const AntSettings& settings);
    // The Ant pane's tool ended.
    void antEnded(const ToolEnd& end);

private:
    ToolRunner& runner_;
    OutputSink& panes_;
    UserPrompter& prompter_;
    std::function<void(const std::string&)> closeDocument_;
};

} // namespace talvor
