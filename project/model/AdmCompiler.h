#pragma once

#include "project/model/AdmBase.h"
#include "project/model/ProfileHome.h"

#include <memory>
#include <string>
#include <vector>

// A JDK profile: a JDK home, the class-path entries every compile and run with it adds, and the
// user's own compiler command. The name is the AdmBase name.
namespace talvor {

class AdmCompiler : public AdmBase, public ProfileHome {
public:
    AdmCompiler() { name_.clear(); }

    // A copy with its own entries; the caller names it.
    std::unique_ptr<AdmCompiler> clone() const;

    const std::string& getCustomCommand() const { return customCommand_; }
    void setCustomCommand(const std::string& command) { customCommand_ = command; }
    bool isCustomEdit() const { return customEdit_; }
    void setCustomEdit(bool customEdit) { customEdit_ = customEdit; }

    std::string getJavacPath() const { return getHomePath() + "/bin/javac"; }
    std::string getJarPath() const { return getHomePath() + "/bin/jar"; }
    std::string getJavaPath() const { return getHomePath() + "/bin/java"; }

private:
    std::string customCommand_;
    bool customEdit_ = false;
};

} // namespace talvor
