// The class wizard over every kind of ancestor, javac deciding: generic interfaces (several
// parameters, bounded through a wildcard, nested generic results), generic abstract classes,
// interfaces that give a generic one its arguments, abstract classes several levels up, arrays,
// variable arity, methods with type parameters of their own, checked exceptions, member interfaces,
// superclasses with only constructors that take arguments, JDK types, hamcrest's and the project's
// own; names that clash with the new class's or that its package shadows. The project's shapes
// (tests/fixtures/wizards/ancestors) are met twice: read from source, and read from a jar made of
// them at test time (with javac -parameters, so that its class files name their parameters). Every
// class and interface made compiles, each failing file named by its case. Then what stubs throw
// where one stands for several inherited declarations, the names their parameters take, and
// supertypes bounded by their own type.

#include "WizardFixtureJar.h"
#include "WizardIndex.h"
#include "core/FileUtils.h"
#include "dialogs/ClassTemplateFill.h"
#include "support/JavaCorpus.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace talvor {
namespace {

namespace fs = std::filesystem;

const std::string kWizardDataFolder = std::string(TALVOR_FIXTURES_DIR) + "/../../data/";
const std::string kAncestors = kWizardFixtures + "ancestors/";

std::string readText(const std::string& path) {
    std::string text;
    EXPECT_TRUE(readRegularFile(path, text, nullptr)) << path;
    return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// One choice on the wizard's pages. "@" in a type name stands for the package of the project's shapes
// (read from source, or from the jar); a case naming none runs once.
struct Case {
    const char* name;
    const char* extendsName;
    std::vector<std::string> interfaces;
    bool constructors = false;
    // Pieces of the text, on each side.
    std::vector<std::string> expected = {};
    // The new class's package, one per side ("made" when empty); `fixedPackage`: that package itself,
    // the side then told by the name.
    const char* packageName = "";
    bool fixedPackage = false;
    // Pieces of the text made from the shapes' sources only.
    std::vector<std::string> fromSource = {};
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // The project's shapes.
        {"TwoParameters", "", {"@.Pair"}},
        {"GivenArguments",
         "",
         {"@.LongPair"},
         false,
         {"public Long key() {", "public String value(Long key, String... fallbacks) {",
          "public long total() {"}},
        {"JdkInterfaceGivenArguments",
         "",
         {"@.StringOrder"},
         false,
         {"public int compare(String a1, String a2) {", "public String label() {"}},
        {"BoundThroughAWildcard", "", {"@.Sorter"}},
        {"GenericAbstractClass", "@.Repository", {}},
        {"GenericAbstractClassConstructors", "@.Repository", {}, true},
        {"ThreeLevelsUp",
         "@.Level3",
         {},
         false,
         {"public String first(String[] all) {", "public int count() {", "public void run() {",
          "super(size);"}},
        {"ArraysAndOwnTypeParameters", "", {"@.Shapes"}},
        {"MemberInterface", "", {"@.Registry.Listener"}},
        {"StaticNestedClass", "@.Registry.Cell", {}},
        {"MemberInterfaceOfAJdkMember", "", {"@.Registry.Slot"}},
        {"CheckedExceptions", "", {"@.Loader"}},
        {"BoundByAnotherParameter", "", {"@.Mapper"}},
        {"ComparesItsOwnType", "@.Box", {}, true},
        {"ObjectMethodsAbstractAgain",
         "@.Token",
         {},
         false,
         {"public boolean equals(Object other) {", "public int hashCode() {", "public String toString() {"}},
        {"SeveralAtOnce", "@.Level2", {"@.Pair", "@.StringOrder", "@.Loader"}},
        {"SuperclassAndItsInterface", "@.Box", {"java.lang.Comparable"}},
        // Names that clash with the new class's own, or that its package shadows.
        {"Base", "@.Base", {}, false, {"public class Base extends @.Base {"}, "clash.base"},
        {"List", "", {"@.Pair"}, false, {}, "clash.list"},
        {"String",
         "",
         {"@.StringOrder"},
         false,
         {"compare(java.lang.String a1, java.lang.String a2)", "main(java.lang.String[] args)"},
         "clash.string"},
        {"Comparator", "", {"@.StringOrder"}, false, {}, "clash.comparator"},
        {"Entry",
         "",
         {"java.util.Map.Entry"},
         false,
         {"implements java.util.Map.Entry<Object, Object> {"},
         "clash.entry"},
        {"Iterable",
         "",
         {"java.lang.Iterable", "java.util.Map.Entry"},
         false,
         {"implements java.lang.Iterable<Object>, Entry<Object, Object> {"},
         "clash.iterable"},
        {"Launched", "", {"@.Launcher"}, false, {"import java.lang.Process;\n"}, "shadow", true},
        // The unnamed package's type, from a class of that package.
        {"Unnamed", "", {"Unpackaged"}, false, {}, "(Default Package)", true},
        // The JDK's interfaces.
        {"JdkComparable", "", {"java.lang.Comparable"}},
        {"JdkRunnable", "", {"java.lang.Runnable"}},
        {"JdkCallable", "", {"java.util.concurrent.Callable"}},
        {"JdkIterator", "", {"java.util.Iterator"}},
        {"JdkMapEntry", "", {"java.util.Map.Entry"}},
        {"JdkComparator", "", {"java.util.Comparator"}},
        {"JdkCollection", "", {"java.util.Collection"}},
        {"JdkList", "", {"java.util.List"}},
        {"JdkNavigableMap", "", {"java.util.NavigableMap"}},
        {"JdkDeque", "", {"java.util.Deque"}},
        {"JdkListIterator", "", {"java.util.ListIterator"}},
        {"JdkCharSequence", "", {"java.lang.CharSequence"}},
        {"JdkAutoCloseable", "", {"java.lang.AutoCloseable", "java.io.Closeable"}},
        {"JdkInvocationHandler", "", {"java.lang.reflect.InvocationHandler"}},
        {"JdkScheduledFuture", "", {"java.util.concurrent.ScheduledFuture"}},
        {"JdkRunnableFuture", "", {"java.util.concurrent.RunnableFuture"}},
        {"JdkExecutorService", "", {"java.util.concurrent.ExecutorService"}},
        {"JdkBlockingQueue", "", {"java.util.concurrent.BlockingQueue"}},
        {"JdkPath", "", {"java.nio.file.Path"}},
        // The JDK's abstract classes.
        {"JdkAbstractList", "java.util.AbstractList", {"java.util.RandomAccess"}},
        {"JdkAbstractMap", "java.util.AbstractMap", {}},
        {"JdkAbstractSet", "java.util.AbstractSet", {"java.util.Set"}},
        {"JdkAbstractQueue", "java.util.AbstractQueue", {}},
        {"JdkAbstractSequentialList", "java.util.AbstractSequentialList", {}},
        {"JdkSimpleEntry", "java.util.AbstractMap.SimpleEntry", {}},
        {"JdkTimerTask", "java.util.TimerTask", {}},
        {"JdkInputStream", "java.io.InputStream", {}},
        {"JdkReader", "java.io.Reader", {}, true},
        {"JdkWriter", "java.io.Writer", {}},
        {"JdkNumber", "java.lang.Number", {}},
        {"JdkRecursiveTask", "java.util.concurrent.RecursiveTask", {}},
        {"JdkPermission", "java.security.Permission", {}},
        {"JdkFormat", "java.text.Format", {}},
        {"JdkLogHandler", "java.util.logging.Handler", {}},
        {"JdkUrlStreamHandler", "java.net.URLStreamHandler", {}},
        {"JdkCharsetDecoder", "java.nio.charset.CharsetDecoder", {}},
        {"JdkClassValue", "java.lang.ClassValue", {}},
        {"JdkException", "java.lang.Exception", {}, true},
        {"JdkThread", "java.lang.Thread", {"java.lang.Runnable"}, true},
        // Hamcrest's.
        {"HamcrestMatcher", "", {"org.hamcrest.Matcher"}},
        {"HamcrestDescription", "", {"org.hamcrest.Description"}},
        {"HamcrestBaseMatcher", "org.hamcrest.BaseMatcher", {"org.hamcrest.SelfDescribing"}},
        {"HamcrestTypeSafeMatcher", "org.hamcrest.TypeSafeMatcher", {}, true},
        {"HamcrestCustomMatcher", "org.hamcrest.CustomMatcher", {}},
        {"HamcrestFeatureMatcher", "org.hamcrest.FeatureMatcher", {}},
        {"HamcrestDiagnosingMatcher", "org.hamcrest.DiagnosingMatcher", {}},
        {"HamcrestTypeSafeDiagnosingMatcher", "org.hamcrest.TypeSafeDiagnosingMatcher", {}},
    };
    return table;
}

class ClassWizardAncestorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK();
        TALVOR_REQUIRE(fs::exists(testsupport::kHamcrestJar), "no " << testsupport::kHamcrestJar);
        ASSERT_TRUE(WizardIndex::loadJdk()) << "the JDK's classes did not load";
        // The shapes again as package ancjar, compiled into a jar: their members read from class files.
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(kAncestors + "anc")) {
            const std::string text =
                replaced(readText(entry.path().string()), "package anc;", "package ancjar;");
            copies.push_back(folder.write("jar-src/ancjar/" + entry.path().filename().string(), text));
        }
        ASSERT_TRUE(buildJarOf(folder, "ancjar", copies, jar, {"-parameters"}));
        // A library compiled for Java 8, whose "_" was still a name.
        const std::string legacy = folder.write(
            "legacy-src/old/Legacy.java",
            "package old;\n\npublic interface Legacy {\n    void take(String _, int count);\n}\n");
        ASSERT_TRUE(
            buildJarOf(folder, "legacy", {legacy}, legacyJar, {"--release", "8", "-parameters", "-nowarn"}));
        ASSERT_TRUE(project.load({jar, testsupport::kHamcrestJar, legacyJar}, {kAncestors}));
    }

    // The case's class (and, without a superclass, its interface) on each side, its pieces checked;
    // the files written under folder/made.
    void makeAll(const std::vector<Case>& table) {
        for (const Case& c : table) {
            const bool usesShapes = std::string(c.extendsName).find('@') != std::string::npos ||
                                    std::any_of(c.interfaces.begin(), c.interfaces.end(),
                                                [](const std::string& face) { return face.find('@') == 0; });
            for (const auto& [side, shapes] :
                 {std::pair<std::string, std::string>{"src", "anc"}, {"jar", "ancjar"}}) {
                if (!usesShapes && side == "jar")
                    continue;
                make(c, usesShapes ? side : "jdk", shapes, false);
                if (std::string(c.extendsName).empty())
                    make(c, usesShapes ? side : "jdk", shapes, true);
            }
        }
    }

    void make(const Case& c, const std::string& side, const std::string& shapes, bool isInterface) {
        ClassSpec spec;
        spec.name = c.name;
        const std::string packageName = *c.packageName != '\0' ? c.packageName : "made";
        spec.packageName = c.fixedPackage ? packageName : packageName + side;
        if (c.fixedPackage)
            spec.name += side;
        // The interface of the same name goes to a package of its own, so that it clashes as the class does.
        if (isInterface && c.fixedPackage)
            spec.name += "Face";
        else if (isInterface)
            spec.packageName += ".face";
        spec.isInterface = isInterface;
        spec.extendsName = replaced(c.extendsName, "@", shapes);
        for (const std::string& face : c.interfaces)
            spec.interfaces.push_back(replaced(face, "@", shapes));
        spec.superclassConstructors = c.constructors;
        // Every class has main too: a class named String still has the method that runs it.
        spec.createMain = !isInterface;
        spec.fileDate = "16-12-2026 09:00 PM";
        const std::string label = spec.packageName + "." + spec.name;
        SCOPED_TRACE(label);
        std::string text;
        std::string error;
        ASSERT_TRUE(ClassTemplateFill::expand(
            readText(kWizardDataFolder + (isInterface ? "jTemplates/interface.cft" : "jTemplates/class.cft")),
            spec, project.types(), text, &error))
            << error;
        if (!isInterface) {
            std::vector<std::string> pieces = c.expected;
            if (side == "src")
                pieces.insert(pieces.end(), c.fromSource.begin(), c.fromSource.end());
            for (const std::string& piece : pieces)
                EXPECT_NE(text.find(replaced(piece, "@", shapes)), std::string::npos) << piece << "\n"
                                                                                      << text;
        }
        const std::string packageFolder =
            spec.packageName == "(Default Package)" ? "unnamed" : replaced(spec.packageName, ".", "/");
        const std::string file = folder.write("made/" + packageFolder + "/" + spec.name + ".java", text);
        caseOf[file] = label + "\n" + text;
        files.push_back(file);
    }

    // javac over every file made, with `options`; each file it refuses (or warns of, with -Werror)
    // fails the test with its case.
    void compileAll(const std::vector<std::string>& options) {
        std::vector<std::string> javac{testsupport::machineJdk()->home + "/bin/javac"};
        javac.insert(javac.end(), options.begin(), options.end());
        javac.insert(javac.end(), {"-Xmaxerrs", "10000", "-Xmaxwarns", "10000", "-cp",
                                   jar + ":" + testsupport::kHamcrestJar + ":" + legacyJar, "-sourcepath",
                                   kAncestors, "-d", folder / "out"});
        javac.insert(javac.end(), files.begin(), files.end());
        const testsupport::ProgramRun compiled = testsupport::runProgram(javac, 300000);
        std::set<std::string> failing;
        for (const std::string& line : testsupport::linesOf(compiled.output + compiled.errors))
            if (const std::size_t at = line.find(".java:");
                at != std::string::npos && (line.find(": error: ") != std::string::npos ||
                                            line.find(": warning: ") != std::string::npos))
                failing.insert(line.substr(0, at + 5));
        for (const std::string& file : failing)
            ADD_FAILURE() << "javac refuses or warns: " << (caseOf.count(file) != 0 ? caseOf[file] : file);
        EXPECT_TRUE(compiled.succeeded()) << compiled.errors;
    }

    testsupport::TemporaryFolder folder;
    std::string jar;
    std::string legacyJar;
    WizardIndex project;
    // file name -> case, to name a failing file.
    std::map<std::string, std::string> caseOf;
    std::vector<std::string> files;
};

