// The source model of java.base against the JDK's own class files: for every top-level class whose
// source parses without an error, the methods (name and parameter count) and fields that the tree
// parser built must be those that the class-file reader reads from java.base.jmod, apart from the
// members the compiler adds. Also: the binary names of local and anonymous classes are those of
// the class files javac writes for the same source.

#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "support/ProgramRun.h"
#include "support/StderrCapture.h"
#include "support/TestJdk.h"
#include "symbols/ClassInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// Measured (JDK 17.0, 2164 classes from the 2155 sources that parse cleanly): every one of 17960
// methods and 7225 fields matches, share 1.0. The margin leaves room for a member javac adds that
// the list below does not know; a systematic fault costs far more (dropping variable-arity
// parameters alone would change some hundreds of methods, several tenths of a percent).
constexpr double kMinimumShare = 0.995;

// name + "/" + parameter count for methods, name for fields; counted.
using MemberCounts = std::map<std::string, int>;

struct Members {
    MemberCounts methods;
    MemberCounts fields;
};

Members membersOf(const ClassInfo& cls) {
    Members members;
    for (const auto& symbol : cls.methodTable.symbols()) {
        if (const auto* method = dynamic_cast<const MethodInfo*>(symbol.get()))
            ++members.methods[method->name.toStdString() + "/" + std::to_string(method->getParameterCount())];
    }
    for (const auto& symbol : cls.fieldTable.symbols()) {
        if (symbol)
            ++members.fields[symbol->name.toStdString()];
    }
    return members;
}

bool declaresConstructor(const Members& members) {
    return std::any_of(members.methods.begin(), members.methods.end(),
                       [](const auto& entry) { return entry.first.rfind("<init>/", 0) == 0; });
}

// What javac adds to a class on its own: the static initializer, the default constructor, an enum's
// values() and valueOf(String), and the name and ordinal in front of an enum's constructor
// parameters. Synthetic and bridge members the reader already leaves out.
Members withoutCompilerAdditions(const Members& compiled, const Members& source, bool isEnum) {
    Members result;
    result.fields = compiled.fields;
    const bool defaultConstructor = !declaresConstructor(source);
    for (const auto& [key, count] : compiled.methods) {
        const std::string name = key.substr(0, key.find('/'));
        int parameters = std::stoi(key.substr(key.find('/') + 1));
        if (name == "<clinit>")
            continue;
        if (name == "<init>" && isEnum)
            parameters -= 2;
        if (name == "<init>" && defaultConstructor && parameters == 0)
            continue;
        int kept = count;
        // An enum may declare a valueOf of its own beside the one javac adds.
        if (isEnum && ((name == "values" && parameters == 0) || (name == "valueOf" && parameters == 1)))
            --kept;
        if (kept > 0)
            result.methods[name + "/" + std::to_string(parameters)] += kept;
    }
    return result;
}

struct Tally {
    long classes = 0;
    long matched = 0;
    long onlySource = 0;
    long onlyClassFile = 0;
    std::vector<std::string> samples;

    void compare(const MemberCounts& source, const MemberCounts& compiled, const std::string& where) {
        std::set<std::string> keys;
        for (const auto& entry : source)
            keys.insert(entry.first);
        for (const auto& entry : compiled)
            keys.insert(entry.first);
        for (const std::string& key : keys) {
            const int inSource = source.count(key) != 0 ? source.at(key) : 0;
            const int inClass = compiled.count(key) != 0 ? compiled.at(key) : 0;
            matched += std::min(inSource, inClass);
            onlySource += std::max(0, inSource - inClass);
            onlyClassFile += std::max(0, inClass - inSource);
            if (inSource != inClass && samples.size() < 20)
                samples.push_back(where + " " + key + " source " + std::to_string(inSource) + " class file " +
                                  std::to_string(inClass));
        }
    }

    double share() const {
        const long all = matched + onlySource + onlyClassFile;
        return all == 0 ? 0.0 : static_cast<double>(matched) / static_cast<double>(all);
    }
};

class JavaSourceAgainstClassFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TALVOR_REQUIRE_JDK_SOURCES();
        home = testsupport::machineJdk()->home;
        jmod = home / "jmods" / "java.base.jmod";
        TALVOR_REQUIRE(fs::exists(jmod), "no " << jmod);
        folder = fs::temp_directory_path() / ("talvor-jbase-classes-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }

    void TearDown() override {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }

    fs::path home;
    fs::path jmod;
    fs::path folder;
};

