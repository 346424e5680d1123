// talvor-project --profiles after the profile lists' operations: the settings file's "compilers" and
// "servers" elements, a GlassFish profile's domain and user kept, its password nowhere in them.
#include "dialogs/ProfileListRules.h"
#include "dialogs/ProfileTraits.h"
#include "project/servers/AdmServerGF.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"
#include "support/ProgramRun.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace talvor {
namespace {

TEST(ProfilesToolTest, PrintsTheElementsTheListsWrote) {
    testsupport::TemporaryFolder home;
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_CONFIG_HOME", home / "config");
    CGlobalSetting settings(home / "config/talvor/settings.xml");
    ProfileRegistry registry;

    // JDK list: add two, duplicate one, delete the copy's source, make the copy the default.
    for (const char* name : {"jdk8", "jdk17"}) {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(name);
        jdk->setHomePath(std::string("/opt/") + name);
        jdk->addClasspathEntry(std::string("/opt/") + name + "/lib/tools.jar");
        registry.addCompiler(std::move(jdk));
    }
    registry.setDefaultCompiler(registry.compilers()[0].get());
    using JdkRules = ProfileListRules<AdmCompiler, JdkProfileTraits>;
    std::unique_ptr<AdmCompiler> copy = registry.compilers()[1]->clone();
    copy->setName(JdkRules::duplicateName(registry.compilers(), *registry.compilers()[1], " - Copy(%d)"));
    AdmCompiler& copied = registry.addCompiler(std::move(copy));
    registry.removeCompiler(*registry.compilers()[1]);
    registry.setDefaultCompiler(&copied);
    ASSERT_TRUE(settings.saveCompilers(registry));

    // Server list: a bundled profile that is never written, a Tomcat and a GlassFish, the default by name.
    auto bundled = registry.newServer(AdmServer::kTomcat);
    bundled->setName("Pre-installed");
    bundled->setPreInstalled(true);
    registry.addServer(std::move(bundled));
    auto tomcat = registry.newServer(AdmServer::kTomcat);
    tomcat->setName("Cat");
    tomcat->setHomePath("/opt/tomcat");
    tomcat->clearClasspathEntries();
    registry.addServer(std::move(tomcat));
    auto glass = registry.newServer(AdmServer::kGlassFish);
    auto& glassFish = dynamic_cast<AdmServerGF&>(*glass);
    glassFish.setName("Glass");
    glassFish.setHomePath("/opt/glassfish");
    glassFish.setDomain("shop");
    glassFish.setAdminUser("operator");
    glassFish.setAdminPassword("s3cret-pw");
    registry.setDefaultServer(&registry.addServer(std::move(glass)));
    ASSERT_TRUE(settings.saveServers(registry));

    const testsupport::ProgramRun run = testsupport::runProgram({TALVOR_PROJECT, "--profiles"});
    EXPECT_EQ(run.output.find("s3cret-pw"), std::string::npos);
    EXPECT_EQ(run.output.find("Pre-installed"), std::string::npos);
    const std::string golden = std::string(TALVOR_FIXTURES_DIR) + "/project/profiles-tool.txt";
    if (std::getenv("TALVOR_UPDATE_GOLDENS") != nullptr)
        std::ofstream(golden, std::ios::binary) << run.output;
    std::ifstream expected(golden, std::ios::binary);
    std::ostringstream text;
    text << expected.rdbuf();
    EXPECT_EQ(run.output, text.str());
}

} // namespace
} // namespace talvor
