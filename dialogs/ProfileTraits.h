#pragma once

#include "project/model/AdmCompiler.h"
#include "project/model/AdmRunProfile.h"
#include "project/servers/AdmServer.h"

#include <string>

// How ProfileListRules reads each kind of profile: JDK profiles have neither built-in nor
// pre-installed ones; the server list keeps its bundled profile; a project's run list keeps "Run" (the
// active profile may go: "Run" becomes active in its place).
namespace talvor {

struct JdkProfileTraits {
    static const std::string& name(const AdmCompiler& profile) { return profile.getName(); }
    static bool isBuiltIn(const AdmCompiler&) { return false; }
    static bool isPreInstalled(const AdmCompiler&) { return false; }
};

struct ServerProfileTraits {
    static const std::string& name(const AdmServer& profile) { return profile.getName(); }
    static bool isBuiltIn(const AdmServer&) { return false; }
    static bool isPreInstalled(const AdmServer& profile) { return profile.isPreInstalled(); }
};

struct RunProfileTraits {
    static const std::string& name(const AdmRunProfile& profile) { return profile.getName(); }
    static bool isBuiltIn(const AdmRunProfile& profile) { return profile.isBuiltIn(); }
    static bool isPreInstalled(const AdmRunProfile&) { return false; }
};

} // namespace talvor
