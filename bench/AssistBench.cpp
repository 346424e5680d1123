// The code-assistance engine in a 3000-line file with the JDK 17 loaded as the bootstrap class path:
// at 20 positions a member list after "map." with the re-parse a typed character asks for, a hover
// tip on a current model, and a call tip on "(" with its synchronous re-parse; p50 and p95 of each,
// the re-parse alone, and the longest hold of the database write lock the requests imposed (a probe
// thread takes it every millisecond). Peer: the JDK compiler's parser on the same file, warm
// (JavacTask.parse through bench/JavacParseDriver, in the same run), as a ratio to the re-parse.
// Not yet: the ~200 project sources and the generated 3000-class archive beside the file.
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
    emit("public class Big {");
    emit("    HashMap<String, Integer> map = new HashMap<String, Integer>();");
    emit("    String s = \"text\";");
    for (int method = 0; line < kLines - 2; ++method) {
        emit("    int work" + std::to_string(method) + "(int a) {");
        emit("        int x = a * " + std::to_string(method) + ";");
        if (static_cast<int>(sites.size()) < kPositions && method % 20 == 0) {
            Site site;
            site.line = line;
            site.listColumn = 12;
            site.hoverColumn = 8;
            emit("        map.size();");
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

} // namespace

} // namespace talvor

using namespace talvor;

int main() {
    const std::optional<talvor::JdkLayout> jdk = talvor::findFirstJdk();
    if (!jdk || !loadBootstrapJdk(jdk->home, kLoadTimeoutMs)) {
        std::fprintf(stderr, "bench-assist: no JDK to load\n");
        return 1;
    }
    std::vector<Site> sites;
    const std::string source = generate(sites);
    MemoryTextModel text(source);
    PackageManager project;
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
                    false, true, false, 0);

    LockProbe probe(std::chrono::milliseconds(1));
    std::vector<double> lists, hovers, callTips, reparses;
    std::size_t listed = 0;
    for (const Site& site : sites) {
        auto start = Clock::now();
        context.run(talvor::CodeAssistContext::kMemberList, false, text, ++tick, site.line, site.listColumn,
                    0, false, true, false, 0);
        lists.push_back(msSince(start));
        listed += context.getCompletionText().empty() ? 0 : 1;
        start = Clock::now();
        context.run(talvor::CodeAssistContext::kTip, true, text, tick, site.line, site.hoverColumn, 0, false,
                    false, false, 0);
        hovers.push_back(msSince(start));
        start = Clock::now();
        context.run(talvor::CodeAssistContext::kTip, true, text, ++tick, site.line + 1, site.callColumn, 1,
                    false, false, false, 0);
        context.splitCallTipPages();
        callTips.push_back(msSince(start));
        start = Clock::now();
        document.reparse(text, ++tick, false, nullptr);
        reparses.push_back(msSince(start));
    }
    probe.stop();

    // The peer: the JDK compiler's parser on the same text, warm.
    const fs::path work = fs::temp_directory_path() / "talvor-bench-assist";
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

    std::printf("file: %d lines, %zu positions, lists with entries %zu\n", text.lineCount(), sites.size(),
                listed);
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
    shutdownPackageIndex(kLoadTimeoutMs);
    return 0;
}
