// talvor-jtree [--tab N] [--summary] FILE...: parses Java sources and prints each file's syntax
// tree in LISP form (types, texts, positions and ranges), then its errors as "line:column message".
// With --summary only one line for all files: "files N, lines L, errors E".

#include "core/FileUtils.h"
#include "parsers/java/SyntaxTreeDump.h"
#include "sourcemodel/JavaSourceParse.h"
#include "tools/ToolArguments.h"

#include <antlr/ANTLRException.hpp>

#include <algorithm>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// Parses the files one after another, adding each one's counts to a single Totals that main owns
// and prints at the end under --summary. Syntax errors are results, counted or listed, while an
// unreadable file or an exception from the parse makes that file fail and the exit status 1.
struct Totals {
    long files = 0;
    long lines = 0;
    long errors = 0;
};

long countLines(const std::string& text) {
    long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    // A last line without a newline counts too: "a\nb" has one newline but gives 2, as "a\nb\n"
    // does; empty text gives 0.
    if (!text.empty() && text.back() != '\n')
        ++lines;
    return lines;
}

bool parseFile(const std::string& path, int tabWidth, bool summary, Totals& totals) {
    std::string text;
    std::string error;
    if (!talvor::readRegularFile(path, text, &error)) {
        std::cerr << "talvor-jtree: " << error << '\n';
        return false;
    }
    // The stream works on its own copy, as text is still needed for the line count.
    std::istringstream in(text);
    try {
        const JavaSourceParse parse = JavaSourceParse::run(in, path, tabWidth);
        // Counted only once the parse has returned, so a file whose parse throws adds nothing to
        // the totals.
        ++totals.files;
        totals.lines += countLines(text);
        totals.errors += static_cast<long>(parse.errors.size());
        if (!summary) {
            std::cout << "== " << path << '\n'
                      << SyntaxTreeDump::lisp(parse.tree) << "-- errors\n"
                      << SyntaxTreeDump::errors(parse.errors);
        }
        return true;
    } catch (const antlr::ANTLRException& e) {
        std::cerr << "talvor-jtree: " << path << ": " << e.toString() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "talvor-jtree: " << path << ": " << e.what() << '\n';
    }
    // Reached only from the two handlers, after their message.
    return false;
}

int usage() {
    std::cerr << "usage: talvor-jtree [--tab N] [--summary] FILE...\n";
    return 2;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary"}, {"--tab"});
    const auto tabWidth = arguments.parse(argc, argv) ? arguments.positiveInt("--tab", 8) : std::nullopt;
    if (!tabWidth)
        return usage();
    const bool summary = arguments.has("--summary");
    Totals totals;
    // Cleared by the first failing file and never set again, though later files are still parsed.
    bool allParsed = true;
    for (const std::string& path : arguments.files())
        allParsed = parseFile(path, *tabWidth, summary, totals) && allParsed;
    if (summary)
        std::cout << "files " << totals.files << ", lines " << totals.lines << ", errors " << totals.errors
                  << '\n';
    // Syntax errors alone leave the status at 0.
    return allParsed ? 0 : 1;
}
