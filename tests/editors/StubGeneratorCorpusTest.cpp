// Stubs of real class files against javap's view of the same classes: a fixture javac compiles with
// many generic shapes, every class of Debian's hamcrest and of JUnit 4 (tests/corpora), and JDK
// classes from the machine's JDK.
// Each type's head and members, normalised alike (modifiers dropped, names by their last part,
// parameter names and bodies gone), must be declarations javap shows for the class, and every
// generic declaration javap shows must be in the stub. The fixture's stubs compile with javac beside
// its classes, and go to definition lands on each member's own line of the stub.

#include "classpath/BootstrapLoader.h"
#include "classpath/InnerClassInfo.h"
#include "classpath/PackageManager.h"
#include "editors/assist/DefinitionLocator.h"
#include "editors/assist/StubGenerator.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "support/JavaCorpus.h"
#include "support/JdkLoadedTest.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace {

const std::string kGenericFixture = std::string(TALVOR_FIXTURES_DIR) + "/assist/stubs/generic";

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// What the stub and javap both say of a declaration: no modifiers, each name by its last part
// ("java.util.Map$Entry" is "Entry"), a lone Object bound left out as javap leaves it out.
std::string normalised(const std::string& line) {
    static const std::set<std::string> modifiers{"public",    "protected", "private",  "static",
                                                 "final",     "abstract",  "native",   "synchronized",
                                                 "transient", "volatile",  "strictfp", "default"};
    // A modifier becomes a mark that goes with the blank after it.
    std::string shortened = StubGenerator::mapTypeNames(line, [](const std::string& name) {
        if (modifiers.contains(name))
            return std::string("\x01");
        const std::size_t last = name.find_last_of(".$");
        return last == std::string::npos ? name : name.substr(last + 1);
    });
    replaceAll(shortened, "\x01 ", "");
    // javap writes a class's interfaces without blanks between ("implements Filterable,Orderable").
    for (std::size_t at = shortened.find(','); at != std::string::npos; at = shortened.find(',', at + 1))
        if (at + 1 < shortened.size() && shortened[at + 1] != ' ')
            shortened.insert(at + 1, " ");
    // javap writes "E extends Object & Comparable<? super E>" as "E extends Comparable<? super E>".
    replaceAll(shortened, " extends Object & ", " extends ");
    replaceAll(shortened, " extends Object,", ",");
    replaceAll(shortened, " extends Object>", ">");
    // A stub names Object as a class's superclass; javap leaves it out.
    replaceAll(shortened, " extends Object implements ", " implements ");
    if (shortened.ends_with(" extends Object"))
        shortened.resize(shortened.size() - 15);
    return shortened;
}

// A stub's member line as javap would write it: no parameter names, no body, no constant's value,
// "default" a modifier again.
std::string stubMember(std::string line) {
    line.erase(0, line.find_first_not_of('\t'));
    replaceAll(line, "/* default */ ", "default ");
    if (line.ends_with(" {"))
        line = line.substr(0, line.size() - 2) + ";";
    if (const std::size_t value = line.find(" = "); value != std::string::npos && line.ends_with(";"))
        line = line.substr(0, value) + ";";
    // " a1," and " a2)" go.
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ' && i + 2 < line.size() && line[i + 1] == 'a' &&
            std::isdigit(static_cast<unsigned char>(line[i + 2])) != 0) {
            std::size_t end = i + 2;
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0)
                ++end;
            if (end < line.size() && (line[end] == ',' || line[end] == ')')) {
                i = end - 1;
                continue;
            }
        }
        out += line[i];
    }
    return normalised(out);
}

// The name a type's head declares ("class Shapes<T> extends ..." gives "Shapes"), or empty when the
// line is no type's head.
std::string declaredTypeName(const std::string& line) {
    for (const std::string keyword : {"class ", "interface ", "enum "}) {
        std::size_t at = line.find(keyword);
        while (at != std::string::npos && at > 0 && line[at - 1] != ' ' && line[at - 1] != '\t')
            at = line.find(keyword, at + 1);
        if (at == std::string::npos || line.find('(') < at)
            continue;
        std::size_t end = at + keyword.size();
        while (end < line.size() && (isNameChar(line[end]) || line[end] == '.'))
            ++end;
        return line.substr(at + keyword.size(), end - at - keyword.size());
    }
    return {};
}

struct TypeBlock {
    std::string head;
    std::vector<std::pair<int, std::string>> members; // line (from 1), normalised declaration
};