TEST_F(ClassWizardAncestorsTest, EveryKindOfAncestorGivesAClassAndAnInterfaceThatCompile) {
    makeAll(cases());
    compileAll({"-nowarn"});
}

// One stub stands for every inherited declaration of its signature: it throws each class that one
// of them throws and all of them allow, and nothing javac would refuse beside any of them.
TEST_F(ClassWizardAncestorsTest, StubsThrowWhatEveryDeclarationTheyImplementAllows) {
    const std::vector<Case> table = {
        {"OneInterface",
         "",
         {"@.Loader"},
         false,
         {"\tpublic Object load(String name) throws IOException, SortException {\n",
          "\tpublic void close() throws Exception {\n\t\treturn;\n\t}", "import java.io.IOException;\n"}},
        // Exception and IOException: IOException; IOException and SortException against ParseException:
        // nothing.
        {"TwoInterfaces",
         "",
         {"@.Loader", "@.Opener"},
         false,
         {"\tpublic void close() throws IOException {\n", "\tpublic Object load(String name) {\n"}},
        {"AbstractSuperclass",
         "@.Fetcher",
         {},
         false,
         {"\tpublic void close() throws FileNotFoundException {\n",
          "\tpublic Object load(String path) throws ParseException {\n",
          "\tprotected byte[] fetch(String url, int timeoutMillis) throws IOException, InterruptedException "
          "{\n",
          "import java.io.FileNotFoundException;\n", "import java.text.ParseException;\n"}},
        {"SuperclassAndInterface",
         "@.Fetcher",
         {"@.Loader"},
         false,
         {"\tpublic void close() throws FileNotFoundException {\n", "\tpublic Object load(String path) {\n"}},
        // What a type variable stands for: the argument a super-interface gives it, or (read from source)
        // the bound the new class gives it.
        {"ThroughATypeArgument",
         "",
         {"@.FileTask"},
         false,
         {"\tpublic void run(long deadline) throws IOException {\n"}},
        {"GenericInterface",
         "",
         {"@.Task"},
         false,
         {},
         "",
         false,
         {"implements Task<Exception> {", "\tpublic void run(long deadline) throws Exception {\n"}},
        {"JdkCloseables",
         "",
         {"java.lang.AutoCloseable", "java.io.Closeable"},
         false,
         {"\tpublic void close() throws IOException {\n"}},
        {"JdkCallable",
         "",
         {"java.util.concurrent.Callable"},
         false,
         {"\tpublic Object call() throws Exception {\n"}},
        {"JdkReaderAndCloseable",
         "java.io.Reader",
         {"java.io.Closeable"},
         false,
         {"\tpublic void close() throws IOException {\n", ") throws IOException {\n\t\treturn 0;"}},
    };
    makeAll(table);
    compileAll({"-nowarn"});
}

