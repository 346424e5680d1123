/*
 * Parses the input as Java source into one file model, queries it, then parses the same text into
 * that model again. The query positions come from a scan of the raw text, not from the tree.
 * Positions after dots feed the member lists, name starts feed the name resolution, and both feed
 * the node and code unit lookups. The queries run only when the first parse reports success; the
 * second parse runs either way.
 */
#include "FuzzTargets.h"

#include "langservices/CodeAssistProbe.h"
#include "langservices/ExpressionValue.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsLockState.h"

#include <cctype>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace {

constexpr int kTabWidth = 8;
constexpr std::size_t kMaxCarets = 4; // member lists after a "."
constexpr std::size_t kMaxNames = 6;  // resolutions of a name

using Position = std::pair<int, int>; // line, column from 1

// Splits at line feeds and drops one carriage return before each, so "a\r\nb" gives "a" and "b". A
// final line feed adds no empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// The cast matters for bytes from 0x80 up: where char is signed they are negative, and isalpha is
// undefined for such values.
bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// Carets just after the first dots and the starts of the first names of the text.
void findPositions(const std::vector<std::string>& lines, std::vector<Position>& carets,
                   std::vector<Position>& names) {
    // Columns count from 1 and a caret lies one past its dot. In "a.b" the names start at columns
    // 1 and 3, and the dot at index 1 gives a caret at column 3. The scan stops early only when
    // both lists are full.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string& line = lines[l];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const int lineNumber = static_cast<int>(l) + 1;
            if (line[i] == '.' && carets.size() < kMaxCarets)
                carets.emplace_back(lineNumber, static_cast<int>(i) + 2);
            else if (isNameStart(line[i]) && (i == 0 || !isNameStart(line[i - 1])) &&
                     names.size() < kMaxNames)
                names.emplace_back(lineNumber, static_cast<int>(i) + 1);
            if (carets.size() >= kMaxCarets && names.size() >= kMaxNames)
                return;
        }
    }
}

void queryNodes(JavaSourceFile& file, const std::vector<Position>& positions) {
    // One lock covers the lookups at all positions; the probe is used only after this function has
    // returned.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const auto& [line, column] : positions) {
        for (bool nameMode : {true, false}) {
            // A position may have no node, in blank space for example, so the two node functions
            // run only on a found one.
            const NodeRef node = file.findNodeAt(line, column, nameMode);
            if (node) {
                scopeUnitOfNode(node);
                modeOfNode(node);
            }
        }
        file.findInnermostCodeUnitAt(line, column, true);
        file.findInnermostCodeUnitAt(line, column, false);
    }
}

bool parse(JavaSourceFile& file, const std::string& text) {
    // A new stream for each call, so the second parse reads from the first byte again.
    std::istringstream in(text);
    return file.parseStream(in, "Fuzz.java", kTabWidth, nullptr, 0, 0);
}

} // namespace

int fuzzJavaSource(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Counted, as the model's owners hold files: a resolution at file level counts it as its scope.
    const antlr_improved::RefCount<JavaSourceFile> held(new JavaSourceFile());
    JavaSourceFile& file = *held;
    file.setPath(String("/fuzz/Fuzz.java"));
    if (parse(file, text)) {
        std::vector<std::string> lines = linesOf(text);
        std::vector<Position> carets;
        std::vector<Position> names;
        // The scan has to come before the probe is built, since the probe takes the lines by move
        // and leaves the vector unusable here.
        findPositions(lines, carets, names);
        std::vector<Position> all = carets;
        all.insert(all.end(), names.begin(), names.end());
        queryNodes(file, all);

        CodeAssistProbe probe(file, std::move(lines), kTabWidth);
        std::vector<SymbolResultSet::Item> items;
        // The same item list is handed to every query, so later ones get it as the earlier ones
        // left it.
        for (const auto& [line, column] : carets)
            probe.memberList(line, column, items);
        for (const auto& [line, column] : names)
            probe.resolveAt(line, column, &items);
    }
    // The same text again: the tree parse merges into the classes of the first.
    parse(file, text);
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzJavaSource)

} // namespace talvor
