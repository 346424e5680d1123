/*
 * Makes a first JDK profile from a JDK found on the machine, and puts a JDK and server profile
 * into effect. Activation resolves the JDK's archives, adds the server's behind them, records both
 * profiles in the registry and hands the joined path to the targets' functions. Those functions
 * are passed in, so a caller can supply others than the process-wide ones from processDefaults.
 */
#include "project/settings/JdkProfileActivation.h"

#include "classpath/BootstrapLoader.h"
#include "core/JdkDiscovery.h"
#include "core/String.h"
#include "core/UserReporter.h"
#include "project/files/ProfileXml.h"
#include "project/model/AdmCompiler.h"
#include "project/servers/AdmServer.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"

#include <optional>
#include <string>
#include <vector>

namespace talvor {

ProfileActivationTargets ProfileActivationTargets::processDefaults() {
    ProfileActivationTargets targets;
    targets.setBootstrapClassPath = [](const PathList& paths) {
        BootstrapLoader::global().setBootstrapClassPath(paths);
    };
    targets.touchJavaViews = [] {};
    return targets;
}

// JDKs on the path take precedence; Program Files is searched only when there are none. Just the
// first home found is tried, and nullptr comes back, with nothing registered or saved, when it
// cannot be described.
AdmCompiler* createDefaultJdkProfile(ProfileRegistry& registry, CGlobalSetting& settings) {
    std::vector<std::string> homes;
    findJdksOnPath(homes);
    if (homes.empty())
        findJdksInProgramFiles(homes);
    if (homes.empty())
        return nullptr;
    const std::optional<JdkLayout> layout = describeJdkHome(homes.front());
    if (!layout)
        return nullptr;

    auto profile = std::make_unique<AdmCompiler>();
    profile->setName("Default_JDK");
    profile->setHomePath(layout->home);
    // The archives the JDK really has: rt.jar up to JDK 8, the jmods after.
    for (const std::string& archive : layout->classArchives)
        profile->addClasspathEntry(archive);
    // The registry takes ownership here, so from now on the profile is reached through the
    // returned reference; the local pointer is empty.
    AdmCompiler& added = registry.addCompiler(std::move(profile));

    // Saving replaces the whole "compilers" element, so the file then lists this one profile.
    TiXmlElement compilers("compilers");
    compilers.InsertEndChild(ProfileXml::compiler(added, false));
    settings.saveElement(compilers);
    registry.setDefaultCompiler(&added);
    return &added;
}

// Without a JDK nothing changes, not even the active server. A null server leaves the registry's
// active server as it was and adds no entries.
void activateJdkAndServerProfiles(ProfileRegistry& registry, AdmCompiler* jdk, AdmServer* server,
                                  const ProfileActivationTargets& targets) {
    if (jdk == nullptr)
        return;
    // A working copy: swapping missing jmods for the image below alters this list and not the
    // profile.
    std::vector<std::string> entries = jdk->getResolvedClasspath();
    // The profile stays as saved: the same home may have its jmods again later.
    if (const std::size_t replaced = replaceMissingJmodsByImage(jdk->getHomePath(), entries); replaced > 0)
        reportToUser(ReportKind::Notice,
                     "The JDK profile " + jdk->getName() + " lists " + std::to_string(replaced) +
                         " jmods that its home " + jdk->getHomePath() +
                         " no longer has: the JDK's classes are read from its lib/modules.");
    PathList paths;
    for (const std::string& entry : entries)
        paths.push_back(String(entry).value());
    // Tested before the server's entries are added; otherwise a server's archives would hide that
    // the JDK gave none. Activation still goes on after the notice.
    if (paths.empty()) {
        // Nothing of java.lang would be known: code assistance and the wizards would quietly lack
        // the JDK. An entry that is there but unreadable is told by the class index itself.
        const bool jdkHome = isJdkHome(jdk->getHomePath());
        // Picks the message: a home recognised as a JDK but without archives, or a folder that is
        // no JDK at all.
        reportToUser(ReportKind::Notice,
                     "The JDK profile " + jdk->getName() + " gives no class archives: " +
                         (jdkHome ? "its home " + jdk->getHomePath() +
                                        " has no readable jre/lib/rt.jar, jmods/*.jmod or lib/modules"
                                  : "its home \"" + jdk->getHomePath() + "\" is no JDK that can be read") +
                         ". The JDK's classes (java.lang among them) are not known until the profile "
                         "names a JDK home.");
    }
    registry.setActiveCompiler(jdk);
    if (server != nullptr) {
        // Server entries follow the JDK's, so the JDK's archives stay first on the path.
        for (const std::string& entry : server->getResolvedClasspath())
            paths.push_back(String(entry).value());
        registry.setActiveServer(server);
    }
    // An empty function is skipped. The views are touched last, when the registry and the class
    // path already hold the new profiles.
    if (targets.setBootstrapClassPath)
        targets.setBootstrapClassPath(paths);
    if (targets.touchJavaViews)
        targets.touchJavaViews();
}

} // namespace talvor
