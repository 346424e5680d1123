// Comment and Uncomment as the Java view runs them, over JUnit 4's main sources: what Comment makes of
// a selection compiles as the selection blanked out does, and leaves the code the lexer sees as it was
// but the selection's (the selection, and only it, became comment); Uncomment on the selection Comment leaves
// gives back the file's bytes.

#include "CommentSelections.h"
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
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

using Range = CommentEdits::Range;
using testsupport::CommentSelection;
using testsupport::meantSelection;
using testsupport::selectionOf;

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
    std::array<std::map<std::string, Commented>, testsupport::kCommentSelections> trees;
    std::array<int, testsupport::kCommentSelections> commented{};
    std::array<int, testsupport::kCommentSelections> refused{};
    for (const std::string& file : junit.files()) {
        const std::string relative = std::filesystem::relative(file, junit.root()).string();
        const std::string original = testsupport::readFileBytes(file);
        testsupport::StyledJava plain(original, "fold=1");
        plain.styleAll();
        std::vector<std::pair<int, CommentSelection>> places;
        int codeLines = 0;
        for (int line = 0; line < plain.model.lineCount(); ++line) {
            if (!selectionOf(plain.model, CommentSelection::Caret, line))
                continue;
            if (codeLines++ % 5 == 0)
                places.emplace_back(
                    line, static_cast<CommentSelection>((codeLines / 5) % testsupport::kCommentSelections));
        }
        for (int k = 0; k < testsupport::kCommentSelections; ++k) {
            const CommentSelection kind = static_cast<CommentSelection>(k);
            SCOPED_TRACE(relative + ", " + testsupport::kCommentSelectionNames[static_cast<int>(kind)]);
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
                    ++refused[static_cast<std::size_t>(kind)];
                    continue;
                }
                one.styleAll();
                // The lexer sees the code there was but the selection's.
                const Range left = meantSelection(plain.model, *selection);
                EXPECT_EQ(testsupport::javaCodeOutside(one.model),
                          testsupport::javaCodeOutside(plain.model, left.start, left.end))
                    << "line " << place->first + 1 << ":\n"
                    << linesAround(one.model, place->first);
                EXPECT_TRUE(CommentEdits::javaUncomment(one.model, *result).has_value())
                    << "line " << place->first + 1;
                EXPECT_EQ(std::string(one.model.characters()), original) << "line " << place->first + 1;

                all.styleAll();
                EXPECT_TRUE(CommentEdits::javaComment(all.model, *selection).has_value());
                blankedText = blanked(blankedText, meantSelection(plain.model, *selection));
                ++commented[static_cast<std::size_t>(kind)];
            }
            trees[static_cast<std::size_t>(kind)][relative] = {std::string(all.model.characters()),
                                                               blankedText};
        }
    }
    // Every kind's trees, commented and blanked, compiled in one run.
    std::vector<testsupport::JunitMainSources::Copy> copies;
    for (int k = 0; k < testsupport::kCommentSelections; ++k) {
        const auto& tree = trees[static_cast<std::size_t>(k)];
        const std::string name = "kind" + std::to_string(k);
        copies.push_back({name + "-commented", [&tree](const std::string& relative, const std::string&) {
                              return tree.at(relative).text;
                          }});
        copies.push_back({name + "-blanked", [&tree](const std::string& relative, const std::string&) {
                              return tree.at(relative).blankedText;
                          }});
    }
    const std::vector<std::multiset<std::string>> errors = junit.errorsOfCopies(copies);
    ASSERT_EQ(errors.size(), copies.size());
    for (int k = 0; k < testsupport::kCommentSelections; ++k) {
        SCOPED_TRACE(testsupport::kCommentSelectionNames[k]);
        EXPECT_EQ(errors[static_cast<std::size_t>(2 * k)], errors[static_cast<std::size_t>(2 * k + 1)]);
        std::cout << testsupport::kCommentSelectionNames[k] << ": commented "
                  << commented[static_cast<std::size_t>(k)] << ", refused "
                  << refused[static_cast<std::size_t>(k)] << '\n';
        EXPECT_GT(commented[static_cast<std::size_t>(k)], 100);
    }
}

} // namespace

} // namespace talvor