// The type blocks of a stub by binary name after the package ("Outer$Inner").
std::map<std::string, TypeBlock> stubBlocks(const std::string& stub) {
    std::map<std::string, TypeBlock> blocks;
    std::vector<std::pair<std::size_t, std::string>> open; // depth, binary name
    std::istringstream in(stub);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t depth =
            line.find_first_not_of('\t') == std::string::npos ? 0 : line.find_first_not_of('\t');
        const std::string declared = line.ends_with(" {") ? declaredTypeName(line) : std::string();
        if (!declared.empty() && depth == open.size()) {
            const std::string name = (open.empty() ? "" : open.back().second + "$") + declared;
            blocks[name].head = normalised(line.substr(depth, line.size() - depth - 2));
            // javap shows an enum as the class it compiles to.
            if (const std::string head = "enum " + declared; blocks[name].head.starts_with(head))
                blocks[name].head.replace(0, head.size(),
                                          "class " + declared + " extends Enum<" + declared + ">");
            open.emplace_back(depth, name);
        } else if (!open.empty() && line == std::string(open.back().first, '\t') + "}") {
            open.pop_back();
        } else if (!open.empty() && depth == open.back().first + 1 &&
                   (line.ends_with(";") || line.ends_with(" {"))) {
            TypeBlock& block = blocks[open.back().second];
            if (block.head.find(" extends Enum<") != std::string::npos && block.members.empty() &&
                std::all_of(line.begin() + static_cast<std::ptrdiff_t>(depth), line.end(),
                            [](char c) { return isNameChar(c) || c == ',' || c == ' ' || c == ';'; })) {
                // An enum's constants ("A, B;" or a lone ";"), each a field of the enum's type to javap.
                const std::string type = declaredTypeName(block.head);
                std::string constant;
                for (const char c : line.substr(depth))
                    if (isNameChar(c)) {
                        constant += c;
                    } else if (!constant.empty()) {
                        block.members.emplace_back(number, type + " " + constant + ";");
                        constant.clear();
                    }
                continue;
            }
            block.members.emplace_back(number, stubMember(line));
        }
    }
    return blocks;
}

// javap's blocks of the classes named, in one run, by binary name.
std::map<std::string, TypeBlock> javapBlocks(const std::string& classPath,
                                             const std::vector<std::string>& names) {
    std::vector<std::string> arguments{"-p"};
    if (!classPath.empty()) {
        arguments.push_back("-cp");
        arguments.push_back(classPath);
    }
    arguments.insert(arguments.end(), names.begin(), names.end());
    const testsupport::ProgramRun run = testsupport::runJdkTool("javap", arguments, 300000);
    EXPECT_TRUE(run.succeeded()) << run.errors;
    std::map<std::string, TypeBlock> blocks;
    std::string current;
    for (std::string line : testsupport::linesOf(run.output)) {
        if (line.starts_with("Compiled from") || line == "}" || line.find("static {}") != std::string::npos)
            continue;
        std::replace(line.begin(), line.end(), '/', '.');
        if (line.ends_with(" {") && !line.starts_with(" ")) {
            current = declaredTypeName(line);
            blocks[current].head = normalised(line.substr(0, line.size() - 2));
        } else if (!current.empty()) {
            line.erase(0, line.find_first_not_of(' '));
            blocks[current].members.emplace_back(0, normalised(line));
        }
    }
    return blocks;
}

// The differences of a stub's type from javap's: its head, its members not among javap's, javap's
// generic members not among its own.
std::string differences(const TypeBlock& stub, const TypeBlock& javap) {
    std::string shown;
    if (stub.head != javap.head)
        shown += "  head: " + stub.head + "\n  javap: " + javap.head + "\n";
    std::set<std::string> seen;
    std::set<std::string> own;
    for (const auto& member : javap.members)
        seen.insert(member.second);
    for (const auto& member : stub.members) {
        own.insert(member.second);
        if (!seen.contains(member.second))
            shown += "  stub only: " + member.second + "\n";
    }
    for (const std::string& member : seen)
        if (member.find('<') != std::string::npos && !own.contains(member))
            shown += "  javap only: " + member + "\n";
    return shown;
}