// Parameters named as declared: in the project's source, in a class file's MethodParameters (the
// jar's) or its local-variable records (the JDK's constructors); a1, a2, ... where a class file
// says nothing (the JDK's abstract methods) or names one with a keyword.
TEST_F(ClassWizardAncestorsTest, StubParametersTakeTheirDeclaredNamesWhereKnown) {
    const std::vector<Case> table = {
        {"Declared", "", {"@.Pair"}, false, {"\tpublic Object value(Object key, Object... fallbacks) {\n"}},
        {"DeclaredConstructor",
         "@.Level3",
         {},
         false,
         {"\tpublic DeclaredConstructor(int size) {\n\t\tsuper(size);"}},
        {"LocalVariables",
         "java.io.Reader",
         {},
         true,
         {"\tpublic LocalVariables(Object lock) {\n\t\tsuper(lock);"}},
        {"Unknown", "", {"java.util.Comparator"}, false, {"\tpublic int compare(Object a1, Object a2) {\n"}},
        {"Keyword", "", {"old.Legacy"}, false, {"\tpublic void take(String a1, int a2) {\n"}},
    };
    makeAll(table);
    compileAll({"-nowarn"});
}

// A supertype whose type parameter is bounded by its own type takes the new class as that argument,
// read from source or from a class file's Signature attribute, so that the class compiles without a
// warning.
TEST_F(ClassWizardAncestorsTest, SupertypesBoundedByTheirOwnTypeTakeTheNewClass) {
    const std::vector<Case> table = {
        {"SelfBounded",
         "",
         {"@.Entity"},
         false,
         {"implements Entity<SelfBounded, Object> {", "\tpublic SelfBounded copy() {\n",
          "\tpublic boolean sameAs(SelfBounded other) {\n", "\tpublic Object id() {\n"}},
        {"SelfChained",
         "@.Chain",
         {},
         false,
         {"extends Chain<SelfChained> {", "\tpublic SelfChained next() {\n",
          "\tpublic List<SelfChained> rest() {\n"}},
        {"Ord", "", {"@.Cmp"}, false, {"implements Cmp<Ord> {", "\tpublic int order(Ord other) {\n"}},
    };
    makeAll(table);
    compileAll({"-Xlint:all", "-Werror"});
}

