// Name resolution measured against javac: a small Java program (JavacBindings.java) compiles a
// corpus and writes, for every method call and every field access through a qualifier, where the
// name stands and the declaration javac binds; each position is then resolved here with the corpus
// as source path and the JDK as bootstrap classes, and the answers are compared. Corpora: our Java
// fixtures, and JGraphT 0.8.3 (Debian source package libjgrapht0.8-java), a generics-heavy Java 5
// library, fetched once into the build folder.

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/ProcessHelpers.h"
#include "langservices/CodeAssistProbe.h"
#include "langservices/TypeNameClass.h"
#include "platform/SingleLock.h"
#include "sourcemodel/SourcePathModel.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsLockState.h"

#include "support/CompiledJavaProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::linesOf;

// The JDK that JDK discovery finds; empty when there is none.
fs::path jdkHome() {
    return testsupport::machineJdk() ? fs::path(testsupport::machineJdk()->home) : fs::path();
}
constexpr int kTabWidth = 8;
// Differing rows listed per corpus; TALVOR_ORACLE_ROWS asks for another number.
std::size_t rowsShown() {
    const char* asked = std::getenv("TALVOR_ORACLE_ROWS");
    return asked != nullptr ? static_cast<std::size_t>(std::strtoul(asked, nullptr, 10)) : 15;
}

// One binding javac made.
struct Binding {
    std::string file;
    int line = 0;
    int column = 0;
    std::string kind; // "call" or "field"
    std::string owner;
    std::string name;
    std::vector<std::string> parameters; // erased simple names, "[]" per dimension
    std::string text;                    // the row as javac's side wrote it
};

// "java.util.Map.Entry[]" -> "Entry[]".
std::string simpleName(const std::string& type) {
    std::string base = type;
    std::string dimensions;
    while (base.size() > 2 && base.ends_with("[]")) {
        base.resize(base.size() - 2);
        dimensions += "[]";
    }
    const std::size_t dot = base.find_last_of(".$");
    return (dot == std::string::npos ? base : base.substr(dot + 1)) + dimensions;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::vector<Binding> readBindings(const std::string& path) {
    std::vector<Binding> bindings;
    std::string bytes;
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        ADD_FAILURE() << error;
        return bindings;
    }
    for (const std::string& row : linesOf(bytes)) {
        std::vector<std::string> cells = split(row, '\t');
        if (cells.size() == 6)
            cells.emplace_back();
        if (cells.size() != 7)
            continue;
        // The length of an array is no declaration of a class.
        if (cells[4] == "Array")
            continue;
        Binding binding{cells[0], std::stoi(cells[1]), std::stoi(cells[2]), cells[3], cells[4], cells[5], {},
                        row};
        if (!cells[6].empty()) {
            for (const std::string& parameter : split(cells[6], ','))
                binding.parameters.push_back(simpleName(parameter));
        }
        bindings.push_back(std::move(binding));
    }
    return bindings;
}

// A parameter's type as javac's side writes it after erasure, by simple name: a type variable by its
// bound's, type arguments dropped, a variable arity as an array. Callers hold the write mutex.
std::string erasedParameter(MethodInfo& method, const TypeSpec& type) {
    std::string text = type.toSourceString().toStdString();
    std::string plain;
    int depth = 0;
    for (const char c : text) {
        depth += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (depth == 0 && c != '>')
            plain += c;
    }
    std::string dimensions;
    for (bool more = true; more;) {
        more = false;
        for (const std::string suffix : {"[]", "..."}) {
            if (plain.size() > suffix.size() && plain.ends_with(suffix)) {
                plain.resize(plain.size() - suffix.size());
                dimensions += "[]";
                more = true;
            }
        }
    }
    static const std::vector<std::string> primitives = {"int",  "long",  "short",  "byte",
                                                        "char", "float", "double", "boolean"};
    if (std::find(primitives.begin(), primitives.end(), plain) != primitives.end())
        return plain + dimensions;
    const antlr_improved::RefCount<ClassInfo> cls =
        classOfTypeName(&method, QualifiedName(String(plain), false));
    if (cls && !cls->name.isNull())
        return cls->name.toStdString() + dimensions;
    return simpleName(plain) + dimensions;
}

