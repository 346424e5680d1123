/*
 * Tests how a compiled class file is turned into readable Java source text. One test checks the
 * split of a qualified name into package and classes; the other compiles a small class with javac,
 * asks for its source and searches the text for the declarations. The second needs javac on the
 * path and a POSIX shell, and the package index it passes in must come back without the new
 * package.
 */
#include "shell/ClassFileStub.h"

#include "classpath/PackageManager.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace talvor {
namespace {

using testsupport::TemporaryFolder;

TEST(ClassFileStubTest, ThePackageEndsWhereTheFilesOutermostClassBegins) {
    struct Case {
        const char* qualified;
        const char* binary;
        const char* package;
    } cases[] = {
        {"a.b.C", "C", "a.b"},
        {"a.b.Outer.Inner", "Outer$Inner", "a.b"},
        {"a.b.Outer.Inner.Deep", "Outer$Inner$Deep", "a.b"},
        {"C", "C", ""},
        {"Outer.Inner", "Outer$Inner", ""},
        // A file renamed by hand: the qualified name alone decides.
        {"a.b.C", "Renamed", "a.b"},
        {"a.C.b.C", "C", "a.C.b"},
    };
    // The binary name tells how many trailing parts are classes: Outer$Inner has two, so
    // a.b.Outer.Inner leaves a.b. In a.C.b.C the class is the last C, not the first, which gives
    // a.C.b.
    for (const Case& c : cases)
        EXPECT_EQ(ClassFileStub::packageNameOf(c.qualified, c.binary), c.package) << c.qualified;
    EXPECT_EQ(ClassFileStub::documentName("/w/out/a/C.class"), "/w/out/a/C.class!/C.java");
}

TEST(ClassFileStubTest, AClassFileReadsAsItsSourceAndLeavesNoPackageBehind) {
    TemporaryFolder folder;
    const std::string source = folder.write(
        "src/greet/Greeting.java",
        "package greet;\npublic class Greeting extends java.util.ArrayList<String> {\n"
        "    public int count;\n    public String text(int times) { return \"hi\"; }\n"
        "    public <K> java.util.List<K> keys(java.util.Map<K, ? extends Number> counts) { return null; }\n"
        "}\n");
    // The / binds tighter than +, so the path of out is complete before the quotes and the source
    // path are joined to it.
    const std::string command = "javac -d '" + folder / "out" + "' '" + source + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "javac could not compile the fixture";
    PackageManager index;
    std::string error;
    const std::optional<std::string> stub =
        ClassFileStub::sourceOf(folder / "out/greet/Greeting.class", index, &error);
    ASSERT_TRUE(stub.has_value()) << error;
    EXPECT_NE(stub->find("package greet;"), std::string::npos) << *stub;
    EXPECT_NE(stub->find("public class Greeting"), std::string::npos) << *stub;
    EXPECT_NE(stub->find("int count"), std::string::npos) << *stub;
    // javac without -g or -parameters stores no parameter names, which is why the check on keys
    // expects a1 where the source says counts.
    EXPECT_NE(stub->find("text(int"), std::string::npos) << *stub;
    // As the class file's signature declares it, not erased.
    EXPECT_NE(stub->find("public <K> List<K> keys(Map<K, ? extends Number> a1) {"), std::string::npos)
        << *stub;
    EXPECT_FALSE(index.findPackage(String("greet"))); // made for the text only

    // What is no class file says so.
    const std::string text = folder.write("out/Fake.class", "not a class");
    // The file exists but its content is no class, so this failure comes from reading it, unlike
    // the missing file further down.
    EXPECT_FALSE(ClassFileStub::sourceOf(text, index, &error).has_value());
    EXPECT_NE(error.find("Fake.class"), std::string::npos) << error;
    EXPECT_FALSE(ClassFileStub::sourceOf(folder / "out/Missing.class", index, &error).has_value());
}

} // namespace
} // namespace talvor
