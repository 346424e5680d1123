// The code-assistance engine in a 3000-line file of a project of 200 more sources, with a generated
// archive of 3000 classes on its class path and the JDK 17 loaded as the bootstrap class path: at 20
// positions a member list after "x." (x in turn a JDK map, a class of the archive and a class of
// another project source) with the re-parse a typed character asks for, a hover tip on a current
// model, and a call tip on "(" with its synchronous re-parse; p50 and p95 of each, the re-parse
// alone, and the longest hold of the database write lock the requests imposed (a probe thread takes
// it every millisecond). Peer: the JDK compiler's parser on the same file, warm (JavacTask.parse
// through bench/JavacParseDriver, in the same run), as a ratio to the re-parse.
//
// usage: bench-assist

#include "bench/JavaBaseSources.h"
#include "bench/LockProbe.h"
#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "editing/MemoryTextModel.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/SourceFileDocument.h"
#include "sourcemodel/JavaSourceFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kLoadTimeoutMs = 600000;
constexpr int kPositions = 20;
constexpr int kLines = 3000;
constexpr int kJavacRounds = 20;
constexpr int kArchiveClasses = 3000;
constexpr int kArchivePackages = 30;
constexpr int kProjectSources = 200;
constexpr int kProjectPackages = 10;

// The probed statements in turn: on a JDK class, an archive class, a project class.
constexpr const char* kReceiverCalls[] = {"map.size();", "dep.name7();", "prj.work1(1);"};

struct Site {
    int line = 0;        // from 0
    int listColumn = 0;  // just after "map."
    int hoverColumn = 0; // on "map"
    int callColumn = 0;  // on the "(" of substring
};

