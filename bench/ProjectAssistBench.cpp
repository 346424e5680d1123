// Code assistance on a real library opened as a project, as the program runs it after its start:
// Joda-Time's main and test sources (tests/corpora) in a project with joda-convert and JUnit 4 on its
// class path and the JDK loaded as the bootstrap class path, parsed by the project's background
// parse. Then, file by file over the library, with the file's model current: Organize Imports, go to
// definition at every call (to the declaration found in its text: a project file, the JDK's source
// archive or a stub), the hover and the call tip at every call, the re-parse of the file; and symbol
// search for every method name the library declares. p50, p95 and max of each. Peer: the JDK
// compiler's parser on the same file, warm, each file alone (bench/JavacParseDriver in the same run).
//
// usage: bench-project-assist [--files N] [--names N]   (N: only the first N files / method names)

#include "bench/JavaBaseSources.h"
#include "bench/QuietPrompter.h"
#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "editing/MemoryTextModel.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/DefinitionLocator.h"
#include "editors/assist/SourceFileDocument.h"
#include "editors/search/SymbolSearch.h"
#include "langservices/OrganizeImports.h"
#include "platform/SingleLock.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmCompiler.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/settings/ProfileRegistry.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Ten minutes; the same limit serves the load of the JDK and the shutdown of the package index at
// the end.
constexpr unsigned kLoadTimeoutMs = 600000;
constexpr int kJavacRounds = 7;

// Milliseconds with their fraction. The steady clock never runs backwards, so a change of the
// system time cannot distort a measurement.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// p50, p95 and max of a set of times.
struct Figures {
    std::vector<double> values;
    // The value at a share between 0 and 1 by nearest rank, without interpolation; 0 for an empty
    // set, which printRow relies on to leave out the ratio.
    double at(double share) const {
        if (values.empty())
            return 0;
        // A copy is sorted, so the values keep the order in which they were measured.
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        // Adding 0.5 before the cut rounds to the nearest index. With 10 values, 0.95 gives 8.55 +
        // 0.5 = 9.05, index 9, the largest; 0.5 gives 4.5 + 0.5 = 5, the upper of the two middle
        // values.
        const auto index = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(index, sorted.size() - 1)];
    }
    double max() const { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

// A call in the text: the name's start and the "(" after it.
struct Call {
    // Both are byte offsets into the scanned text; main turns them into lines and columns through
    // the text model.
    int name = 0;
    int paren = 0;
};

// Words that scanCalls takes neither for a call nor for a declaration when "(" follows them, such
// as "if (" or "synchronized (". With "super" and "this" in the set, explicit constructor calls
// are left out too.
bool isKeyword(std::string_view word) {
    static const std::set<std::string_view> keywords = {
        "if",     "for",   "while",  "switch", "catch", "synchronized", "return", "new",    "throw",
        "else",   "case",  "super",  "this",   "try",   "do",           "assert", "public", "private",
        "static", "final", "native", "void",   "int",   "long",         "boolean"};
    return keywords.count(word) != 0;
}

// The calls of a Java text and the method names it declares: an identifier before "(" is a
// declaration when a type or a modifier stands before it, else a call. Comments, strings and
// character literals are skipped; annotations are not calls.
void scanCalls(std::string_view text, std::vector<Call>& calls, std::set<std::string>& declared) {
    const auto identStart = [](char c) {
        // The cast is needed because bytes of UTF-8 text can be negative as char, and std::isalpha
        // is undefined for such values.
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
    };
    const auto identPart = [&](char c) {
        return identStart(c) || std::isdigit(static_cast<unsigned char>(c));
    };
    std::string previous; // the last token: an identifier or one character
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // The position stays on the newline, which the whitespace branch then skips. Comments
            // leave the previous token as it was, so a comment between a type and a name does not
            // hide the declaration.
            i = text.find('\n', i);
            if (i == std::string_view::npos)
                break;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos)
                break;
            i += 2;
            continue;
        }
        if (c == '"' || c == '\'') {
            ++i;
            while (i < text.size() && text[i] != c) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal. The step may pass the end of the text; the loop conditions stop
                // there.
                i += text[i] == '\\' ? 2 : 1;
            }
            ++i;
            previous = "0";
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (identStart(c)) {
            const std::size_t start = i;
            while (i < text.size() && identPart(text[i]))
                ++i;
            const std::string word(text.substr(start, i - start));
            // Looks ahead over spaces with a separate index, since Java allows "name (". The main
            // index stays at the end of the word, so the "(" is still met as a token of its own.
            std::size_t next = i;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                ++next;
            if (next < text.size() && text[next] == '(' && !isKeyword(word) && previous != "@") {
                // "List<String> names(" follows ">" and "int[] values(" follows "]", so both count
                // as declarations. The words excluded below are identifiers by their letters but
                // can stand directly before a call, as in "return next()" or "new Name()".
                const bool declaration =
                    previous == ">" || previous == "]" ||
                    (!previous.empty() && identStart(previous[0]) && previous != "new" &&
                     previous != "return" && previous != "throw" && previous != "else" && previous != "case");
                if (declaration)
                    declared.insert(word);
                else
                    calls.push_back({static_cast<int>(start), static_cast<int>(next)});
            }
            previous = word;
            continue;
        }
        previous = std::string(1, c);
        ++i;
    }
}

