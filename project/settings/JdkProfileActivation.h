#pragma once

#include "classpath/ClasspathEntries.h"

#include <functional>

// Start-up of the JDK and server profiles: a default JDK profile from a JDK found on the machine,
// and activation, which makes the active profiles' class path the symbol database's bootstrap
// class path.
namespace talvor {

class AdmCompiler;
class AdmServer;
class CGlobalSetting;
class ProfileRegistry;

// Where activation hands its results; the defaults reach the process's bootstrap loader and do
// nothing for the views (there are none until the shell sets one).
struct ProfileActivationTargets {
    std::function<void(const PathList&)> setBootstrapClassPath;
    // Makes every open Java view re-analyse its text.
    std::function<void()> touchJavaViews;

    static ProfileActivationTargets processDefaults();
};

// "Default_JDK" from the first JDK of the environment (JAVA_HOME, PATH), else of the install
// folders, with the class archives the JDK has. Added to the registry, stored as the file's
// "compilers" element and made the default. nullptr, with nothing changed, when no JDK is found.
AdmCompiler* createDefaultJdkProfile(ProfileRegistry& registry, CGlobalSetting& settings);

// Makes the profiles active and hands the JDK's entries, then the server's, each made absolute
// against its home, to the bootstrap class path. Nothing without a JDK profile; without a server
// profile the active server stays.
void activateJdkAndServerProfiles(
    ProfileRegistry& registry, AdmCompiler* jdk, AdmServer* server,
    const ProfileActivationTargets& targets = ProfileActivationTargets::processDefaults());

} // namespace talvor
