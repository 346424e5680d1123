// talvor-jstyle [--props k=v,...] [--slices N] [--summary] FILE...: styles and folds Java sources as
// the editor does and prints per line: the level word, the line state, the fold start, the fold ends
// by depth, the fold kind and the style runs. With --slices the text is styled N lines at a time;
// --summary prints counts per file instead of the lines.

#include "core/FileUtils.h"
#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"
#include "editing/StyleDump.h"
#include "tools/ToolArguments.h"

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace talvor {

namespace {

int usage() {
    std::cerr << "usage: talvor-jstyle [--props k=v,...] [--slices N] [--summary] FILE...\n";
    return 2;
}

void printSummary(const std::string& path, const MemoryTextModel& model) {
    std::map<int, int> states;
    int headers = 0;
    int lowest = FoldLevel::kBase;
    int deepest = FoldLevel::kBase;
    for (int line = 0; line < model.lineCount(); ++line) {
        const int level = model.foldLevel(line);
        ++states[model.lineState(line)];
        headers += (level & FoldLevel::kHeaderFlag) != 0;
        lowest = std::min(lowest, FoldLevel::number(level));
        deepest = std::max(deepest, FoldLevel::number(level));
    }
    std::cout << path << ": lines " << model.lineCount() << ", headers " << headers << ", levels " << lowest
              << ".." << deepest << ", states";
    for (const auto& [state, count] : states)
        std::cout << ' ' << state << ':' << count;
    std::cout << '\n';
}

bool styleFile(const std::string& path, const LexerProperties& properties, int slice, bool summary) {
    // Only regular files: a device or pipe would be read forever, a folder is no empty file.
    std::string bytes;
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-jstyle: " << error << '\n';
        return false;
    }
    MemoryTextModel model(bytes);
    FoldData folds;
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    styler.properties() = properties;
    for (int line = 0; line < model.lineCount(); line += slice)
        styler.style(model, folds, model.lineStart(line),
                     model.lineStart(std::min(line + slice, model.lineCount())));
    if (summary)
        printSummary(path, model);
    else
        std::cout << dumpStyledLines(model, folds);
    return true;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary"}, {"--props", "--slices"});
    if (!arguments.parse(argc, argv))
        return usage();
    const auto slices = arguments.positiveInt("--slices", 1 << 30);
    LexerProperties properties;
    properties.set("fold", "1");
    if (!slices || !properties.setFromList(arguments.value("--props").value_or("")))
        return usage();
    const std::vector<std::string>& files = arguments.files();
    bool ok = true;
    for (const std::string& file : files) {
        if (files.size() > 1 && !arguments.has("--summary"))
            std::cout << "==> " << file << '\n';
        ok = styleFile(file, properties, *slices, arguments.has("--summary")) && ok;
    }
    return ok ? 0 : 1;
}
