// The class wizard over a project: its types from the package index of a jar compiled at test time
// (the same texts as the goldens), and the file it writes into a source root: added to the
// project, never over a file that is there.

#include "dialogs/NewClassFile.h"
#include "WizardFixtureJar.h"
#include "WizardIndex.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "dialogs/ClassTemplateFill.h"
#include "dialogs/PackageIndexTypes.h"
#include "project/ScriptedPrompter.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectServices.h"
#include "project/settings/ProfileRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace talvor {
namespace {

// The data folder is reached from the fixtures folder, two levels up, so the tests use the
// program's own class templates.
const std::string kProgramDataFolder = std::string(TALVOR_FIXTURES_DIR) + "/../../data";

// A file that cannot be read fails the test but does not stop it: the caller goes on with an empty
// text. It also reads back files that the tests have written.
std::string readFixtureText(const std::string& path) {
    std::string text;
    EXPECT_TRUE(readRegularFile(path, text, nullptr)) << path;
    return text;
}

// The least a PackageManager needs as its owner: nothing to parse, and no web project. The manager
// is given a pointer to it, so the owner is declared first and outlives it.
class NewClassIndexOwner : public ClasspathOwner {
public:
    void parseProjectFiles() override {}
    bool isWebProject() const override { return false; }
    String getWebRootPath() const override { return String(std::string()); }
};

// The date is fixed, so the filled text is the same on each run and can be compared with a stored
// one.
ClassSpec spec(const std::string& name, const std::string& packageName) {
    ClassSpec one;
    one.name = name;
    one.packageName = packageName;
    one.fileDate = "13-12-2026 05:13 PM";
    return one;
}

TEST(PackageIndexTypesTest, TheIndexListsAndFindsTheJarsTypes) {
    TALVOR_REQUIRE_JDK();
    testsupport::TemporaryFolder folder;
    std::string jar;
    ASSERT_TRUE(buildFixtureJar(folder, jar));
    // As in the program, the JDK's classes are there: a supertype's type parameters name them.
    ASSERT_TRUE(WizardIndex::loadJdk()) << "the JDK's classes did not load";
    NewClassIndexOwner owner;
    // The owner, the index and the types are declared in the order in which they depend on one
    // another, so they are destroyed the other way round.
    PackageManager index{&owner};
    PathList entries{String(jar).value()};
    index.setClasspath(entries, 0);
    PackageIndexTypes types(index);

    const std::vector<std::string> packages = types.packageNames();
    for (const char* name : {"acme.api", "acme.base"})
        EXPECT_NE(std::find(packages.begin(), packages.end(), name), packages.end()) << name;
    std::vector<std::string> listed;
    for (const CatalogType& type : types.typesOf("acme.api")) {
        EXPECT_TRUE(type.isInterface) << type.qualifiedName;
        listed.push_back(type.qualifiedName);
    }
    // This list is compared as it comes, so typesOf() has to return the types in name order. The
    // class names further down are sorted by the test first.
    EXPECT_EQ(listed, (std::vector<std::string>{"acme.api.Counter", "acme.api.Handler", "acme.api.Named"}));
    const std::vector<CatalogType> base = types.typesOf("acme.base");
    ASSERT_EQ(base.size(), 1U);
    EXPECT_FALSE(base[0].isInterface);
    // An unknown package gives an empty list and not an error.
    EXPECT_TRUE(types.typesOf("acme.none").empty());
    // An applet's class list: every top-level class file of the index's own packages.
    std::vector<std::string> classes = types.ownClassNames();
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(classes, (std::vector<std::string>{"acme.api.Counter", "acme.api.Handler", "acme.api.Named",
                                                 "acme.base.Base"}));
    EXPECT_TRUE(types.findClass("acme.base.Base"));
    EXPECT_FALSE(types.findClass("acme.base.Missing"));
    // A simple name is not enough, even though one class in the jar is called Base.
    EXPECT_FALSE(types.findClass("Base"));

    // The wizard's text from the index is the golden one.
    ClassSpec worker = spec("Worker", "com.acme");
    // This class uses a superclass with its constructors, two interfaces and a main method at
    // once, so the template filler has to look up the supertypes in the index.
    worker.extendsName = "acme.base.Base";
    worker.superclassConstructors = true;
    worker.interfaces = {"acme.api.Handler", "acme.api.Counter"};
    worker.createMain = true;
    std::string text;
    std::string error;
    ASSERT_TRUE(ClassTemplateFill::expand(
        readFixtureText(NewClassFile::templatePath(kProgramDataFolder, false)), worker, types, text, &error))
        << error;
    // The whole text is compared, so a changed blank or line end fails as well.
    EXPECT_EQ(text, readFixtureText(kWizardFixtures + "classes/Worker.java"));
}

// A project in a temporary folder with one source root, src, which already holds the package
// folder com. Its index has no classpath entries. The members are ordered by use: the services
// refer to the profiles and the prompter, and the project to the services.
struct ProjectBed {
    ProjectBed() {
        project.setFullPath((root.path() / "demo.cpj").string());
        // The folders have to exist before the source root is added and listed.
        std::filesystem::create_directories(root.path() / "src" / "com");
        project.addSourceRoot((root.path() / "src").string());
        EXPECT_TRUE(project.listRootFolders());
    }
    // Relies on the constructor having added a source root, since the first one is used without a
    // check.
    AdmSource& source() { return *project.getSourceRoots().front(); }

