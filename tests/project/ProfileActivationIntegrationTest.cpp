#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "project/CGlobalSetting.h"
#include "project/JdkProfileActivation.h"
#include "project/ProfileRegistry.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace talvor {
namespace {

constexpr unsigned kLoadWaitMs = 240000;

// First start on a machine without a settings file: the JDK found becomes "Default_JDK" and its
// classes reach the symbol database.
TEST(ProfileActivationIntegrationTest, FirstStartLoadsTheCorePackagesOfTheJdkFound) {
    const char* javaHome = std::getenv("JAVA_HOME");
    const char* path = std::getenv("PATH");
    const std::vector<std::string> homes =
        findAllJdkHomes(javaHome ? javaHome : "", path ? path : "", defaultJdkInstallFolders());
    if (homes.empty()) {
        if (std::getenv("CI") != nullptr)
            FAIL() << "no JDK found: set JAVA_HOME or install openjdk-17-jdk-headless (scripts/setup.sh)";
        GTEST_SKIP() << "no JDK on this machine";
    }
    testsupport::TemporaryFolder folder;
    testsupport::ScopedEnvironment environment;
    environment.set("JAVA_HOME", homes.front());

    CGlobalSetting settings(folder / "settings.xml");
    ProfileRegistry registry;
    settings.loadCompilers(registry);
    settings.loadServers(registry);
    ASSERT_NE(registry.defaultCompiler(), nullptr);
    EXPECT_EQ(registry.defaultCompiler()->getName(), "Default_JDK");
    activateJdkAndServerProfiles(registry, registry.defaultCompiler(), registry.defaultServer());

    PackageManager& core = PackageManager::core();
    ASSERT_TRUE(core.getCorePackagesReady().wait(kLoadWaitMs));
    EXPECT_TRUE(core.getPackage(String("java.lang")));
    EXPECT_TRUE(core.getPackage(String("java.util")));
    BootstrapLoader::global().stop();
}

} // namespace
} // namespace talvor