// Go to definition's continuation as the view's navigator runs it, without opening a document: the
// place decided under the write lock, an archive's entry read, and the declaration found in a model
// parsed from the text it would show.
class DefinitionProbe : public CodeAssistContext::DefinitionPort {
public:
    DefinitionProbe(DefinitionLocator& locator, int tabWidth) : locator_(locator), tabWidth_(tabWidth) {}
    // The bench keeps no navigation history, so there is nothing to record.
    void recordNavigationPoint(int) override {}
    // Counts a symbol as resolved as soon as one arrives, and as placed only when its declaration
    // is found. Each early return after the first count therefore shows up as a gap between the
    // two totals that main prints.
    void gotoSymbolDefinition(const CodeAssistContext::SymbolRef& symbol) override {
        if (!symbol)
            return;
        ++resolved;
        DefinitionLocator::Place place;
        {
            // The lock is held for the decision alone. Reading and parsing below run without it,
            // and it is taken again for the search in the parsed model.
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            place = locator_.locate(*symbol);
        }
        using Kind = DefinitionLocator::Kind;
        // This kind counts as found at once, without any text being read or parsed.
        if (place.kind == Kind::Known) {
            ++placed;
            return;
        }
        std::string text;
        if (place.kind == Kind::Project) {
            // A file that cannot be opened leaves the text empty, and the test below then ends the
            // attempt without counting it as placed.
            std::ifstream in(place.path, std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        } else if (place.kind == Kind::Archive || place.kind == Kind::Stub) {
            // An archive's text has to be read first and may fail; a stub's text is used as locate
            // left it.
            if (place.kind == Kind::Archive && !locator_.readSource(place))
                return;
            text = place.text;
        }
        if (text.empty())
            return;
        // A fresh model for each request, so the parse does not touch the models the project
        // holds.
        antlr_improved::RefCount<JavaSourceFile> parsed(new JavaSourceFile());
        parsed->setPath(String(place.path));
        std::istringstream in(text);
        parsed->parseStream(in, place.path, tabWidth_, nullptr, 0, 0);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (DefinitionLocator::findInModel(*parsed, *symbol))
            ++placed;
    }

    std::size_t resolved = 0;
    std::size_t placed = 0;

private:
    // Held by reference, so the locator must outlive the probe; main declares it first.
    DefinitionLocator& locator_;
    int tabWidth_;
};

// A peer value of 0 leaves out the ratio. That serves javac's own row as well as a run without
// javac figures, where Figures::at gives 0.
void printRow(const char* label, const Figures& figures, double peerP95) {
    std::printf("  %-36s n %6zu  p50 %8.2f  p95 %8.2f  max %9.2f ms", label, figures.values.size(),
                figures.at(0.5), figures.at(0.95), figures.max());
    if (peerP95 > 0)
        std::printf("  p95 / javac p95 %6.2f", figures.at(0.95) / peerP95);
    std::printf("\n");
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    // The largest value of the type means no limit, as no list can be longer.
    std::size_t fileLimit = ~std::size_t{0};
    std::size_t nameLimit = ~std::size_t{0};
    // Arguments are read in pairs of option and value: a last one without a partner is ignored,
    // and an unknown option is skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--files")
            fileLimit = static_cast<std::size_t>(std::atol(argv[i + 1]));
        else if (arg == "--names")
            nameLimit = static_cast<std::size_t>(std::atol(argv[i + 1]));
    }
    // Line buffering lets progress appear as it happens even when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::optional<JdkLayout> jdk = findFirstJdk();
    if (!jdk) {
        std::fprintf(stderr, "bench-project-assist: no JDK found\n");
        return 1;
    }
    const fs::path work = fs::temp_directory_path() / ("talvor-bench-passist-" + std::to_string(getpid()));
    const std::optional<fs::path> joda = unpackJodaCorpus(work);
    if (!joda) {
        std::fprintf(stderr, "bench-project-assist: the corpus %s could not be unpacked\n", kJodaCorpus);
        return 1;
    }