std::string qualifiedClassName(const LSymbol* symbol) {
    const auto* cls = dynamic_cast<const ClassInfo*>(symbol);
    if (cls == nullptr)
        return "";
    std::string name = cls->qualifiedName.toString(false).toStdString();
    std::replace(name.begin(), name.end(), '$', '.');
    return name;
}

enum class Verdict { Same, Wrong, None };

// How our answer for the position compares with javac's, and what ours was.
Verdict judge(const Binding& binding, const CodeAssistProbe::SymbolRef& symbol, std::string& ours) {
    if (!symbol)
        return Verdict::None;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const std::string owner = qualifiedClassName(symbol->getClass());
    ours = owner + "." + symbol->name.toStdString();
    if (owner != binding.owner || symbol->name.toStdString() != binding.name)
        return Verdict::Wrong;
    if (binding.kind == "field")
        return dynamic_cast<FieldInfo*>(symbol.get()) != nullptr ? Verdict::Same : Verdict::Wrong;
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (method == nullptr)
        return Verdict::Wrong;
    std::vector<std::string> parameters;
    for (int i = 0; i < method->getParameterCount(); ++i) {
        const TypeSpec* type = method->getParameterType(i);
        parameters.push_back(type != nullptr ? erasedParameter(*method, *type) : "?");
    }
    std::string list;
    for (const std::string& parameter : parameters)
        list += (list.empty() ? "" : ",") + parameter;
    ours += "(" + list + ")";
    return parameters == binding.parameters ? Verdict::Same : Verdict::Wrong;
}

struct Tally {
    int same = 0;
    int wrong = 0;
    int none = 0;
    int total() const { return same + wrong + none; }
    double sameShare() const { return total() == 0 ? 1.0 : static_cast<double>(same) / total(); }
};

// javac's binding as the table of cases records it: "java.lang.String.format(String,Object[])".
std::string recorded(const Binding& binding) {
    std::string text = binding.owner + "." + binding.name;
    if (binding.kind != "call")
        return text;
    std::string list;
    for (const std::string& parameter : binding.parameters)
        list += (list.empty() ? "" : ",") + parameter;
    return text + "(" + list + ")";
}

// One binding javac made with our answer at its position, in the same form.
struct Row {
    Binding binding;
    Verdict verdict = Verdict::None;
    std::string ours;
};

struct Report {
    Tally intoJdk;    // declarations in java.* classes
    Tally intoCorpus; // declarations in the corpus's own classes and the rest
    std::vector<Row> rows;
    std::vector<std::string> differing;
    std::vector<double> milliseconds;     // each request the first time, classes read on the way
    std::vector<double> warmMilliseconds; // each request again, as an editor repeats them
};

// The share-th smallest of the times (sorted here); 0 for none.
double percentile(std::vector<double>& times, double share) {
    if (times.empty())
        return 0.0;
    std::sort(times.begin(), times.end());
    return times[static_cast<std::size_t>(share * static_cast<double>(times.size() - 1))];
}

class JavacOracleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!testsupport::machineJdk())
            return;
        loaded = loadBootstrapJdk(jdkHome().string(), kBootstrapLoadTimeoutMs);
        workspace = new testsupport::TemporaryFolder();
        // Compiled once for the test processes of the suite, not once in each.
        if (const std::optional<fs::path> classes =
                testsupport::compiledJavaProgram(jdkHome().string(), TALVOR_JAVAC_BINDINGS_SOURCE))
            oracle = new fs::path(*classes);
    }
    static void TearDownTestSuite() {
        delete workspace;
        workspace = nullptr;
        delete oracle;
        oracle = nullptr;
        shutdownPackageIndex(kBootstrapLoadTimeoutMs);
    }
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        ASSERT_TRUE(loaded) << "the JDK's classes did not load";
        ASSERT_NE(oracle, nullptr) << "JavacBindings.java did not compile";
    }

    // javac's bindings for the sources below `roots`, and ours at each of their positions.
    static Report compare(const std::string& corpus, const std::vector<std::string>& roots) {
        Report report;
        std::vector<std::string> sources;
        for (const std::string& root : roots) {
            if (fs::is_regular_file(root)) {
                sources.push_back(root);
                continue;
            }
            for (const auto& item : fs::recursive_directory_iterator(root)) {
                if (item.is_regular_file() && item.path().extension() == ".java")
                    sources.push_back(item.path().string());
            }
        }
        std::sort(sources.begin(), sources.end());
        std::string list;
        for (const std::string& source : sources)
            list += SourcePathModel::absolutePath(source) + "\n";
        const std::string listFile = workspace->write(corpus + ".list", list);
        const std::string rowsFile = *workspace / (corpus + ".tsv");
        // One compiler thread of the first tier and one collector thread spend a quarter of the CPU of
        // the default ones on one compile; javac binds the same. (Run from its source file instead, the
        // program sees some members inherited twice as declared by the other supertype.)
        const std::string messages = talvor::runProcessCaptureOutput(
            {(jdkHome() / "bin/java").string(), "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1", "-cp",
             oracle->string(), "JavacBindings", listFile, rowsFile},
            600000);
        const std::vector<Binding> bindings = readBindings(rowsFile);
        EXPECT_FALSE(bindings.empty()) << messages;

        PackageManager project;
        SourcePathModel model(project);
        std::string error;
        EXPECT_TRUE(model.load(roots, kTabWidth, error, {})) << error;
        std::map<std::string, std::unique_ptr<CodeAssistProbe>> probes;
        for (const Binding& binding : bindings) {
            const SourcePathModel::FileRef file = model.find(binding.file);
            CodeAssistProbe::SymbolRef symbol;
            std::string ours;
            if (file) {
                std::unique_ptr<CodeAssistProbe>& probe = probes[binding.file];
                if (!probe) {
                    std::string bytes;
                    talvor::readRegularFile(binding.file, bytes, nullptr);
                    probe = std::make_unique<CodeAssistProbe>(*file, linesOf(bytes), kTabWidth);
                }
                const auto start = std::chrono::steady_clock::now();
                symbol = probe->resolveAt(binding.line, binding.column);
                report.milliseconds.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            const Verdict verdict = judge(binding, symbol, ours);
            Tally& tally = binding.owner.starts_with("java.") ? report.intoJdk : report.intoCorpus;
            (verdict == Verdict::Same    ? tally.same
             : verdict == Verdict::Wrong ? tally.wrong
                                         : tally.none) += 1;
            if (verdict != Verdict::Same && report.differing.size() < rowsShown())
                report.differing.push_back((verdict == Verdict::Wrong ? "wrong " : "none  ") + binding.text +
                                           (ours.empty() ? "" : "\n         ours: " + ours));
            report.rows.push_back({binding, verdict, ours});
        }
        for (const Binding& binding : bindings) {
            const auto probe = probes.find(binding.file);
            if (probe == probes.end())
                continue;
            const auto start = std::chrono::steady_clock::now();
            probe->second->resolveAt(binding.line, binding.column);
            report.warmMilliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        probes.clear();
        print(corpus, report);
        return report;
    }

    static void print(const std::string& corpus, Report& report) {
        const auto line = [](const char* what, const Tally& tally) {
            std::cout << "  " << what << ": " << tally.total() << " bindings, same " << tally.same << " ("
                      << 100.0 * tally.sameShare() << "%), wrong " << tally.wrong << ", none " << tally.none
                      << '\n';
        };
        std::cout << "corpus " << corpus << '\n';
        line("into java.*", report.intoJdk);
        line("into the corpus", report.intoCorpus);
        const auto times = [](const char* what, std::vector<double>& milliseconds) {
            std::cout << "  resolution ms, " << what << ": p50 " << percentile(milliseconds, 0.5) << ", p99 "
                      << percentile(milliseconds, 0.99) << ", max " << percentile(milliseconds, 1.0) << '\n';
        };
        times("first request", report.milliseconds);
        times("warm", report.warmMilliseconds);
        for (const std::string& row : report.differing)
            std::cout << "  " << row << '\n';
    }

    static inline bool loaded = false;
    // The folder of JavacBindings' classes.
    static inline fs::path* oracle = nullptr;
    static inline testsupport::TemporaryFolder* workspace = nullptr;
};

TEST_F(JavacOracleTest, OurFixturesBindAsJavacBindsThem) {
    const std::string java = std::string(TALVOR_FIXTURES_DIR) + "/java";
    const Report report = compare("fixtures", {java + "/Java5All.java", java + "/scopes",
                                               java + "/inherit/Inherit.java", java + "/sourcepath",
                                               std::string(TALVOR_FIXTURES_DIR) + "/classfiles/Shapes.java"});
    EXPECT_EQ(report.intoJdk.wrong + report.intoCorpus.wrong, 0);
    EXPECT_EQ(report.intoJdk.none + report.intoCorpus.none, 0);
}

// The position (from 1) of the call of `name` on the fixture line that ends with "// case MARK":
// the last "name(" before the comment. {0, 0} when there is no such line.
std::pair<int, int> markedCall(const std::vector<std::string>& lines, const std::string& mark,
                               const std::string& name) {
    const std::string comment = "// case " + mark;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.ends_with(comment))
            continue;
        const std::size_t call = line.rfind(name + "(", line.size() - comment.size());
        if (call == std::string::npos)
            return {0, 0};
        return {static_cast<int>(i) + 1, static_cast<int>(call) + 1};
    }
    return {0, 0};
}

