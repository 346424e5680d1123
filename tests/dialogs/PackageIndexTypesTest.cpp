// The package browser's types from the package index of a jar holding member, local and anonymous
// classes (compiled at test time): only top-level types, each once, with the interface flag, in
// whatever state the index's classes are when the package is listed.

#include "dialogs/PackageIndexTypes.h"
#include "WizardFixtureJar.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "dialogs/ClassTemplateFill.h"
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

// A class file of the index that cannot be read is named with the reason, and the class wizard says
// so rather than writing a class without the constructors or stubs it would take from it; a class
// that is simply unknown is no read failure.
TEST(PackageIndexTypesTest, AClassThatCannotBeReadIsSaidSoAndTheWizardWritesNothing) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    std::string jar;
    ASSERT_TRUE(buildFixtureJar(folder, jar));
    // The compiled classes as a class folder, one of them damaged as a failed read leaves it.
    const std::string classes = folder / "lib";
    const std::string damaged = classes + "/acme/api/Counter.class";
    std::string bytes;
    ASSERT_TRUE(readRegularFile(damaged, bytes, nullptr));
    bytes.resize(bytes.size() / 3);
    folder.write("lib/acme/api/Counter.class", bytes);

    IndexOwner owner;
    PackageManager index{&owner};
    index.setClasspath(PathList{String(classes).value()}, 0);
    PackageIndexTypes types(index);
    EXPECT_TRUE(types.findClass("acme.base.Base"));
    EXPECT_FALSE(types.findClass("acme.api.Counter"));
    struct Asked {
        const char* name;
        bool unread;
    };
    for (const Asked& asked : {Asked{"acme.api.Counter", true}, Asked{"acme.base.Base", false},
                               Asked{"acme.api.Missing", false}, Asked{"no.such.Type", false}}) {
        const std::string why = types.whyUnread(asked.name);
        EXPECT_EQ(!why.empty(), asked.unread) << asked.name << ": " << why;
        if (asked.unread) {
            EXPECT_NE(why.find("Counter.class"), std::string::npos) << why;
        }
    }

    ClassSpec spec;
    spec.name = "Tally";
    spec.packageName = "com.acme";
    spec.interfaces = {"acme.api.Counter"};
    std::string text = "kept";
    std::string error;
    EXPECT_FALSE(ClassTemplateFill::expand("[$CLASSNAME][$METHODS]", spec, types, text, &error));
    EXPECT_EQ(text, "kept");
    EXPECT_NE(error.find("acme.api.Counter could not be read"), std::string::npos) << error;
    EXPECT_NE(error.find("nothing was written"), std::string::npos) << error;
    // A superclass the user names that is not known yet still gives a class.
    spec.interfaces.clear();
    spec.extendsName = "com.acme.NotYet";
    spec.superclassConstructors = true;
    EXPECT_TRUE(ClassTemplateFill::expand("[$CLASSNAME][$EXTENDS]", spec, types, text, &error)) << error;
    EXPECT_EQ(text, "Tally extends NotYet");
}

} // namespace
} // namespace talvor
