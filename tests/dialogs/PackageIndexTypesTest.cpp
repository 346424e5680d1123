// The package browser's types from the package index of a jar holding member, local and anonymous
// classes (compiled at test time): only top-level types, each once, with the interface flag, in
// whatever state the index's classes are when the package is listed.

#include "dialogs/PackageIndexTypes.h"
#include "WizardFixtureJar.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace talvor {
namespace {

class IndexOwner : public ClasspathOwner {
public:
    void parseProjectFiles() override {}
    bool isWebProject() const override { return false; }
    String getWebRootPath() const override { return String(std::string()); }
};

// "name" or "name (interface)", sorted, so that a type listed twice shows twice.
std::vector<std::string> listed(PackageIndexTypes& types, const std::string& packageName) {
    std::vector<std::string> texts;
    for (const CatalogType& type : types.typesOf(packageName)) {
        const std::size_t dot = type.qualifiedName.rfind('.');
        EXPECT_EQ(type.simpleName,
                  dot == std::string::npos ? type.qualifiedName : type.qualifiedName.substr(dot + 1));
        texts.push_back(type.qualifiedName + (type.isInterface ? " (interface)" : ""));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

void loadNow(PackageManager& index, const std::string& packageName) {
    PackageManager::PackageRef package;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        package = index.findPackage(String(packageName));
    }
    ASSERT_TRUE(package) << packageName;
    index.loadPackageNow(package);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    package.reset();
}

struct IndexState {
    const char* name;
    std::function<void(PackageIndexTypes&, PackageManager&)> before;
};

TEST(PackageIndexTypesTest, ListsEachTopLevelTypeOnceWhateverTheIndexHasRead) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    const std::string sources = kWizardFixtures + "nesting/";
    std::string jar;
    ASSERT_TRUE(buildJarOf(folder, "nesting",
                           {sources + "acme/nest/Outer.java", sources + "acme/nest/Face.java",
                            sources + "acme/nest/Marker.java", sources + "acme/nest/Kind.java",
                            sources + "Loose.java"},
                           jar));
    const std::vector<std::string> nest{"acme.nest.Face (interface)", "acme.nest.Helper", "acme.nest.Kind",
                                        "acme.nest.Marker (interface)", "acme.nest.Outer"};
    const std::vector<std::string> unnamed{"Loose"};

    const IndexState states[] = {
        {"nothing read", [](PackageIndexTypes&, PackageManager&) {}},
        {"outer classes read",
         [](PackageIndexTypes& types, PackageManager&) {
             for (const char* name : {"acme.nest.Outer", "acme.nest.Face", "acme.nest.Helper", "Loose"})
                 EXPECT_TRUE(types.findClass(name)) << name;
         }},
        {"nested, local and anonymous classes read first",
         [](PackageIndexTypes& types, PackageManager&) {
             for (const char* name :
                  {"acme.nest.Outer$1Face", "acme.nest.Outer$1Local", "acme.nest.Outer$1",
                   "acme.nest.Outer$Nested$Deep", "acme.nest.Face$Impl", "acme.nest.Kind$1", "Loose$Part"})
                 EXPECT_TRUE(types.findClass(name)) << name;
         }},
        {"packages loaded in bulk",
         [](PackageIndexTypes&, PackageManager& index) {
             loadNow(index, "acme.nest");
             loadNow(index, "");
         }},
        {"listed before",
         [](PackageIndexTypes& types, PackageManager&) {
             types.typesOf("acme.nest");
             types.typesOf("");
         }},
    };
    for (const IndexState& state : states) {
        SCOPED_TRACE(state.name);
        IndexOwner owner;
        PackageManager index{&owner};
        index.setClasspath(PathList{String(jar).value()}, 0);
        PackageIndexTypes types(index);
        state.before(types, index);
        EXPECT_EQ(listed(types, "acme.nest"), nest);
        EXPECT_EQ(listed(types, ""), unnamed);
        std::vector<std::string> classes = types.ownClassNames();
        std::sort(classes.begin(), classes.end());
        EXPECT_EQ(classes,
                  (std::vector<std::string>{"Loose", "acme.nest.Face", "acme.nest.Helper", "acme.nest.Kind",
                                            "acme.nest.Marker", "acme.nest.Outer"}));
        // Listing reads the types themselves, and their nested classes stay reachable through them.
        EXPECT_TRUE(types.findClass("acme.nest.Outer$Nested$Deep"));
    }
}

} // namespace
} // namespace talvor
