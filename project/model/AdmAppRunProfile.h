#pragma once

#include "project/model/AdmRunProfile.h"

// A run profile of an application project: the Java launcher on a main class with arguments.
namespace talvor {

class AdmAppRunProfile : public AdmRunProfile {
public:
    static constexpr const char* kDefaultLauncher = "\"[$JAVAHOME]/bin/java\"";

    explicit AdmAppRunProfile(AdmProject* project) : AdmRunProfile(project) {}

    std::unique_ptr<AdmRunProfile> clone() const override;
    // The custom command, or the launcher line of AdmProject::buildJavaCommand; with debug the
    // agent option follows the launcher. An empty main class is looked for in the project; without
    // one nothing runs.
    RunCommand getCommandLine(bool debug, bool skipClassCheck) const override;

    const std::string& getMainClass() const { return mainClass_; }
    void setMainClass(const std::string& mainClass) { mainClass_ = mainClass; }
    const std::string& getArguments() const { return arguments_; }
    void setArguments(const std::string& arguments) { arguments_ = arguments; }
    const std::string& getJavaExe() const { return javaExe_; }
    void setJavaExe(const std::string& javaExe) { javaExe_ = javaExe; }

private:
    std::string mainClass_;
    std::string arguments_;
    std::string javaExe_ = kDefaultLauncher;
};

} // namespace talvor
