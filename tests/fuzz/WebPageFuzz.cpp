/*
 * Runs the input through one of two parsers, chosen by its first byte. After a leading 0 the rest
 * goes to the script lexer, whose tokens are counted to prove that it ends. Anything else, empty
 * input included, is parsed twice as a page into the same source object, and the tag tree is
 * queried after each parse. Those queries turn lines and columns into offsets through a line table
 * built from the same text.
 */
#include "FuzzTargets.h"

#include "parsers/web/ES3Lexer.hpp"
#include "parsers/web/WebLexerInput.h"
#include "platform/SingleLock.h"
#include "sourcemodel/HtmlSource.h"
#include "symbols/SymbolsLockState.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// Offsets of the text's lines for the position queries; columns past a line's end stay on it.
class TextColumns : public HtmlTagTree::ColumnFinder {
public:
    explicit TextColumns(const std::string& text) : size_(static_cast<long>(text.size())) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
                starts_.push_back(static_cast<long>(i + 1));
        }
    }
    long offsetAt(int line, int column) const override {
        if (line < 1 || static_cast<std::size_t>(line) > starts_.size())
            return size_;
        return starts_[line - 1] + column;
    }

private:
    std::vector<long> starts_;
    long size_;
};

void lexScript(const std::string& text) {
    antlr::LexerSharedInputState state = WebLexerInput::make(text);
    ES3Lexer lexer(state);
    lexer.setErrorOutput(nullptr);
    // Allows two tokens more than the text has bytes: "abc" may take 5 calls, the end token among
    // them. A lexer that stops consuming input runs out of calls and aborts instead of hanging.
    for (std::size_t i = 0; i <= text.size() + 1; ++i) {
        if (lexer.nextToken()->getType() == antlr::Token::EOF_TYPE)
            return;
    }
    std::fputs("fuzzWebPage: the script lexer made more tokens than bytes\n", stderr);
    std::abort();
}

void queryTree(HtmlTagTree& tree, const std::string& text) {
    const TextColumns columns(text);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    int line = 1;
    for (const auto& [start, node] : tree.tagsByLine) {
        HtmlTagTree::tagDisplayText(node);
        HtmlTagTree::closingTagText(node);
        tree.findTagAt(start, 1, columns);
        tree.findTagAtStartOrEnd(start, 2, columns);
        tree.findMarkupTagAt(start, 0, columns);
        tree.findJspBlockAt(start, 3, false);
        // Counts entries of the tag map, not lines of text: the loop ends after the 64th, which
        // bounds the time a page full of tags can take.
        if (++line > 64)
            break;
    }
}

} // namespace

int fuzzWebPage(const std::uint8_t* data, std::size_t size) {
    // A leading 0 byte selects the script lexer alone.
    if (size > 0 && data[0] == 0) {
        lexScript(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    HtmlSource file;
    // The second pass parses into an object that already holds the first result. The tree is
    // fetched again after each parse, so no reference to it is kept across one.
    for (int pass = 0; pass < 2; ++pass) {
        std::istringstream in(text);
        file.parseStream(in, "fuzz.jsp", 4, nullptr, 0, 0);
        queryTree(*file.getTagTree(), text);
    }
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzWebPage)

} // namespace talvor
