#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/settings/ProfileRegistry.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace talvor {
namespace {

constexpr unsigned kLoadWaitMs = 240000;

// First start on a machine without a settings file: the JDK found becomes "Default_JDK" and its
// classes reach the symbol database, once.
TEST(ProfileActivationIntegrationTest, FirstStartLoadsTheCorePackagesOfTheJdkFound) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    testsupport::ScopedEnvironment environment;
    environment.set("JAVA_HOME", testsupport::machineJdk()->home);

    CGlobalSetting settings(folder / "settings.xml");
    ProfileRegistry registry;
    settings.loadCompilers(registry);
    settings.loadServers(registry);
    ASSERT_NE(registry.defaultCompiler(), nullptr);
    EXPECT_EQ(registry.defaultCompiler()->getName(), "Default_JDK");
    activateJdkAndServerProfiles(registry, registry.defaultCompiler(), registry.defaultServer());

    PackageManager& core = PackageManager::core();
    ASSERT_TRUE(core.getCorePackagesReady().wait(kLoadWaitMs));
    ASSERT_TRUE(core.waitForThreads(kLoadWaitMs));
    EXPECT_TRUE(core.getPackage(String("java.lang")));
    EXPECT_TRUE(core.getPackage(String("java.util")));

    // The same profiles again: no second load. A wake of the loader counts in the core manager's
    // threads at once, so the wait below covers a load it would start.
    const unsigned loads = BootstrapLoader::global().loadsStarted();
    EXPECT_GE(loads, 1u);
    activateJdkAndServerProfiles(registry, registry.defaultCompiler(), registry.defaultServer());
    ASSERT_TRUE(core.waitForThreads(kLoadWaitMs));
    EXPECT_EQ(BootstrapLoader::global().loadsStarted(), loads);
    BootstrapLoader::global().stop();
}

} // namespace
} // namespace talvor