// The three phases of method lookup (fixed arity without boxing, with boxing, variable arity) and
// the most specific method among variable-arity candidates; members an anonymous or local class
// inherits from a parameterised supertype, read through that supertype's type arguments; one
// method declared again in several superinterfaces (the more specific redeclaration, else among
// unrelated ones the one with the most specific result type, else the one javac takes). javac's
// binding of each marked call is recorded beside it; ours must be the same, and every other call
// of these fixtures must bind as javac binds it too.
TEST_F(JavacOracleTest, VariableArityCallsAndInheritedGenericMembersBindAsJavacBindsThem) {
    const std::string folder = std::string(TALVOR_FIXTURES_DIR) + "/java/resolution";
    const std::string calls = folder + "/VariableArityCalls.java";
    const std::string inherited = folder + "/InheritedGenericMembers.java";
    const std::string redeclared = folder + "/Redeclarations.java";
    const struct {
        const std::string& file;
        const char* mark;
        const char* name;
        const char* binding;
    } cases[] = {
        {calls, "format-none", "format", "java.lang.String.format(String,Object[])"},
        {calls, "format-one", "format", "java.lang.String.format(String,Object[])"},
        {calls, "format-two", "format", "java.lang.String.format(String,Object[])"},
        {calls, "format-boxing", "format", "java.lang.String.format(String,Object[])"},
        {calls, "format-array", "format", "java.lang.String.format(String,Object[])"},
        {calls, "format-cast-array", "format", "java.lang.String.format(String,Object[])"},
        {calls, "message-format", "format", "java.text.MessageFormat.format(String,Object[])"},
        {calls, "join-fixed-one", "join", "resolution.VariableArityCalls.join(String)"},
        {calls, "join-fixed-two", "join", "resolution.VariableArityCalls.join(String,Object)"},
        {calls, "join-boxing-beats-variable", "join", "resolution.VariableArityCalls.join(String,Object)"},
        {calls, "join-variable", "join", "resolution.VariableArityCalls.join(String,Object[])"},
        {calls, "join-array", "join", "resolution.VariableArityCalls.join(String,Object[])"},
        {calls, "pick-none", "pick", "resolution.VariableArityCalls.pick(String[])"},
        {calls, "pick-strings", "pick", "resolution.VariableArityCalls.pick(String[])"},
        {calls, "pick-objects", "pick", "resolution.VariableArityCalls.pick(Object[])"},
        {calls, "widen-int", "widen", "resolution.VariableArityCalls.widen(int[])"},
        {calls, "widen-long", "widen", "resolution.VariableArityCalls.widen(long[])"},
        {calls, "mixed", "mixed", "resolution.VariableArityCalls.mixed(int,Integer[])"},
        {calls, "sum-none", "sum", "resolution.VariableArityCalls.sum(int[])"},
        {calls, "sum-this", "sum", "resolution.VariableArityCalls.sum(int[])"},
        {calls, "as-list", "asList", "java.util.Arrays.asList(Object[])"},
        {calls, "as-list-array", "asList", "java.util.Arrays.asList(Object[])"},
        {calls, "add-all", "addAll", "java.util.Collections.addAll(Collection,Object[])"},
        {calls, "enum-set-fixed", "of", "java.util.EnumSet.of(Enum,Enum)"},
        {calls, "enum-set-variable", "of", "java.util.EnumSet.of(Enum,Enum[])"},
        {calls, "after-format", "length", "java.lang.String.length()"},
        {calls, "after-as-list", "asList", "java.util.Arrays.asList(Object[])"},
        {inherited, "anonymous-field", "getKey", "java.util.Map.Entry.getKey()"},
        {inherited, "anonymous-chain", "getValue", "java.util.Map.Entry.getValue()"},
        {inherited, "local-chain", "length", "java.lang.String.length()"},
        {inherited, "class-file-supertype", "trim", "java.lang.String.trim()"},
        {inherited, "qualified-created-type", "length", "java.lang.AbstractStringBuilder.length()"},
        {inherited, "nested-anonymous", "reverse", "java.lang.StringBuilder.reverse()"},
        {inherited, "nested-field", "toString", "java.lang.StringBuilder.toString()"},
        {inherited, "outer-anonymous", "isEmpty", "java.lang.String.isEmpty()"},
        {inherited, "enclosing-class-anonymous", "getValue", "java.util.Map.Entry.getValue()"},
        {inherited, "enclosing-class-inherited", "length", "java.lang.String.length()"},
        {redeclared, "ordered-iterator", "mapIterator", "resolution.OrderedMap.mapIterator()"},
        {redeclared, "iterable-iterator", "mapIterator", "resolution.IterableGet.mapIterator()"},
        {redeclared, "sorted-entries", "entrySet", "resolution.Get.entrySet()"},
        {redeclared, "multi-put", "put", "resolution.MultiMap.put(Object,Object)"},
        {redeclared, "multi-remove", "remove", "resolution.MultiMap.remove(Object)"},
        {redeclared, "iterable-put", "put", "java.util.Map.put(Object,Object)"},
        {redeclared, "iterable-get", "get", "java.util.Map.get(Object)"},
        {redeclared, "text-getter", "get", "resolution.TextGetter.get()"},
        {redeclared, "text-getter-reversed", "get", "resolution.TextGetter.get()"},
        {redeclared, "after-text-getter", "trim", "java.lang.String.trim()"},
    };
    const Report report = compare("resolution", {folder});
    std::map<std::string, std::vector<std::string>> lines;
    for (const std::string& file : {calls, inherited, redeclared}) {
        std::string bytes;
        ASSERT_TRUE(talvor::readRegularFile(file, bytes, nullptr)) << file;
        lines[file] = linesOf(bytes);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        const auto [line, column] = markedCall(lines[c.file], c.mark, c.name);
        ASSERT_GT(line, 0) << "no call of " << c.name << " marked";
        const std::string file = SourcePathModel::absolutePath(c.file);
        const auto row = std::find_if(
            report.rows.begin(), report.rows.end(), [&, line = line, column = column](const Row& candidate) {
                return candidate.binding.file == file && candidate.binding.line == line &&
                       candidate.binding.column == column;
            });
        ASSERT_NE(row, report.rows.end()) << "javac bound nothing at " << line << ":" << column;
        EXPECT_EQ(recorded(row->binding), c.binding) << "javac's binding";
        EXPECT_EQ(row->ours, c.binding) << "ours";
    }
    EXPECT_EQ(report.intoJdk.wrong + report.intoCorpus.wrong, 0);
    EXPECT_EQ(report.intoJdk.none + report.intoCorpus.none, 0);
}

