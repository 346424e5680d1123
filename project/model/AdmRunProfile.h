#pragma once

#include "project/build/RunCommand.h"
#include "project/model/AdmBase.h"

#include <memory>
#include <string>

// How a project is started. Every project has a built-in profile "Run" and the user's own ones. A
// custom command replaces the command the profile builds; it is split into arguments as typed and
// never scanned for placeholders.
namespace talvor {

class AdmProject;

class AdmRunProfile : public AdmBase {
public:
    explicit AdmRunProfile(AdmProject* project) : project_(project) {}

    // A profile of the same kind and project with every field but the name; never built-in.
    virtual std::unique_ptr<AdmRunProfile> clone() const;
    // The command that runs the profile. The base kind has none.
    virtual RunCommand getCommandLine(bool debug, bool skipClassCheck) const;

    AdmProject* getProject() const { return project_; }
    const std::string& getClasspath() const { return classpath_; }
    void setClasspath(const std::string& classpath) { classpath_ = classpath; }
    const std::string& getCustomCommand() const { return customCommand_; }
    void setCustomCommand(const std::string& command) { customCommand_ = command; }
    bool isCustomEdit() const { return customEdit_; }
    void setCustomEdit(bool customEdit) { customEdit_ = customEdit; }
    bool isBuiltIn() const { return builtIn_; }
    void setBuiltIn(bool builtIn) { builtIn_ = builtIn; }

    // The custom command's arguments when it is in force (the switch is on and it is not blank),
    // with the debugging agent when asked for and the command starts the Java launcher.
    std::optional<CommandSpec> customCommandSpec(bool debug) const;
    // Adds the debugging agent right after the program when the program is the Java launcher.
    static void addDebugAgent(CommandSpec& command, int port);

protected:
    void copyFieldsTo(AdmRunProfile& copy) const;

private:
    AdmProject* project_;
    std::string classpath_ = "[$CLASSPATH]";
    std::string customCommand_;
    bool builtIn_ = false;
    bool customEdit_ = false;
};

} // namespace talvor