    ProfileRegistry profiles;
    bench::QuietPrompter prompter;
    ProjectServices services(profiles, prompter);
    AdmCompiler* compiler = profiles.addCompilerForJdkHome(jdk->home);
    if (compiler == nullptr)
        return 1;
    profiles.setDefaultCompiler(compiler);
    // The time printed for the JDK covers the activation of the profiles as well as the load.
    auto start = Clock::now();
    activateJdkAndServerProfiles(profiles, compiler, nullptr);
    if (!loadBootstrapJdk(jdk->home, kLoadTimeoutMs)) {
        std::fprintf(stderr, "bench-project-assist: the JDK did not load\n");
        return 1;
    }
    const double jdkMs = msSince(start);

    auto project = std::make_unique<AdmAppProject>(services);
    project->setFullPath((work / "joda.cpj").string());
    project->addSourceRoot((*joda / "src" / "main" / "java").string());
    project->addSourceRoot((*joda / "src" / "test" / "java").string());
    for (const std::string& jar : jodaClassPath())
        project->addClasspathEntry(jar);
    // Source roots and class path entries are all in place before they are applied and the folders
    // listed, and the parse starts after that.
    project->applySourcePaths();
    project->listRootFolders();
    start = Clock::now();
    if (!project->createThreadForParsingChildFiles()) {
        std::fprintf(stderr, "bench-project-assist: the background parse did not start\n");
        return 1;
    }
    // Waiting here makes parseMs cover the whole background parse and keeps that work from running
    // beside the requests measured below.
    project->getParseThreads().waitUntilDone();
    const double parseMs = msSince(start);
    std::vector<ProjectParseThreads::Target> targets =
        ProjectParseThreads::snapshot(project->getRootFolders(), nullptr);
    // Sorting by path makes "--files N" pick the same files in each run, whatever order the
    // snapshot has.
    std::sort(targets.begin(), targets.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    if (targets.size() > fileLimit)
        targets.resize(fileLimit);
    // Built after the cut, so the symbol search is given just the files that were kept.
    std::set<std::string> workspaceFiles;
    for (const auto& target : targets)
        workspaceFiles.insert(target.path);
    std::printf("JDK loaded in %.0f ms; %zu files of Joda-Time parsed by the project in %.0f ms\n", jdkMs,
                targets.size(), parseMs);

    const int tabWidth = services.tabWidth;
    DefinitionLocator locator({project.get()}, jdk->home);
    DefinitionProbe probe(locator, tabWidth);
    Figures organize, definitions, hovers, callTips, reparses, searches;
    std::set<std::string> declaredNames;
    std::size_t calls = 0, hovered = 0, tipped = 0, organized = 0;
    std::string slowestOrganize;
    double slowestOrganizeMs = 0;
    const auto runStart = Clock::now();
    for (const auto& target : targets) {
        auto* model = dynamic_cast<JavaSourceFile*>(target.model.get());
        // A target whose model is of another type, or that has none, contributes no figures.
        if (model == nullptr)
            continue;
        std::ifstream in(target.path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string source = all.str();
        MemoryTextModel text(source);
        // Columns depend on the tab width, so the text model gets the same one that the probe
        // parses with and the symbol search is given.
        text.setTabWidth(tabWidth);
        std::vector<Call> fileCalls;
        // Reading and scanning the file lie outside the separate timings.
        scanCalls(source, fileCalls, declaredNames);

        SourceFileDocument document(target.model);
        CodeAssistContext context(document, nullptr, nullptr);
        context.setDefinitionPort(&probe);
        // The re-parse and all requests for the file get the same tick, as its text does not
        // change between them.
        std::uint64_t tick = 1;
        auto at = Clock::now();
        document.reparse(text, tick, false, nullptr);
        reparses.values.push_back(msSince(at));

        at = Clock::now();
        {
            std::string imports;
            // The wait for the lock is part of the time, because the clock was read before this
            // block. The new import text is thrown away and the source stays as it is, so the call
            // offsets found above remain valid.
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            OrganizeImports organizer(*model, *model->getPackageManager());
            if (organizer.organize(source, imports) >= 0)
                ++organized;
        }
        const double organizeMs = msSince(at);
        organize.values.push_back(organizeMs);
        if (organizeMs > slowestOrganizeMs) {
            slowestOrganizeMs = organizeMs;
            slowestOrganize = fs::path(target.path).filename().string();
        }

        for (const Call& call : fileCalls) {
            // Positions are worked out before the clock starts, so their cost is in none of the
            // three figures.
            const int line = text.lineFromPosition(call.name);
            const int column = text.column(call.name);
            const int parenColumn = text.column(call.paren);
            const int parenLine = text.lineFromPosition(call.paren);
            ++calls;
            at = Clock::now();
            // The probe is the context's definition port, and its totals grow from the symbols
            // handed to it.
            context.run(CodeAssistContext::kDefinition, true, text, tick, line, column, 0, false, false);
            definitions.values.push_back(msSince(at));
            at = Clock::now();
            context.run(CodeAssistContext::kTip, true, text, tick, line, column, 0, false, false);
            hovers.values.push_back(msSince(at));
            hovered += context.getTipText().empty() ? 0 : 1;
            at = Clock::now();
            // The call tip is asked for at the parenthesis, the hover above at the name. Splitting
            // into pages is timed with it; the test for an empty result is not.
            context.run(CodeAssistContext::kTip, true, text, tick, parenLine, parenColumn, 1, false, false);
            context.splitCallTipPages();
            callTips.values.push_back(msSince(at));
            tipped += context.getCallTipPages().empty() ? 0 : 1;
        }
    }
    const double requestsMs = msSince(runStart);

    // The set has already sorted the names and dropped duplicates, so each is searched once and
    // "--names N" keeps the alphabetically first ones.
    std::vector<std::string> names(declaredNames.begin(), declaredNames.end());
    if (names.size() > nameLimit)
        names.resize(nameLimit);
    std::size_t hits = 0;
    // Never set, so each search runs to its end.
    const std::atomic<bool> stop{false};
    for (const std::string& name : names) {
        SymbolSearchOptions options;
        options.pattern = name;
        const auto at = Clock::now();
        SymbolSearch search(options, workspaceFiles);
        std::size_t lines = 0;
        // Results arrive in blocks; only their records are counted, and the time includes building
        // the search object.
        search.searchPackages(project->getPackageManager(), tabWidth, stop,
                              [&lines](ResultBlock block) { lines += block.records.size(); });
        searches.values.push_back(msSince(at));
        hits += lines;
    }

    // The peer: javac's parser, warm, on each file alone.
    std::ofstream list(work / "files.txt");
    for (const auto& target : targets)
        list << target.path << '\n';
    // Closed before the driver starts, so that it finds the complete list on disk.
    list.close();
    Figures javac;
    std::string output;
    // The driver runs only if it compiled. If either step fails, javac stays empty, the ratios are
    // left out and the last line of the report says so.
    if (runBenchProgram({"javac", "-d", (work / "driver").string(),
                         std::string(TALVOR_BENCH_SOURCE_DIR) + "/JavacParseDriver.java"}) &&
        runBenchProgram({"java", "-cp", (work / "driver").string(), "JavacParseDriver",
                         std::to_string(kJavacRounds), (work / "files.txt").string(), "each"},
                        &output)) {
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string word;
            int index = 0;
            double seconds = 0;
            // A line "file 3 0.0042" adds 4.2 ms; lines of another form are skipped.
            if (fields >> word >> index >> seconds && word == "file")
                javac.values.push_back(seconds * 1000);
        }
    }

    std::printf("%zu calls; go to definition resolved %zu, declaration found %zu; hovers %zu, call tips %zu; "
                "Organize Imports answered %zu files; all requests in %.0f ms\n",
                calls, probe.resolved, probe.placed, hovered, tipped, organized, requestsMs);
    std::printf("symbol search: %zu method names, %zu result lines\n", names.size(), hits);
    const double peer = javac.at(0.95);
    printRow("javac warm parse, a file (peer)", javac, 0);
    printRow("re-parse of a file", reparses, peer);
    // The goals in these labels are printed for the reader only; missing one does not change the
    // exit status.
    printRow("Organize Imports, a file (goal 100)", organize, peer);
    std::printf("    slowest Organize Imports: %s %.1f ms\n", slowestOrganize.c_str(), slowestOrganizeMs);
    printRow("go to definition, a call (goal 50)", definitions, peer);
    printRow("hover, a call (goal 50)", hovers, peer);
    printRow("call tip, a call (goal 50)", callTips, peer);
    printRow("symbol search, a name (goal 200)", searches, peer);
    if (javac.values.empty())
        std::printf("javac peer: not run\n");

    // The project goes first, then its files on disk, and the package index is shut down last.
    project.reset();
    std::error_code ignored;
    fs::remove_all(work, ignored);
    shutdownPackageIndex(kLoadTimeoutMs);
    return 0;
}