// The corpus is fetched by package name through a private apt state in the build folder; a machine
// that cannot fetch it fails here, saying so.
TEST_F(JavacOracleTest, ARealJava5LibraryBindsAsJavacBindsIt) {
    const std::string cache = TALVOR_ORACLE_CORPUS_DIR;
    const std::string fetched = talvor::runProcessCaptureOutput(
        {"bash", TALVOR_FETCH_DEBIAN_SOURCE, "libjgrapht0.8-java", cache + "/jgrapht"}, 600000, 1 << 20);
    const fs::path sources = fs::path(cache) / "jgrapht/source/src";
    ASSERT_TRUE(fs::is_directory(sources)) << "the corpus could not be fetched:\n" << fetched;
    // The library with its tests (their JUnit calls, a library missing here, javac cannot type).
    const Report report =
        compare("jgrapht-0.8.3", {sources.string(), (fs::path(cache) / "jgrapht/source/testsrc").string()});
    // Floors at what is reached today, so that a change that loses bindings fails here.
    EXPECT_GE(report.intoJdk.sameShare(), TALVOR_ORACLE_JDK_FLOOR);
    EXPECT_GE(report.intoCorpus.sameShare(), TALVOR_ORACLE_CORPUS_FLOOR);
    EXPECT_LE(report.intoJdk.wrong + report.intoCorpus.wrong, TALVOR_ORACLE_WRONG_CEILING);
}

