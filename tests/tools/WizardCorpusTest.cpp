// The New Class and New Interface wizards as talvor-wizard runs them over a project whose class path
// holds JUnit 4 (its main sources compiled at test time) and Debian's hamcrest: a class implementing
// each of JUnit's public interfaces, one implementing it with the next and one with hamcrest's
// SelfDescribing, an interface extending it,
// and a class extending every other public class that can be extended, with its constructors. Every
// file made compiles.

#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::runProgram;

struct PublicType {
    std::string name;
    bool isInterface = false;
    bool extendable = false; // a class neither abstract nor final with a constructor it may call
};

// JUnit's public top-level types as javap lists them ("public abstract class a.B<T> extends ... {",
// then the constructors "  public B(...);" or "  protected B(...);").
std::vector<PublicType> publicTypes(const fs::path& jar) {
    const ProgramRun entries = runProgram({"jar", "tf", jar.string()});
    EXPECT_TRUE(entries.succeeded()) << entries.errors;
    std::vector<std::string> argv{"javap", "-protected", "-cp", jar.string()};
    for (const std::string& entry : testsupport::linesOf(entries.output)) {
        if (entry.ends_with(".class") && entry.find('$') == std::string::npos) {
            std::string name = entry.substr(0, entry.size() - 6);
            std::replace(name.begin(), name.end(), '/', '.');
            argv.push_back(name);
        }
    }
    const ProgramRun listed = runProgram(argv, 300000);
    EXPECT_TRUE(listed.succeeded()) << listed.errors;
    std::vector<PublicType> types;
    bool isAbstract = false;
    for (const std::string& line : testsupport::linesOf(listed.output)) {
        if (line.rfind("public ", 0) == 0) {
            const std::size_t kind = line.find(" class ") != std::string::npos ? line.find(" class ") + 7
                                     : line.find(" interface ") != std::string::npos
                                         ? line.find(" interface ") + 11
                                         : std::string::npos;
            if (kind == std::string::npos ||
                line.find("java.lang.annotation.Annotation") != std::string::npos) {
                isAbstract = true; // an enum or an annotation type: no member of it is made
                continue;
            }
            PublicType type;
            type.name = line.substr(kind, line.find_first_of(" <", kind) - kind);
            type.isInterface = line.find(" interface ") != std::string::npos;
            isAbstract =
                line.find(" abstract ") != std::string::npos || line.find(" final ") != std::string::npos;
            types.push_back(type);
            continue;
        }
        if (types.empty() || types.back().isInterface || isAbstract)
            continue;
        for (const char* access : {"  public ", "  protected "})
            if (line.rfind(std::string(access) + types.back().name + "(", 0) == 0)
                types.back().extendable = true;
    }
    return types;
}

TEST(WizardCorpusTest, EveryClassAndInterfaceMadeOverJUnitCompiles) {
    TALVOR_REQUIRE_JDK();
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    // The one call of JUnit's that hamcrest 2.2 does not take gets a raw cast, so that the jar can be made.
    const std::multiset<std::string> errors =
        junit.errorsOfCopy("jar", [](const std::string& relative, std::string text) {
            if (relative == "org/junit/matchers/JUnitMatchers.java") {
                const std::string call = "return CoreMatchers.everyItem(elementMatcher);";
                const std::size_t at = text.find(call);
                EXPECT_NE(at, std::string::npos);
                if (at != std::string::npos)
                    text.replace(at, call.size(), "return (Matcher) CoreMatchers.everyItem(elementMatcher);");
            }
            return text;
        });
    ASSERT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    const fs::path jar = junit.folder() / "junit.jar";
    const ProgramRun packed =
        runProgram({"jar", "cf", jar.string(), "-C", (junit.folder() / "classes-jar").string(), "."});
    ASSERT_TRUE(packed.succeeded()) << packed.errors;

    const fs::path project = junit.folder() / "made";
    fs::create_directories(project / "src" / "made");
    const std::string projectFile = (project / "made.cpj").string();
    testsupport::writeFileBytes(
        projectFile, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" "
                     "type=\"0\">\n    <target name=\"compile_project\">\n        <javac "
                     "outputpath=\"./output\">\n            <src path=\"./src\" />\n            "
                     "<classpath path=\"" +
                         jar.string() + "\" />\n            <classpath path=\"" + testsupport::kHamcrestJar +
                         "\" />\n        </javac>\n    </target>\n</project>\n");

    const std::vector<PublicType> types = publicTypes(jar);
    std::vector<std::string> interfaces;
    for (const PublicType& type : types)
        if (type.isInterface)
            interfaces.push_back(type.name);
    // The wizard's choices, each as talvor-wizard's arguments.
    std::vector<std::vector<std::string>> choices;
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        choices.push_back({"--implements", interfaces[i]});
        choices.push_back({"--interface", "--implements", interfaces[i]});
        if (i + 1 < interfaces.size())
            choices.push_back({"--implements", interfaces[i] + "," + interfaces[i + 1]});
        // With hamcrest's own, whose Description is not JUnit's.
        choices.push_back({"--implements", interfaces[i] + ",org.hamcrest.SelfDescribing"});
    }
    int extended = 0;
    for (const PublicType& type : types)
        if (type.extendable && extended++ % 2 == 0)
            choices.push_back({"--extends", type.name, "--ctors"});

    std::vector<std::string> made;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const std::string name = "Made" + std::to_string(i);
        std::vector<std::string> argv{
            TALVOR_WIZARD, "class", "--project", projectFile,          "--root", (project / "src").string(),
            "--package",   "made",  "--date",    "15-12-2026 06:00 AM"};
        argv.insert(argv.end(), choices[i].begin(), choices[i].end());
        argv.push_back(name);
        const ProgramRun run = runProgram(argv, 60000);
        ASSERT_TRUE(run.succeeded()) << ::testing::PrintToString(choices[i]) << run.errors;
        made.push_back((project / "src" / "made" / (name + ".java")).string());
        testsupport::writeFileBytes(made.back(), run.output);
    }
    std::vector<std::string> javac{"javac",     "-nowarn",
                                   "-encoding", "UTF-8",
                                   "-Xmaxerrs", "10000",
                                   "-d",        (project / "output").string(),
                                   "-cp",       jar.string() + ":" + testsupport::kHamcrestJar};
    javac.insert(javac.end(), made.begin(), made.end());
    const ProgramRun compiled = runProgram(javac, 600000);
    EXPECT_TRUE(compiled.succeeded()) << compiled.output << compiled.errors;
    std::cout << "interfaces " << interfaces.size() << ", classes extended " << (extended + 1) / 2
              << ", files made " << made.size() << '\n';
    EXPECT_GT(made.size(), 50u);
}

} // namespace

} // namespace talvor
