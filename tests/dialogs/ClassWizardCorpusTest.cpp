// The New Class and New Interface wizards over a project whose class path holds JUnit 4 (its main
// sources from tests/corpora compiled into a jar at test time) and Debian's hamcrest, with the
// machine's JDK: for every type of JUnit's packages that the wizard's package trees offer, a class
// implementing the interface (alone, with the next one, with hamcrest's SelfDescribing), an interface
// extending it, and a class extending the class (with and without its constructors asked for). Every
// text is the same made twice; every file made compiles with javac.

#include "WizardIndex.h"
#include "dialogs/ClassTemplateFill.h"
#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "symbols/JavaModifiers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::runProgram;

const std::string kDataFolder = std::string(TALVOR_SOURCE_DIR) + "/data/";

class ClassWizardCorpusTest : public ::testing::Test {};

TEST_F(ClassWizardCorpusTest, EveryTypeTheTreesOfferOverJUnitGivesAClassThatCompiles) {
    TALVOR_REQUIRE_JDK();
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    ASSERT_TRUE(WizardIndex::loadJdk()) << "the JDK's classes did not load";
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

    WizardIndex project;
    ASSERT_TRUE(project.load({jar.string(), testsupport::kHamcrestJar}, {}));
    PackageIndexTypes& types = project.types();
    // What the interface page and the superclass browser offer of JUnit's packages.
    std::vector<std::string> interfaces;
    std::vector<std::string> classes;
    int offered = 0;
    int notOffered = 0;
    for (const std::string& package : types.packageNames()) {
        if (package.rfind("org.junit", 0) != 0 && package.rfind("junit.", 0) != 0)
            continue;
        for (const CatalogType& type : types.typesOf(package)) {
            (type.usable ? offered : notOffered)++;
            if (type.usable)
                (type.isInterface ? interfaces : classes).push_back(type.qualifiedName);
        }
    }
    ASSERT_GT(interfaces.size(), 10u);
    ASSERT_GT(classes.size(), 50u);

    // The wizard's choices.
    std::vector<ClassSpec> choices;
    // A type that is not public is taken by a class of its own package, where the tree offers it.
    const auto packageFor = [&types](const std::string& name) {
        const auto cls = types.findClass(name);
        const bool isPublic = cls && cls->getModifiers().test(JavaModifiers::Public);
        return isPublic ? std::string("made") : name.substr(0, name.rfind('.'));
    };
    const auto choice = [&](const std::vector<std::string>& faces, const std::string& super, bool isInterface,
                            bool constructors) {
        ClassSpec spec;
        spec.name = "Made" + std::to_string(choices.size());
        spec.packageName = packageFor(super.empty() ? faces.front() : super);
        spec.isInterface = isInterface;
        spec.interfaces = faces;
        spec.extendsName = super;
        spec.superclassConstructors = constructors;
        spec.fileDate = "15-12-2026 06:00 AM";
        choices.push_back(spec);
    };
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        choice({interfaces[i]}, "", false, false);
        choice({interfaces[i]}, "", true, false);
        if (i + 1 < interfaces.size())
            choice({interfaces[i], interfaces[i + 1]}, "", false, false);
        // With hamcrest's own, whose Description is not JUnit's.
        choice({interfaces[i], "org.hamcrest.SelfDescribing"}, "", false, false);
    }
    for (std::size_t i = 0; i < classes.size(); ++i)
        choice({}, classes[i], false, i % 2 == 0);

    const std::string classTemplate = testsupport::readFileBytes(kDataFolder + "jTemplates/class.cft");
    const std::string interfaceTemplate =
        testsupport::readFileBytes(kDataFolder + "jTemplates/interface.cft");
    const fs::path made = junit.folder() / "made";
    std::vector<std::string> files;
    std::map<std::string, std::string> refused;
    int differentTwice = 0;
    for (const ClassSpec& spec : choices) {
        const std::string& templateText = spec.isInterface ? interfaceTemplate : classTemplate;
        std::string text;
        std::string error;
        if (!ClassTemplateFill::expand(templateText, spec, types, text, &error)) {
            refused[spec.name] = error;
            continue;
        }
        std::string again;
        EXPECT_TRUE(ClassTemplateFill::expand(templateText, spec, types, again, &error)) << error;
        differentTwice += again != text;
        EXPECT_EQ(again, text) << spec.name << " made twice";
        std::string folder = spec.packageName;
        std::replace(folder.begin(), folder.end(), '.', '/');
        fs::create_directories(made / folder);
        files.push_back((made / folder / (spec.name + ".java")).string());
        testsupport::writeFileBytes(files.back(), text);
    }
    // What the trees offer the wizard takes.
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);

    std::vector<std::string> javac{"javac",     "-nowarn",
                                   "-encoding", "UTF-8",
                                   "-Xmaxerrs", "10000",
                                   "-d",        (junit.folder() / "made-classes").string(),
                                   "-cp",       jar.string() + ":" + testsupport::kHamcrestJar};
    javac.insert(javac.end(), files.begin(), files.end());
    const ProgramRun compiled = runProgram(javac, 600000);
    std::set<std::string> failing;
    for (const std::string& line : testsupport::linesOf(compiled.output + compiled.errors))
        if (const std::size_t at = line.find(".java:");
            at != std::string::npos && line.find(": error: ") != std::string::npos)
            failing.insert(fs::path(line.substr(0, at + 5)).filename().string());
    EXPECT_TRUE(compiled.succeeded()) << compiled.output << compiled.errors;
    std::cout << "types offered " << offered << " (interfaces " << interfaces.size() << ", classes "
              << classes.size() << "), not offered " << notOffered << "; places tried " << choices.size()
              << ", written " << files.size() << ", refused " << refused.size() << ", files that compile "
              << files.size() - failing.size() << "; different when made twice " << differentTwice << '\n';
}

} // namespace

} // namespace talvor