// A generic supertype named with type arguments takes them, in the clause and in every stub; stubs
// keep the wildcards and the type parameters of what they implement. Nothing javac warns of.
TEST_F(ClassWizardAncestorsTest, GenericSupertypesTakeTheirArgumentsAndStubsKeepWildcards) {
    const std::vector<Case> table = {
        {"GivenArgument",
         "@.Holder<String>",
         {},
         false,
         {"extends Holder<String> {", "\tpublic GivenArgument(List<? extends String> initial) {\n",
          "\tpublic void accept(List<? super String> sink) {\n",
          "\tpublic Map<String, ? extends String> index() {\n",
          "\tpublic <R extends Number> R reduce(Map<String, R> values, R start) {\n"}},
        {"GivenNestedArguments",
         "@.Holder<java.util.List<Integer>>",
         {},
         false,
         {"extends Holder<List<Integer>> {", "\tpublic void accept(List<? super List<Integer>> sink) {\n"}},
        {"GivenInterfaceArguments",
         "",
         {"@.Keyed<String, Integer>"},
         false,
         {"implements Keyed<String, Integer> {", "\tpublic Integer value(String key) {\n",
          "\tpublic Map<String, List<Integer>> group(Collection<? extends String> keys) {\n"}},
        {"WildcardsUnbound", "", {"@.Keyed"}, false, {"group(Collection<? extends Object> keys) {\n"}},
        {"JdkGivenInterface",
         "",
         {"java.lang.Comparable<String>"},
         false,
         {"\tpublic int compareTo(String "}},
        {"JdkGivenClass",
         "java.util.AbstractMap<String, Integer>",
         {},
         false,
         {"extends AbstractMap<String, Integer> {", "\tpublic Set<Entry<String, Integer>> entrySet() {\n"}},
        {"JdkGenericMethods", "", {"java.util.Collection<String>"}, false, {"\tpublic <T> T[] toArray(T[] "}},
    };
    makeAll(table);
    compileAll({"-Xlint:all", "-Werror"});
}

