/*
 * Checks that GlassFish admin passwords outlive a restart without showing up in the settings file
 * or a command line. Saving the servers writes the profiles to the settings file and the passwords
 * to a separate file beside it; loading into an empty registry has to join the two again. The
 * tests search the bytes of the files in a temporary folder, so a password that ends up in the
 * wrong place is found wherever it is. File permissions, renames and deletions are covered as
 * well.
 */
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"
#include "project/settings/ServerPasswordStore.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using testsupport::TemporaryFolder;

std::string fileText(const fs::path& path) {
    // Binary mode keeps the bytes as they are, so the search sees exactly what was written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file below the folder whose bytes hold the text.
std::vector<std::string> filesHolding(const fs::path& folder, const std::string& text) {
    std::vector<std::string> found;
    // Only file names are returned, without folders, which is enough to compare with
    // server-passwords.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && fileText(entry.path()).find(text) != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

AdmServerGF& addGlassFish(ProfileRegistry& registry, const std::string& name, const std::string& password) {
    auto server = registry.newServer(AdmServer::kGlassFish);
    auto& glassFish = dynamic_cast<AdmServerGF&>(*server);
    glassFish.setName(name);
    glassFish.setHomePath("/opt/glassfish");
    glassFish.setDomain("shop");
    glassFish.setAdminUser("operator");
    glassFish.setAdminPassword(password);
    registry.addServer(std::move(server));
    // Moving the unique_ptr hands over ownership but does not move the server itself, so the
    // reference stays valid for as long as the registry keeps that server.
    return glassFish;
}

TEST(ServerPasswordStoreTest, PasswordSurvivesARestartInItsOwnPrivateFileOnly) {
    TemporaryFolder folder;
    const std::string settingsPath = folder / "settings.xml";
    // The tab and the backslash force the store to escape them. The tail 7Zq needs no escaping, so
    // it can be searched for in the raw files.
    const std::string secret = "pw-\t\\ 7Zq";
    {
        // The inner block destroys the first registry and settings object, so what is loaded later
        // can come only from disk.
        ProfileRegistry registry;
        auto tomcat = registry.newServer(AdmServer::kTomcat);
        tomcat->setName("Cat");
        registry.addServer(std::move(tomcat));
        AdmServerGF& glass = addGlassFish(registry, "Glass", secret);
        registry.setDefaultServer(&glass);
        CGlobalSetting settings(settingsPath);
        std::string error;
        ASSERT_TRUE(settings.saveServers(registry, &error)) << error;
    }
    const fs::path store = ServerPasswordStore::besideSettings(settingsPath);
    EXPECT_EQ(fs::status(store).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The file escapes the tab and the backslash; the rest is the plain text.
    EXPECT_EQ(filesHolding(folder.path(), "7Zq"), (std::vector<std::string>{"server-passwords"}));
    // The Tomcat server and the changed GlassFish password give no reason to write the built-in
    // default password, and no file may hold it.
    EXPECT_EQ(filesHolding(folder.path(), ProfileRegistry::kDefaultGlassFishPassword), std::vector<std::string>{});

    // The program starts again: the settings give the profile, domain, user and default back, the
    // store the password.
    ProfileRegistry registry;
    CGlobalSetting settings(settingsPath);
    settings.loadServers(registry);
    ASSERT_EQ(registry.servers().size(), 2u);
    // Servers come back in the order they were added: Tomcat at 0, GlassFish at 1.
    const auto& glass = dynamic_cast<const AdmServerGF&>(*registry.servers()[1]);
    // The default is compared by address, so it must point to the loaded object in the new
    // registry and not to a copy.
    EXPECT_EQ(registry.defaultServer(), &glass);
    EXPECT_EQ(glass.getDomain(), "shop");
    EXPECT_EQ(glass.getAdminUser(), "operator");
    EXPECT_EQ(glass.getAdminPassword(), secret);

    // It reaches the server's tool only through that child's environment.
    const CommandSpec start = glass.getStartupCommandExpanded();
    EXPECT_EQ(start.envOverlay.at("AS_ADMIN_PASSWORD"), secret);
    for (const std::string& argument : start.argv)
        EXPECT_EQ(argument.find(secret), std::string::npos) << argument;
    EXPECT_EQ(start.quotedForDisplay().find(secret), std::string::npos);
    // Expanding the command must not set the variable in the calling process, where every later
    // child would inherit it. The check needs an environment in which it was not already set.
    EXPECT_EQ(std::getenv("AS_ADMIN_PASSWORD"), nullptr);
}

TEST(ServerPasswordStoreTest, FollowsRenamesAndDeletes) {
    TemporaryFolder folder;
    const std::string settingsPath = folder / "settings.xml";
    ProfileRegistry registry;
    AdmServerGF& first = addGlassFish(registry, "One", "first-secret");
    addGlassFish(registry, "Two", "second-secret");
    CGlobalSetting settings(settingsPath);
    ASSERT_TRUE(settings.saveServers(registry));

    // The same object is saved again under a new name, and the password has to move with it
    // instead of staying behind under the old one.
    first.setName("Renamed");
    ASSERT_TRUE(settings.saveServers(registry));
    ProfileRegistry renamed;
    settings.loadServers(renamed);
    EXPECT_EQ(dynamic_cast<const AdmServerGF&>(*renamed.servers()[0]).getAdminPassword(), "first-secret");
    EXPECT_EQ(renamed.servers()[0]->getName(), "Renamed");

    // The registry owns the server, so first must not be used after this line. The next save has
    // to rewrite the store without the old password while keeping the second one.
    registry.removeServer(first);
    ASSERT_TRUE(settings.saveServers(registry));
    EXPECT_EQ(filesHolding(folder.path(), "first-secret"), std::vector<std::string>{});
    EXPECT_EQ(filesHolding(folder.path(), "second-secret"), (std::vector<std::string>{"server-passwords"}));

    // A file someone widened is narrowed again before the passwords go in.
    fs::permissions(ServerPasswordStore::besideSettings(settingsPath), fs::perms::owner_all | fs::perms::group_read |
                                                                           fs::perms::others_read);
    ASSERT_TRUE(settings.saveServers(registry));
    EXPECT_EQ(fs::status(ServerPasswordStore::besideSettings(settingsPath)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
} // namespace talvor
