// Java parsing throughput (lexer and parser, one thread, sources already in memory) beside the
// JDK compiler stopped after its parse phase over the same files, in one run. Prints the time and
// lines per second of each and the ratio.
//
// usage: bench-java-parser FOLDER   (for example java.base unpacked from the JDK's src.zip)

#include "parsers/java/JavaSourceParse.h"
#include "platform/Process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Corpus {
    std::vector<std::string> texts;
    fs::path listFile;
    fs::path outputFolder;
    long long lines = 0;
};

Corpus corpus;

void javaParser(benchmark::State& state)
{
    long long errors = 0;
    for (auto _ : state) {
        errors = 0;
        for (const std::string& text : corpus.texts) {
            std::istringstream in(text);
            const JavaSourceParse parse = JavaSourceParse::run(in, "Bench.java");
            errors += static_cast<long long>(parse.errors.size());
            benchmark::DoNotOptimize(parse.tree);
        }
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(corpus.lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["errors"] = static_cast<double>(errors);
}

// javac reads the files itself and starts its virtual machine: both are part of what a user waits for.
void javacParseOnly(benchmark::State& state)
{
    for (auto _ : state) {
        platform::Process javac;
        platform::Process::Options options;
        options.argv = {"javac", "-d", corpus.outputFolder.string(), "-proc:none", "-nowarn",
                        "-XDshould-stop.ifNoError=PARSE", "-XDshould-stop.ifError=PARSE",
                        "@" + corpus.listFile.string()};
        if (!javac.start(options)) {
            state.SkipWithError(javac.errorText().c_str());
            return;
        }
        std::string output;
        std::string errors;
        javac.readToEnd(output, errors, 10 * 60 * 1000, 64 << 20);
        if (!javac.wait(60 * 1000) || !javac.exitStatus().succeeded()) {
            state.SkipWithError(("javac failed: " + errors.substr(0, 200)).c_str());
            return;
        }
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(corpus.lines), benchmark::Counter::kIsIterationInvariantRate);
}

// Keeps the median wall time of each benchmark for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: bench-java-parser FOLDER\n";
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1]))
        if (entry.is_regular_file() && entry.path().extension() == ".java")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    corpus.listFile = fs::temp_directory_path() / "talvor-bench-java-parser-files.txt";
    corpus.outputFolder = fs::temp_directory_path() / "talvor-bench-java-parser-classes";
    {
        std::ofstream list(corpus.listFile);
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            corpus.texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            corpus.lines += std::count(corpus.texts.back().begin(), corpus.texts.back().end(), '\n');
            list << file.string() << '\n';
        }
    }
    std::printf("files %zu, lines %lld\n", files.size(), corpus.lines);

    benchmark::RegisterBenchmark("JavaParser", javaParser)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
    benchmark::RegisterBenchmark("javacParseOnly", javacParseOnly)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fs::remove(corpus.listFile);
    fs::remove_all(corpus.outputFolder);

    const double ours = reporter.seconds["JavaParser"];
    const double peer = reporter.seconds["javacParseOnly"];
    if (ours > 0 && peer > 0)
        std::printf("parser time / javac parse-only time : %.2f\n", ours / peer);
    return 0;
}