class StubGeneratorCorpusTest : public testsupport::JdkLoadedTest {
protected:
    // Each class named (qualified, top-level) from `index` as a stub, compared with javap over
    // `classPath`; go to definition is checked for every member of it and of its member types.
    // Answers the stubs by qualified name.
    std::map<std::string, std::string> compare(PackageManager* index, const std::string& classPath,
                                               const std::vector<std::string>& classes) {
        std::map<std::string, std::string> stubs;
        std::map<std::string, TypeBlock> ours;
        std::vector<std::string> binaryNames;
        for (const std::string& qualified : classes) {
            SCOPED_TRACE(qualified);
            antlr_improved::RefCount<ClassInfo> cls;
            std::string stub;
            {
                platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
                const SymbolsTable::SymbolRef found = index->findSymbol(String(qualified));
                cls = antlr_improved::RefCount<ClassInfo>(
                    dynamic_cast<ClassInfo*>(found ? found->getRealSymbol().get() : nullptr));
                if (!cls) {
                    ADD_FAILURE() << "not in the index";
                    continue;
                }
                stub = StubGenerator::generateSourceStub(*cls);
            }
            stubs[qualified] = stub;
            const std::string package = qualified.substr(0, qualified.rfind('.') + 1);
            for (auto& [name, block] : stubBlocks(stub)) {
                binaryNames.push_back(package + name);
                ours[package + name] = std::move(block);
            }
            expectDefinitionsLand(*cls, stub, qualified);
        }
        std::map<std::string, TypeBlock> theirs = javapBlocks(classPath, binaryNames);
        std::string shown;
        for (const auto& [name, block] : ours) {
            const auto javap = theirs.find(name);
            if (javap == theirs.end())
                shown += name + ": javap shows no such type\n";
            else if (const std::string diff = differences(block, javap->second); !diff.empty())
                shown += name + ":\n" + diff;
        }
        EXPECT_EQ(shown, "");
        EXPECT_EQ(ours.size(), binaryNames.size());
        return stubs;
    }

    // Go to definition from each member of the class file (and of its member types) lands on the
    // stub's line that declares it.
    void expectDefinitionsLand(ClassInfo& top, const std::string& stub, const std::string& path) {
        antlr_improved::RefCount<JavaSourceFile> parsed(new JavaSourceFile());
        parsed->setPath(String(path));
        std::istringstream in(stub);
        parsed->parseStream(in, path, 8, nullptr, 0, 0);
        EXPECT_EQ(parsed->syntaxErrorCount, 0u) << stub;
        std::vector<std::string> lines;
        std::istringstream split(stub);
        for (std::string line; std::getline(split, line);)
            lines.push_back(line.substr(0, line.size() - (line.ends_with('\r') ? 1 : 0)));
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        std::vector<ClassInfo*> types{&top};
        for (std::size_t t = 0; t < types.size(); ++t) {
            ClassInfo& cls = *types[t];
            for (std::int32_t i = 0; !cls.innerClasses.isNull() && i < cls.innerClasses.size(); ++i) {
                const auto* record = dynamic_cast<const InnerClassInfo*>(cls.innerClasses.at(i).get());
                if (record == nullptr || record->simpleName().isNull() || record->outerClassName().isNull() ||
                    !(record->outerClassName() == cls.qualifiedName.toString(true)))
                    continue;
                const LSymbol::SymbolRef found = findMemberType(cls, record->simpleName().value());
                if (auto* member = dynamic_cast<ClassInfo*>(found ? found->getRealSymbol().get() : nullptr))
                    types.push_back(member);
            }
            std::vector<std::pair<LSymbol*, std::string>> members;
            const ArrayBase methods = cls.getMethodsArray();
            for (std::int32_t i = 0; i < methods.size(); ++i) {
                auto* method = dynamic_cast<MethodInfo*>(methods.at(i).get());
                if (method != nullptr && (method->isConstructor() || !method->name.startsWith(String("<"))))
                    members.emplace_back(method, StubGenerator::generateMethodSource(*method, nullptr, true));
            }
            const ArrayBase fields = cls.getFieldsArray();
            for (std::int32_t i = 0; i < fields.size(); ++i)
                if (auto* field = dynamic_cast<FieldInfo*>(fields.at(i).get()))
                    members.emplace_back(field, StubGenerator::generateFieldSource(*field, nullptr));
            for (const auto& [symbol, declaration] : members) {
                // The declaration's line: the one whose text, normalised, is the member's own.
                const std::string wanted = stubMember(declaration);
                std::vector<int> expected;
                for (std::size_t n = 0; n < lines.size(); ++n)
                    if (lines[n].starts_with("\t") && stubMember(lines[n]) == wanted)
                        expected.push_back(static_cast<int>(n + 1));
                const std::string name = utf8OrEmpty(symbol->name);
                // An enum constant: on the line that lists them ("A, B;").
                const auto listsConstant = [&name](const std::string& line) {
                    std::string word;
                    bool listed = false;
                    for (const char c : line) {
                        if (isNameChar(c))
                            word += c;
                        else if (c == ',' || c == ';' || c == ' ' || c == '\t')
                            listed = listed || std::exchange(word, std::string()) == name;
                        else
                            return false;
                    }
                    return listed;
                };
                for (std::size_t n = 0; n < lines.size() && expected.empty(); ++n)
                    if (symbol->getModifiers().test(JavaModifiers::Enum) && listsConstant(lines[n]))
                        expected.push_back(static_cast<int>(n + 1));
                // A member the page does not declare (an enum's values()): its type's head.
                for (std::size_t n = 0; n < lines.size() && expected.empty(); ++n)
                    if (lines[n].ends_with(" {") && declaredTypeName(lines[n]) == utf8OrEmpty(cls.name))
                        expected.push_back(static_cast<int>(n + 1));
                const DefinitionLocator::SymbolRef found = DefinitionLocator::findInModel(*parsed, *symbol);
                ASSERT_TRUE(found) << declaration;
                EXPECT_NE(std::find(expected.begin(), expected.end(), found->getLine()), expected.end())
                    << declaration << " landed on line " << found->getLine() << ": "
                    << lines.at(static_cast<std::size_t>(std::max(found->getLine(), 1) - 1));
            }
        }
    }