    testsupport::TemporaryFolder root;
    ProfileRegistry profiles;
    testsupport::ScriptedPrompter prompter;
    ProjectServices services{profiles, prompter};
    AdmAppProject project{services};
    NewClassIndexOwner owner;
    PackageManager index{&owner};
    PackageIndexTypes types{index};
};

TEST(NewClassFileTest, WritesTheFilledTemplateIntoNewPackageFoldersAndAddsTheItem) {
    ProjectBed bed;
    ClassSpec foo = spec("Foo", "com.acme.util");
    foo.createMain = true;
    std::string file;
    std::string error;
    ASSERT_TRUE(NewClassFile::write(bed.source(), foo, NewClassFile::templatePath(kProgramDataFolder, false),
                                    bed.types, file, &error))
        << error;
    EXPECT_EQ(file, (bed.root.path() / "src/com/acme/util/Foo.java").string());
    std::string expected;
    // The expected text comes from the same filler that write() is meant to use, so this test is
    // about the file, its place and its project item. The text itself is checked against a stored
    // file in the index test.
    ASSERT_TRUE(
        ClassTemplateFill::expand(readFixtureText(NewClassFile::templatePath(kProgramDataFolder, false)), foo,
                                  bed.types, expected, &error));
    EXPECT_EQ(readFixtureText(file), expected);
    EXPECT_NE(expected.find("package com.acme.util;\n"), std::string::npos);
    // The project is not listed again here, so write() itself must have added the item.
    EXPECT_NE(bed.project.findFileByPath(file), nullptr);

    // The unnamed package writes into the root itself.
    ClassSpec face = spec("Face", "(Default Package)");
    // An interface has a template of its own, which is why templatePath() gets true below.
    face.isInterface = true;
    ASSERT_TRUE(NewClassFile::write(bed.source(), face, NewClassFile::templatePath(kProgramDataFolder, true),
                                    bed.types, file, &error))
        << error;
    EXPECT_EQ(file, (bed.root.path() / "src/Face.java").string());
    EXPECT_NE(bed.project.findFileByPath(file), nullptr);
}

TEST(NewClassFileTest, RefusedChoicesWriteNothingAndAnExistingFileStaysByteIdentical) {
    ProjectBed bed;
    const std::string existing = (bed.root.path() / "src/com/Kept.java").string();
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the cases run. The carriage return would reveal a rewrite that changes line ends.
    std::ofstream(existing, std::ios::binary) << "class Kept { /* the user's */ }\r\n";
    const std::string templateFile = NewClassFile::templatePath(kProgramDataFolder, false);
    struct Case {
        const char* why;
        ClassSpec spec;
        std::string templateFile;
        const char* reasonHas;
    };
    // The byte counts in the last two cases follow from the names: N, 300 times x and .java make 1
    // + 300 + 5 = 306, and p with 299 times k makes 300.
    const Case cases[] = {
        {"existing file", spec("Kept", "com"), templateFile, "exists already"},
        {"keyword", spec("class", "com"), templateFile, "not a Java name"},
        {"empty name", spec("", "com"), templateFile, "Enter a name"},
        {"climbing package", spec("Foo", "../x"), templateFile, "not a package name"},
        {"separator", spec("Foo", "a/b"), templateFile, "not a package name"},
        {"missing template", spec("Foo", "com.fresh"), bed.root.path() / "none.cft", "none.cft"},
        // A name the file system cannot hold is said so: no file of it exists.
        {"file name too long", spec("N" + std::string(300, 'x'), "com"), templateFile,
         "is too long for a file or folder: it has 306 bytes"},
        {"package folder too long", spec("Foo", "com.p" + std::string(299, 'k')), templateFile,
         "is too long for a file or folder: it has 300 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // problemWith() is given the folder and the class choices but no template, so a missing
        // template can be noticed by write() alone.
        if (std::string(c.why) != "missing template") {
            EXPECT_NE(NewClassFile::problemWith(bed.source().getPath(), c.spec).find(c.reasonHas),
                      std::string::npos);
        }
        std::string file;
        std::string error;
        EXPECT_FALSE(NewClassFile::write(bed.source(), c.spec, c.templateFile, bed.types, file, &error));
        EXPECT_NE(error.find(c.reasonHas), std::string::npos) << error;
        // A name that is refused for another reason must not be reported as an existing file.
        EXPECT_TRUE(std::string(c.why) == "existing file" ||
                    error.find("exists already") == std::string::npos)
            << error;
    }
    EXPECT_EQ(readFixtureText(existing), "class Kept { /* the user's */ }\r\n");
    // A missing template must be noticed before the package folders are made, or an empty folder
    // would be left behind.
    EXPECT_FALSE(std::filesystem::exists(bed.root.path() / "src/com/fresh"));
    // The package ../x, seen from src, would have landed here, beside the source root.
    EXPECT_FALSE(std::filesystem::exists(bed.root.path() / "x"));
    // A good choice gives an empty text, which shows that the check does not refuse whatever it
    // gets.
    EXPECT_TRUE(NewClassFile::problemWith(bed.source().getPath(), spec("Other", "com")).empty());
}

} // namespace
} // namespace talvor
