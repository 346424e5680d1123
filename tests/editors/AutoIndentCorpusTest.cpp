// The Java view's automatic indentation as a developer types, over JUnit 4's main sources: Enter at
// line ends, after commas and inside string literals, and a closing brace typed again at every line
// that starts with one. The tree compiles after each as before, and the code the lexer sees stays.

#include "JavaCodeText.h"
#include "TypingPlaces.h"
#include "editing/JavaStylingSupport.h"
#include "editors/FileIndentation.h"
#include "editors/assist/BraceAutoIndenter.h"
#include "support/JavaCorpus.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace talvor {

namespace {

using testsupport::TypingKind;

// A Java file as the Java view holds it (styled, folded, tab width 4, the file's kind of indentation)
// with characters typed into it.
class TypedJava {
public:
    explicit TypedJava(const std::string& text)
        : java_(text, "fold=1"), useTabs_(FileIndentation::useTabs(true, FileIndentation::of(text))) {
        java_.model.setTabWidth(4);
        java_.styleAll();
        const std::size_t end = text.find_first_of("\r\n");
        eol_ = end != std::string::npos && text.compare(end, 2, "\r\n") == 0 ? "\r\n" : "\n";
    }

    TextModel& model() { return java_.model; }
    std::string text() const { return std::string(java_.model.characters()); }

    // Types `typed` (Enter as '\n') at `position` as the control inserts it, then indents as the view
    // does when a character is added: the text styled to the caret's line, that line indented.
    int type(int position, char typed) {
        MemoryTextModel& m = java_.model;
        const std::string inserted = typed == '\n' ? eol_ : std::string(1, typed);
        m.insertText(position, inserted);
        const int caret = position + static_cast<int>(inserted.size());
        const int line = m.lineFromPosition(caret);
        java_.styler.style(m, java_.folds, m.lineStart(m.lineFromPosition(m.endStyled())), m.lineEnd(line));
        BraceAutoIndenter indenter(m, BraceAutoIndenter::javaProfile(), 4, useTabs_, &java_.folds);
        return indenter.autoIndentLines(line, line, caret);
    }

    void deleteCharacter(int position) {
        java_.model.deleteRange(position, 1);
        java_.styleAll();
    }

private:
    testsupport::StyledJava java_;
    bool useTabs_;
    std::string eol_;
};

TEST(AutoIndentCorpusTest, JUnitCompilesAsTypedAsBefore) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);

    for (int k = 0; k < testsupport::kTypingKinds; ++k) {
        const TypingKind kind = static_cast<TypingKind>(k);
        SCOPED_TRACE(testsupport::kTypingKindNames[k]);
        std::map<std::string, std::string> typed;
        int places = 0;
        int linesChanged = 0;
        for (const std::string& file : junit.files()) {
            const std::string relative = std::filesystem::relative(file, junit.root()).string();
            const std::string original = testsupport::readFileBytes(file);
            TypedJava java(original);
            const std::string code = testsupport::javaCodeOutside(java.model());
            // Places from the last up, so that those still to come stay where they were.
            for (const int place : testsupport::typingPlaces(java.model(), kind)) {
                if (kind == TypingKind::ClosingBraces) {
                    java.deleteCharacter(place);
                    java.type(place, '}');
                } else {
                    java.type(place, '\n');
                }
                ++places;
            }

            if (kind != TypingKind::InStrings) {
                testsupport::StyledJava fresh(java.text(), "fold=1");
                fresh.styleAll();
                EXPECT_EQ(testsupport::javaCodeOutside(fresh.model), code) << relative;
            }
            if (kind == TypingKind::ClosingBraces) {
                const std::vector<std::string> was = testsupport::linesOf(original);
                const std::vector<std::string> is = testsupport::linesOf(java.text());
                for (std::size_t i = 0; i < std::min(was.size(), is.size()); ++i)
                    linesChanged += was[i] != is[i];
            }
            typed[relative] = java.text();
        }
        EXPECT_EQ(junit.errorsOfCopy("kind" + std::to_string(k),
                                     [&typed](const std::string& relative, const std::string&) {
                                         return typed.at(relative);
                                     }),
                  junit.errorsBefore());
        std::cout << testsupport::kTypingKindNames[k] << ": " << places << " places";
        if (kind == TypingKind::ClosingBraces)
            std::cout << ", lines indented otherwise than written " << linesChanged;
        std::cout << '\n';
        EXPECT_GT(places, 100);
    }
}

} // namespace

} // namespace talvor