    testsupport::TemporaryFolder folder;
};

// The fixture's generic shapes: what javap shows, and stubs javac compiles beside the classes.
TEST_F(StubGeneratorCorpusTest, AFixtureOfGenericShapesReadsAsJavapShowsIt) {
    const std::filesystem::path classes = folder.path() / "classes";
    const std::multiset<std::string> fixtureErrors =
        testsupport::javacErrors(kGenericFixture, classes, "", {});
    ASSERT_TRUE(fixtureErrors.empty());
    PackageManager index;
    PathList paths;
    paths.push_back(String(classes.string()).value());
    index.setClasspath(paths, 0);
    ASSERT_TRUE(index.waitForThreads(kBootstrapLoadTimeoutMs));
    const std::map<std::string, std::string> stubs =
        compare(&index, classes.string(),
                {"gen.Shapes", "gen.Pair", "gen.Names", "gen.Holder", "gen.TextHolder", "gen.Planet",
                 "gen.Signal", "gen.Constants"});
    ASSERT_EQ(stubs.size(), 8u);
    // Constants with the values their class file holds; a default method declared, marked, no body.
    const std::string& constants = stubs.at("gen.Constants");
    for (const char* line :
         {"int THREE = 3;", "String B = \"b\";", "String QUOTED = \"say \\\"hi\\\"\\n\\\\\";",
          "long BIG = 1099511627776L;", "float HALF = 0.5f;", "double NOT_A_NUMBER = 0.0d / 0.0d;",
          "double HUGE = 1.0000000000000001e+300d;", "char LETTER = (char) 120;", "boolean YES = true;",
          "byte SMALL = (byte) -7;", "short MIDDLE = (short) 300;", "int LOWEST = -2147483648;",
          "/* default */ String label();"})
        EXPECT_NE(constants.find(line), std::string::npos) << line << "\n" << constants;
    // Enums as source declares them: constants first, no implicit members, no superclass.
    EXPECT_NE(stubs.at("gen.Planet")
                  .find("public enum Planet implements Comparator<String>, Runnable {\r\n\r\n"
                        "\tEARTH, MERCURY, VENUS;\r\n"),
              std::string::npos)
        << stubs.at("gen.Planet");
    EXPECT_EQ(stubs.at("gen.Planet").find("values()"), std::string::npos) << stubs.at("gen.Planet");
    EXPECT_NE(stubs.at("gen.Signal").find("public enum None {\r\n\t\r\n\t\t;\r\n"), std::string::npos)
        << stubs.at("gen.Signal");
    EXPECT_NE(stubs.at("gen.Shapes")
                  .find("public abstract class Shapes<T extends Comparable<? super T>, U extends Number & "
                        "Serializable, V> extends AbstractList<T> implements Comparator<Entry<T, U>>, "
                        "Serializable {"),
              std::string::npos)
        << stubs.at("gen.Shapes");
    EXPECT_NE(stubs.at("gen.Shapes")
                  .find("public <X extends Throwable> T orThrow(Supplier<? extends X> a1) throws "
                        "X, IOException {"),
              std::string::npos)
        << stubs.at("gen.Shapes");
    const std::filesystem::path sources = folder.path() / "stubs";
    for (const auto& [name, text] : stubs) {
        std::string relative = name;
        std::replace(relative.begin(), relative.end(), '.', '/');
        std::filesystem::create_directories((sources / relative).parent_path());
        testsupport::writeFileBytes(sources / (relative + ".java"), text);
    }
    const std::multiset<std::string> errors =
        testsupport::javacErrors(sources, folder.path() / "stub-classes", classes.string(), {"-proc:none"});
    std::string shown;
    for (const std::string& error : errors)
        shown += error + "\n";
    EXPECT_TRUE(errors.empty()) << shown;
}