// What javac would refuse however the class is written is refused before anything is, with the
// reason; the package trees do not offer it.
TEST_F(ClassWizardAncestorsTest, AncestorsNoClassOfThePackageCanTakeAreRefusedWithTheirReason) {
    struct Refusal {
        const char* why;
        const char* packageName;
        const char* extendsName;
        std::vector<std::string> interfaces;
        const char* reasonHas;
    };
    const Refusal refusals[] = {
        {"a type of the unnamed package from a named one", "made", "", {"Unpackaged"}, "unnamed package"},
        {"an interface as superclass", "made", "anc.Pair", {}, "is an interface"},
        {"a final class", "made", "java.lang.Integer", {}, "is final"},
        {"an inner class from source", "made", "anc.Registry.Part", {}, "is an inner class"},
        {"an inner class from a class file", "made", "ancjar.Registry.Part", {}, "is an inner class"},
        {"a class as interface", "made", "", {"anc.Base"}, "no known interface"},
        {"a package named as a class", "anc.Base", "", {"java.lang.Runnable"}, "anc.Base is a class"},
        {"a package below a class", "ancjar.Base.sub", "", {}, "ancjar.Base is a class"},
        {"a wildcard as a superclass's argument", "made", "anc.Holder<?>", {}, "is not a type name"},
        {"arguments to count", "made", "anc.Holder<String, String>", {}, "takes 1 type argument, not 2"},
        {"an unknown argument", "made", "anc.Holder<Nothing>", {}, "\"Nothing\" is no known class"},
        {"an interface's unknown argument",
         "made",
         "",
         {"anc.Pair<String, Nothing>"},
         "\"Nothing\" is no known class"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.why);
        ClassSpec spec;
        spec.name = "Refused";
        spec.packageName = refusal.packageName;
        spec.extendsName = refusal.extendsName;
        spec.interfaces = refusal.interfaces;
        std::string text = "kept";
        std::string error;
        EXPECT_FALSE(ClassTemplateFill::expand("[$CLASSNAME]", spec, project.types(), text, &error));
        EXPECT_EQ(text, "kept");
        EXPECT_NE(error.find(refusal.reasonHas), std::string::npos) << error;
    }
    // The tree offers the unnamed package's interface: a class of that package takes it.
    bool offered = false;
    for (const CatalogType& type : project.types().typesOf(""))
        offered = offered || (type.simpleName == "Unpackaged" && type.usable);
    EXPECT_TRUE(offered);
}

} // namespace
} // namespace talvor