TEST_F(JavaSourceAgainstClassFilesTest, MembersOfCleanlyParsedClassesAreThoseOfTheClassFiles) {
    ASSERT_TRUE(testsupport::unpackJdkSources("java.base/*", folder.string()));
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "java.base")) {
        if (entry.is_regular_file() && entry.path().extension() == ".java" &&
            entry.path().filename() != "package-info.java" && entry.path().filename() != "module-info.java")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 2000u);

    JarReader reader{String(jmod.string())};
    ASSERT_TRUE(reader.open());
    Tally methods;
    Tally fields;
    long clean = 0;
    long walkReports = 0;
    for (const fs::path& path : files) {
        testsupport::StderrCapture capture;
        JavaSourceFile file;
        file.setPath(String(path.string()));
        try {
            file.parseFile(8, nullptr, 0);
        } catch (...) {
            continue;
        }
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (!file.errors.empty())
            continue;
        ++clean;
        // A source the parser accepts whole is walked without a report of the tree parser.
        const std::string reports = capture.text();
        if (reports.find("JavaTreeParser") != std::string::npos ||
            reports.find("nesting deeper") != std::string::npos) {
            ++walkReports;
            ADD_FAILURE() << path.string() << '\n' << reports.substr(0, 500);
        }
        const std::string packagePath = file.packageName.toString(true).toStdString();
        for (const auto& symbol : file.classes.symbols()) {
            auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
            if (cls == nullptr || cls->owner != nullptr)
                continue;
            const std::string entry = packagePath + "/" + cls->name.toStdString() + ".class";
            if (!reader.seekEntry(String(entry)))
                continue; // not compiled into java.base (a platform-specific source)
            antlr_improved::RefCount<ClassInfo> compiled;
            reader.readCurrentEntryStream([&](std::istream& in) {
                try {
                    parseClassFile(in, compiled);
                } catch (Throwable* failure) {
                    deleteObject(failure);
                }
            });
            if (!compiled)
                continue;
            ++methods.classes;
            const Members source = membersOf(*cls);
            const bool isEnum = cls->modifiers.test(JavaModifiers::Enum);
            const Members reference = withoutCompilerAdditions(membersOf(*compiled), source, isEnum);
            methods.compare(source.methods, reference.methods, entry);
            fields.compare(source.fields, reference.fields, entry);
        }
    }
    reader.close();

    std::cout << "files " << files.size() << ", parsed without errors " << clean << ", classes compared "
              << methods.classes << "\nmethods: matched " << methods.matched << ", only in source "
              << methods.onlySource << ", only in class files " << methods.onlyClassFile << ", share "
              << methods.share() << "\nfields: matched " << fields.matched << ", only in source "
              << fields.onlySource << ", only in class files " << fields.onlyClassFile << ", share "
              << fields.share() << '\n';
    for (const std::string& sample : methods.samples)
        std::cout << "  method " << sample << '\n';
    for (const std::string& sample : fields.samples)
        std::cout << "  field " << sample << '\n';
    RecordProperty("method_share", std::to_string(methods.share()));
    RecordProperty("field_share", std::to_string(fields.share()));

    EXPECT_EQ(walkReports, 0);
    EXPECT_GT(methods.classes, 500);
    EXPECT_GT(methods.share(), kMinimumShare);
    EXPECT_GT(fields.share(), kMinimumShare);
}

TEST_F(JavaSourceAgainstClassFilesTest, LocalAndAnonymousClassesHaveTheNamesOfJavacsClassFiles) {
    const fs::path source = fs::path(TALVOR_FIXTURES_DIR) / "java" / "scopes" / "Scopes.java";
    const testsupport::ProgramRun javac =
        testsupport::runProgram({(home / "bin" / "javac").string(), "-d", folder.string(), source.string()});
    ASSERT_TRUE(javac.succeeded()) << javac.output << javac.errors;
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".class")
            written.insert(entry.path().stem().string());
    }

    JavaSourceFile file;
    file.setPath(String(source.string()));
    file.parseFile(8, nullptr, 0);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::set<std::string> modelled;
    for (const auto& symbol : file.classes.symbols()) {
        const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get());
        if (cls != nullptr)
            modelled.insert(cls->getBinaryName(nullptr).toStdString());
    }
    for (const SourceFileInfo::ClassRef& cls : file.unpublishedClasses)
        modelled.insert(cls->getCachedBinaryName().toStdString());
    EXPECT_EQ(modelled, written);
}

} // namespace

} // namespace talvor