// A class of many small methods; every 150 lines one method holds the probed statements.
std::string generate(std::vector<Site>& sites) {
    std::ostringstream out;
    int line = 0;
    const auto emit = [&](const std::string& text) {
        out << text << '\n';
        ++line;
    };
    emit("package app;");
    emit("import java.util.HashMap;");
    emit("import lib.g13.C103;");
    emit("import app.p1.Src11;");
    emit("public class Big {");
    emit("    HashMap<String, Integer> map = new HashMap<String, Integer>();");
    emit("    C103 dep = new C103();");
    emit("    Src11 prj = new Src11();");
    emit("    String s = \"text\";");
    for (int method = 0; line < kLines - 2; ++method) {
        emit("    int work" + std::to_string(method) + "(int a) {");
        emit("        int x = a * " + std::to_string(method) + ";");
        if (static_cast<int>(sites.size()) < kPositions && method % 20 == 0) {
            Site site;
            site.line = line;
            site.listColumn = 12;
            site.hoverColumn = 8;
            emit(std::string("        ") + kReceiverCalls[sites.size() % 3]);
            site.callColumn = 19;
            emit("        s.substring(x);");
            sites.push_back(site);
        }
        emit("        for (int i = 0; i < x; i++) { x += i; }");
        emit("        return x + a;");
        emit("    }");
    }
    emit("}");
    return out.str();
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One class of the archive: fields, a few methods and a link to the next class of its package.
std::string archiveClass(int package, int index) {
    const std::string name = "C" + std::to_string(index);
    std::ostringstream out;
    out << "package lib.g" << package << ";\n"
        << "public class " << name << " {\n"
        << "    public int count" << index << ";\n"
        << "    protected String label;\n";
    for (int method = 0; method < 8; ++method)
        out << "    public String name" << method << "() { return \"" << name << method << "\"; }\n";
    out << "    public " << name << " copy(int times, String why) { return this; }\n"
        << "    public static " << name << " of(int value) { return new " << name << "(); }\n"
        << "}\n";
    return out.str();
}

// One project source: fields of archive and JDK types, methods calling into them.
std::string projectSource(int package, int index) {
    const std::string name = "Src" + std::to_string(index);
    const int archive = index % kArchivePackages;
    const std::string dep =
        "lib.g" + std::to_string(archive) + ".C" + std::to_string(index % 100 * 30 + archive);
    std::ostringstream out;
    out << "package app.p" << package << ";\n"
        << "import java.util.ArrayList;\n"
        << "import java.util.List;\n"
        << "public class " << name << " {\n"
        << "    private final List<String> names = new ArrayList<String>();\n"
        << "    private " << dep << " dep = " << dep << ".of(" << index << ");\n";
    for (int method = 0; method < 12; ++method)
        out << "    public int work" << method << "(int a) {\n"
            << "        names.add(dep.name" << method % 8 << "());\n"
            << "        return a + names.size() * " << method << ";\n"
            << "    }\n";
    out << "}\n";
    return out.str();
}

bool writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// Compiles the generated archive classes and packs them; answers the archive's path or empty.
fs::path makeArchive(const fs::path& work) {
    std::vector<std::string> compile = {"javac", "-nowarn", "-d", (work / "classes").string()};
    for (int index = 0; index < kArchiveClasses; ++index) {
        const int package = index % kArchivePackages; // C103 lands in lib.g13
        const fs::path file = work / "libsrc" / "lib" / ("g" + std::to_string(package)) /
                              ("C" + std::to_string(index) + ".java");
        if (!writeText(file, archiveClass(package, index)))
            return {};
        compile.push_back(file.string());
    }
    const fs::path archive = work / "lib.jar";
    if (!runBenchProgram(compile) ||
        !runBenchProgram({"jar", "cfM", archive.string(), "-C", (work / "classes").string(), "."}))
        return {};
    return archive;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main() {
    const std::optional<talvor::JdkLayout> jdk = talvor::findFirstJdk();
    if (!jdk || !loadBootstrapJdk(jdk->home, kLoadTimeoutMs)) {
        std::fprintf(stderr, "bench-assist: no JDK to load\n");
        return 1;
    }
    const fs::path work = fs::temp_directory_path() / "talvor-bench-assist";
    fs::remove_all(work);
    const auto archiveStart = Clock::now();
    const fs::path archive = makeArchive(work);
    if (archive.empty()) {
        std::fprintf(stderr, "bench-assist: the generated archive could not be compiled\n");
        return 1;
    }
    const double archiveMs = msSince(archiveStart);

    std::vector<Site> sites;
    const std::string source = generate(sites);
    MemoryTextModel text(source);
    PackageManager project;
    project.setClasspath({archive.u16string()}, PackageManager::kClasspathList);

    // The project's other sources, parsed into the same package index and kept, as an open project
    // keeps them.
    std::vector<antlr_improved::RefCount<JavaSourceFile>> others;
    const auto projectStart = Clock::now();
    for (int index = 0; index < kProjectSources; ++index) {
        const int package = index % kProjectPackages;
        const std::string path = (work / "src" / "app" / ("p" + std::to_string(package)) /
                                  ("Src" + std::to_string(index) + ".java"))
                                     .string();
        antlr_improved::RefCount<JavaSourceFile> other(new JavaSourceFile());
        other->setPackageManager(&project);
        other->setPath(String(path));
        std::istringstream in(projectSource(package, index));
        other->parseStream(in, path, 8, nullptr, 0, 0);
        others.push_back(other);
    }
    const double projectMs = msSince(projectStart);
    antlr_improved::RefCount<JavaSourceFile> file(new JavaSourceFile());
    file->setPackageManager(&project);
    file->setPath(String("/src/app/Big.java"));
    talvor::SourceFileDocument document(talvor::AssistDocument::FileRef(file.get()));
    talvor::CodeAssistContext context(document, nullptr, nullptr);
    std::uint64_t tick = 1;
    document.reparse(text, tick, false, nullptr);
    // Warm: the classes the requests meet are read once before the figures.
    for (const Site& site : sites)
        context.run(talvor::CodeAssistContext::kMemberList, false, text, tick, site.line, site.listColumn, 0,
                    false, true);

    LockProbe probe(std::chrono::milliseconds(1));
    std::vector<double> lists, hovers, callTips, reparses;
    std::size_t listed = 0;
    std::size_t hovered = 0;
    std::size_t tipped = 0;
    for (const Site& site : sites) {
        auto start = Clock::now();
        context.run(talvor::CodeAssistContext::kMemberList, false, text, ++tick, site.line, site.listColumn,
                    0, false, true);
        lists.push_back(msSince(start));
        listed += context.getCompletionText().empty() ? 0 : 1;
        start = Clock::now();
        context.run(talvor::CodeAssistContext::kTip, true, text, tick, site.line, site.hoverColumn, 0, false,
                    false);
        hovers.push_back(msSince(start));
        hovered += context.getTipText().empty() ? 0 : 1;
        start = Clock::now();
        context.run(talvor::CodeAssistContext::kTip, true, text, ++tick, site.line + 1, site.callColumn, 1,
                    false, false);
        context.splitCallTipPages();
        callTips.push_back(msSince(start));
        tipped += context.getCallTipPages().empty() ? 0 : 1;
        start = Clock::now();
        document.reparse(text, ++tick, false, nullptr);
        reparses.push_back(msSince(start));
    }
    probe.stop();

    // The peer: the JDK compiler's parser on the same text, warm.
    fs::create_directories(work / "app");
    std::ofstream(work / "app" / "Big.java") << source;
    std::ofstream(work / "files.txt") << (work / "app" / "Big.java").string() << '\n';
    double javacMs = 0;
    std::string output;
    if (runBenchProgram({"javac", "-d", (work / "driver").string(),
                         std::string(TALVOR_BENCH_SOURCE_DIR) + "/JavacParseDriver.java"}) &&
        runBenchProgram({"java", "-cp", (work / "driver").string(), "JavacParseDriver",
                         std::to_string(kJavacRounds), (work / "files.txt").string()},
                        &output)) {
        std::istringstream lines(output);
        std::vector<double> rounds;
        std::string word;
        int round = 0;
        double seconds = 0;
        long long units = 0;
        long long errors = 0;
        while (lines >> word >> round >> seconds >> units >> errors)
            rounds.push_back(seconds * 1000);
        javacMs = percentile(rounds, 0.5);
    }
    fs::remove_all(work);

    std::printf("project: %d other sources parsed in %.0f ms; archive of %d classes made in %.0f ms\n",
                kProjectSources, projectMs, kArchiveClasses, archiveMs);
    std::printf("file: %d lines, %zu positions; with entries: lists %zu, hovers %zu, call tips %zu\n",
                text.lineCount(), sites.size(), listed, hovered, tipped);
    std::printf("member list with re-parse  p50 %8.2f ms  p95 %8.2f ms  (goal 150 ms p95)\n",
                percentile(lists, 0.5), percentile(lists, 0.95));
    std::printf("hover, current model       p50 %8.2f ms  p95 %8.2f ms  (goal 30 ms p95)\n",
                percentile(hovers, 0.5), percentile(hovers, 0.95));
    std::printf("call tip with re-parse     p50 %8.2f ms  p95 %8.2f ms  (goal 50 ms p95)\n",
                percentile(callTips, 0.5), percentile(callTips, 0.95));
    std::printf("re-parse alone             p50 %8.2f ms  p95 %8.2f ms\n", percentile(reparses, 0.5),
                percentile(reparses, 0.95));
    std::printf("longest write-lock wait of a 1 ms probe: %.2f ms\n", probe.longestMs(LockProbe::kScan));
    if (javacMs > 0)
        std::printf("javac parse (warm, p50 of %d rounds) %.2f ms; re-parse / javac parse = %.2f\n",
                    kJavacRounds, javacMs, percentile(reparses, 0.5) / javacMs);
    else
        std::printf("javac peer: not run\n");
    others.clear();
    shutdownPackageIndex(kLoadTimeoutMs);
    return 0;
}
