// Java lexing throughput over a tree of sources, beside reading the same bytes and beside ctags
// indexing the same files, in one run. Prints lines per second (single thread) and the ratios.
//
// usage: bench-java-lexer [FOLDER]   (default: java.base from the JDK's src.zip, unpacked to a
//                                     temporary folder with unzip)

#include "bench/BenchTiming.h"
#include "bench/JavaBaseSources.h"
#include "parsers/java/JavaLexer.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

using bench::bestSeconds;
using bench::readFile;

namespace {} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const JavaBaseSources sources(argc > 1 ? fs::path(argv[1]) : fs::path());
    if (!sources.ok())
        return 1;
    const std::vector<fs::path>& files = sources.files();

    long long lines = 0;
    long long bytes = 0;
    const fs::path listFile = sources.workFolder() / "files.txt";
    {
        std::ofstream list(listFile);
        for (const fs::path& file : files) {
            const std::string text = readFile(file);
            lines += std::count(text.begin(), text.end(), '\n');
            bytes += static_cast<long long>(text.size());
            list << file.string() << '\n';
        }
    }

    long long sink = 0;
    const double readSeconds = bestSeconds([&] {
        for (const fs::path& file : files)
            sink += static_cast<long long>(readFile(file).size());
    });

    long long tokens = 0;
    const double lexSeconds = bestSeconds([&] {
        tokens = 0;
        for (const fs::path& file : files) {
            // As the parse does: the file read in one go, then lexed from memory.
            std::istringstream none;
            JavaLexer lexer(none);
            lexer.takeSource(readFile(file));
            while (lexer.nextToken()->getType() != antlr::Token::EOF_TYPE)
                ++tokens;
        }
    });

    bool ctagsOk = true;
    const double ctagsSeconds = bestSeconds([&] {
        ctagsOk =
            runBenchProgram({"ctags", "--languages=Java", "-f", "/dev/null", "-L", listFile.string()}) &&
            ctagsOk;
    });

    const auto perSecond = [&](double seconds) { return static_cast<double>(lines) / seconds; };
    std::printf("files %zu, lines %lld, bytes %lld, tokens %lld\n", files.size(), lines, bytes, tokens);
    std::printf("read bytes : %8.3f s  %12.0f lines/s\n", readSeconds, perSecond(readSeconds));
    std::printf("JavaLexer  : %8.3f s  %12.0f lines/s\n", lexSeconds, perSecond(lexSeconds));
    std::printf("ctags      : %8.3f s  %12.0f lines/s%s\n", ctagsSeconds, perSecond(ctagsSeconds),
                ctagsOk ? "" : "  (ctags failed)");
    std::printf("lexer time / read time  : %.2f\n", lexSeconds / readSeconds);
    std::printf("lexer time / ctags time : %.2f\n", lexSeconds / ctagsSeconds);
    return sink > 0 && ctagsOk ? 0 : 1;
}