// A collections library whose interfaces split a map's read and write sides, so that one method is
// declared again in several superinterfaces (Get, Put, IterableGet, OrderedMap, MultiMap): Debian's
// commons-collections4, its main sources.
TEST_F(JavacOracleTest, ACollectionsLibraryBindsAsJavacBindsIt) {
    const std::string cache = TALVOR_ORACLE_CORPUS_DIR;
    const std::string fetched = talvor::runProcessCaptureOutput(
        {"bash", TALVOR_FETCH_DEBIAN_SOURCE, "libcommons-collections4-java", cache + "/collections4"}, 600000,
        1 << 20);
    const fs::path sources = fs::path(cache) / "collections4/source/src/main/java";
    ASSERT_TRUE(fs::is_directory(sources)) << "the corpus could not be fetched:\n" << fetched;
    const Report report = compare("commons-collections4", {sources.string()});
    // Floors at what is reached today (93.3% and 96.4%, 4 wrong; the same lists quiet and under
    // load), so that a change that loses bindings fails here. Most of the rest are calls javac binds
    // through inference our model does not make (none bound); a wrong binding must not come back.
    EXPECT_GE(report.intoJdk.sameShare(), 0.93);
    EXPECT_GE(report.intoCorpus.sameShare(), 0.96);
    EXPECT_LE(report.intoJdk.wrong + report.intoCorpus.wrong, 4);
}

} // namespace

} // namespace talvor
