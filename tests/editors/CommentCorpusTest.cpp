// Comment and Uncomment as the Java view runs them, over JUnit 4's main sources: what Comment makes of
// a selection compiles as the selection blanked out does, and leaves the code the lexer sees as it was
// but the selection's (the selection, and only it, became comment); Uncomment on the selection Comment leaves
// gives back the file's bytes.

#include "JavaCodeText.h"
#include "editing/JavaStylingSupport.h"
#include "editors/language/CommentEdits.h"
#include "support/JavaCorpus.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace {

using Range = CommentEdits::Range;

// The selections a developer makes on a line where code starts: two whole lines, the lines from the
// first's code to the second's end, one line's code but its last character, code over four lines ending
// before the last character, and the caret alone in the indentation.
enum Kind { WholeLines, FromCode, InLine, OverLines, Caret, kKinds };
const char* const kKindNames[kKinds] = {"whole lines", "from code", "in a line", "over lines", "caret"};

std::optional<Range> selectionOf(const TextModel& text, Kind kind, int line) {
    if (line + 3 >= text.lineCount())
        return std::nullopt;
    const int code = text.indentEnd(line);
    if (code == text.lineEnd(line) || !testsupport::isJavaCodeAt(text, code))
        return std::nullopt;
    switch (kind) {
    case WholeLines:
        return Range{text.lineStart(line), text.lineStart(line + 2)};
    case FromCode:
        return Range{code, text.lineEnd(line + 1)};
    case InLine:
        if (text.lineEnd(line) - code < 2)
            return std::nullopt;
        return Range{code, text.lineEnd(line) - 1};
    case OverLines:
        if (text.lineEnd(line + 3) == text.lineStart(line + 3))
            return std::nullopt;
        return Range{code, text.lineEnd(line + 3) - 1};
    default:
        return Range{code, code};
    }
}

// What the selection means to comment out: an empty one its line's code; one ending at a later line's
// start ends at the line before.
Range meant(const TextModel& text, Range selection) {
    if (selection.start == selection.end)
        return {selection.start, text.lineEnd(text.lineFromPosition(selection.start))};
    const int endLine = text.lineFromPosition(selection.end);
    if (endLine > text.lineFromPosition(selection.start) && selection.end == text.lineStart(endLine))
        selection.end = text.lineEnd(endLine - 1);
    return selection;
}

// Lines from `line` on, for a failure's message.
std::string linesAround(const TextModel& text, int line) {
    const int last = std::min(text.lineCount() - 1, line + 5);
    return text.textRange(text.lineStart(line), text.lineEnd(last));
}

std::string blanked(std::string text, Range range) {
    for (int p = range.start; p < range.end; ++p) {
        if (text[static_cast<std::size_t>(p)] != '\n' && text[static_cast<std::size_t>(p)] != '\r')
            text[static_cast<std::size_t>(p)] = ' ';
    }
    return text;
}

struct Commented {
    std::string text;
    std::string blankedText;
};

TEST(CommentCorpusTest, WhatItCommentsCompilesAsBlankedAndUncommentsToItsBytes) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);

    // Per kind, each file with its selections of that kind commented (from the last up, every fifth
    // line where code starts), and the same file with them blanked.
    std::array<std::map<std::string, Commented>, kKinds> trees;
    std::array<int, kKinds> commented{};
    std::array<int, kKinds> refused{};
    for (const std::string& file : junit.files()) {
        const std::string relative = std::filesystem::relative(file, junit.root()).string();
        const std::string original = testsupport::readFileBytes(file);
        testsupport::StyledJava plain(original, "fold=1");
        plain.styleAll();
        std::vector<std::pair<int, Kind>> places;
        int codeLines = 0;
        for (int line = 0; line < plain.model.lineCount(); ++line) {
            if (!selectionOf(plain.model, Caret, line))
                continue;
            if (codeLines++ % 5 == 0)
                places.emplace_back(line, static_cast<Kind>((codeLines / 5) % kKinds));
        }
        for (int k = 0; k < kKinds; ++k) {
            const Kind kind = static_cast<Kind>(k);
            SCOPED_TRACE(relative + ", " + kKindNames[kind]);
            testsupport::StyledJava all(original, "fold=1");
            std::string blankedText = original;
            for (auto place = places.rbegin(); place != places.rend(); ++place) {
                if (place->second != kind)
                    continue;
                const std::optional<Range> selection = selectionOf(plain.model, kind, place->first);
                if (!selection)
                    continue;
                // Alone on the file: Uncomment on what Comment selected gives the bytes back.
                testsupport::StyledJava one(original, "fold=1");
                one.styleAll();
                const CommentEdits::Result result = CommentEdits::javaComment(one.model, *selection);
                if (!result) {
                    ++refused[kind];
                    continue;
                }
                one.styleAll();
                // The lexer sees the code there was but the selection's.
                const Range left = meant(plain.model, *selection);
                EXPECT_EQ(testsupport::javaCodeOutside(one.model),
                          testsupport::javaCodeOutside(plain.model, left.start, left.end))
                    << "line " << place->first + 1 << ":\n"
                    << linesAround(one.model, place->first);
                EXPECT_TRUE(CommentEdits::javaUncomment(one.model, *result).has_value())
                    << "line " << place->first + 1;
                EXPECT_EQ(std::string(one.model.characters()), original) << "line " << place->first + 1;

                all.styleAll();
                EXPECT_TRUE(CommentEdits::javaComment(all.model, *selection).has_value());
                blankedText = blanked(blankedText, meant(plain.model, *selection));
                ++commented[kind];
            }
            trees[kind][relative] = {std::string(all.model.characters()), blankedText};
        }
    }
    for (int k = 0; k < kKinds; ++k) {
        SCOPED_TRACE(kKindNames[k]);
        const auto& tree = trees[static_cast<std::size_t>(k)];
        const std::string name = "kind" + std::to_string(k);
        EXPECT_EQ(
            junit.errorsOfCopy(
                name + "-commented",
                [&tree](const std::string& relative, const std::string&) { return tree.at(relative).text; }),
            junit.errorsOfCopy(name + "-blanked", [&tree](const std::string& relative, const std::string&) {
                return tree.at(relative).blankedText;
            }));
        std::cout << kKindNames[k] << ": commented " << commented[static_cast<std::size_t>(k)] << ", refused "
                  << refused[static_cast<std::size_t>(k)] << '\n';
        EXPECT_GT(commented[static_cast<std::size_t>(k)], 100);
    }
}

} // namespace

} // namespace talvor