// Every class of Debian's hamcrest (stubs of which javac compiles: DefinitionLocatorTest).
TEST_F(StubGeneratorCorpusTest, EveryClassOfAJarReadsAsJavapShowsIt) {
    TALVOR_REQUIRE(std::filesystem::exists(testsupport::kHamcrestJar), "no " << testsupport::kHamcrestJar);
    PackageManager jar;
    PathList paths;
    paths.push_back(String(testsupport::kHamcrestJar).value());
    jar.setClasspath(paths, 0);
    ASSERT_TRUE(jar.waitForThreads(kBootstrapLoadTimeoutMs));
    const std::vector<std::string> classes = testsupport::topLevelClassesOfJar(testsupport::kHamcrestJar);
    const std::map<std::string, std::string> stubs = compare(&jar, testsupport::kHamcrestJar, classes);
    EXPECT_GT(stubs.size(), 50u);
    // The fault as a user met it.
    EXPECT_NE(stubs.at("org.hamcrest.core.Every")
                  .find("public static <U> Matcher<Iterable<? extends U>> everyItem(Matcher<U> a1) {"),
              std::string::npos)
        << stubs.at("org.hamcrest.core.Every");
}

// JUnit 4's main sources (tests/corpora), compiled by javac against Debian's
// hamcrest.
TEST_F(StubGeneratorCorpusTest, JunitsClassesReadAsJavapShowsThem) {
    const testsupport::JunitMainSources junit{std::filesystem::path(TALVOR_SOURCE_DIR)};
    TALVOR_REQUIRE(junit.available(), "no JUnit 4 corpus or hamcrest");
    // Two calls of one file do not compile against hamcrest 2.2 (the corpus says so); javac writes the
    // classes of the others.
    EXPECT_LE(junit.errorsBefore().size(), 2u);
    const std::filesystem::path classes = junit.folder() / "classes";
    PackageManager index;
    PathList paths;
    paths.push_back(String(classes.string()).value());
    paths.push_back(String(testsupport::kHamcrestJar).value());
    index.setClasspath(paths, 0);
    ASSERT_TRUE(index.waitForThreads(kBootstrapLoadTimeoutMs));
    std::vector<std::string> names;
    for (const std::string& file : junit.files()) {
        std::string name = std::filesystem::relative(file, junit.root()).replace_extension().string();
        std::replace(name.begin(), name.end(), '/', '.');
        const std::filesystem::path written = classes / std::filesystem::relative(file, junit.root());
        if (std::filesystem::exists(std::filesystem::path(written).replace_extension(".class")))
            names.push_back(name);
    }
    const std::map<std::string, std::string> stubs =
        compare(&index, classes.string() + ":" + testsupport::kHamcrestJar, names);
    EXPECT_GT(stubs.size(), 150u);
}

// JDK classes, read from the machine JDK's class archives, with interfaces of default and static
// methods among them.
TEST_F(StubGeneratorCorpusTest, JdkClassesReadAsJavapShowsThem) {
    compare(&PackageManager::core(), "",
            {"java.util.Collections", "java.util.HashMap", "java.util.TreeMap", "java.util.Optional",
             "java.util.stream.Collectors", "java.util.EnumMap", "java.util.concurrent.CompletableFuture",
             "java.lang.Enum", "java.lang.Class", "java.util.Arrays", "java.lang.Comparable",
             "java.util.concurrent.Callable", "java.util.function.Supplier", "java.util.concurrent.Future",
             "java.util.List", "java.util.Map", "java.lang.Iterable", "java.util.Comparator",
             // Enums: constant bodies, member enums, an enum implementing interfaces.
             "java.util.concurrent.TimeUnit", "java.math.RoundingMode", "java.lang.Thread",
             "java.lang.annotation.ElementType", "java.nio.file.StandardOpenOption"});
}

} // namespace

} // namespace talvor
