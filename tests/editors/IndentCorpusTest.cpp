// Increase Indent and Decrease Indent as the editor view runs them, over JUnit 4's main sources: every
// file indented whole still compiles as before, and outdenting gives back its bytes. A line indented
// with the other kind of white space than the file's (tabs in a file indented with blanks) comes back
// at its column in the file's kind: the editor does not mix kinds in the lines it indents.

#include "editing/MemoryTextModel.h"
#include "editors/EditorCommands.h"
#include "editors/FileIndentation.h"
#include "editors/MemoryViewState.h"
#include "support/JavaCorpus.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

namespace {

// A file in memory with the indentation the view gives it under the default settings (tab width 4,
// tabs, unless the file is indented with blanks).
struct IndentedFile {
    explicit IndentedFile(const std::string& text, bool forceTabs = false) : model(text) {
        model.setTabWidth(4);
        const bool tabs = forceTabs || FileIndentation::useTabs(true, FileIndentation::of(text));
        commands.setIndent({4, 4, tabs, true});
    }
    std::string text() const { return std::string(model.characters()); }

    MemoryTextModel model;
    MemoryViewState view{model};
    EditorMarks marks;
    EditorCommands commands{model, view, marks};
};

int columnsOf(std::string_view blanks) {
    int column = 0;
    for (const char c : blanks)
        column = c == '\t' ? (column / 4 + 1) * 4 : column + 1;
    return column;
}

// Lines of `after` that differ from those of `original` only in the kind of their indentation (same
// column), or -1 when some line differs otherwise.
int linesReindented(const std::string& original, const std::string& after) {
    const std::vector<std::string> was = testsupport::linesOf(original);
    const std::vector<std::string> is = testsupport::linesOf(after);
    if (was.size() != is.size() || original.ends_with('\n') != after.ends_with('\n'))
        return -1;
    int reindented = 0;
    for (std::size_t i = 0; i < was.size(); ++i) {
        if (was[i] == is[i])
            continue;
        const std::size_t a = was[i].find_first_not_of(" \t");
        const std::size_t b = is[i].find_first_not_of(" \t");
        if (a == std::string::npos || b == std::string::npos || was[i].substr(a) != is[i].substr(b) ||
            columnsOf(std::string_view(was[i]).substr(0, a)) !=
                columnsOf(std::string_view(is[i]).substr(0, b)))
            return -1;
        ++reindented;
    }
    return reindented;
}

TEST(IndentCorpusTest, JUnitCompilesIndentedAndOutdentsToItsBytes) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);

    // Every line of every file, then back; and a few lines from the middle of one line to the middle
    // of another (the command takes their lines whole), every seventh line of each file.
    int selections = 0;
    int reindented = 0;
    for (const std::string& file : junit.files()) {
        SCOPED_TRACE(file);
        const std::string original = testsupport::readFileBytes(file);
        IndentedFile whole(original);
        whole.view.setSelection(0, whole.model.length());
        whole.commands.increaseIndent(true);
        EXPECT_NE(whole.text(), original);
        whole.commands.decreaseIndent();
        const int kinds = linesReindented(original, whole.text());
        EXPECT_GE(kinds, 0) << whole.text();
        reindented += std::max(0, kinds);
        ++selections;

        IndentedFile part(original);
        for (int line = 0; line + 3 < part.model.lineCount(); line += 7) {
            const int anchor =
                part.model.lineStart(line) + (part.model.lineEnd(line) - part.model.lineStart(line)) / 2;
            const int caret = part.model.lineStart(line + 3) + 1;
            part.view.setSelection(anchor, caret);
            part.commands.increaseIndent(true);
            part.commands.decreaseIndent();
            ASSERT_GE(linesReindented(original, part.text()), 0)
                << "lines " << line + 1 << " to " << line + 4;
            ++selections;
        }
    }

    // Indented whole, with the file's own indentation and with tabs in every file.
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs ? "tabs" : "the file's own indentation");
        const auto indented = [tabs](const std::string&, const std::string& text) {
            IndentedFile f(text, tabs);
            f.view.setSelection(0, f.model.length());
            f.commands.increaseIndent(true);
            return f.text();
        };
        EXPECT_EQ(junit.errorsOfCopy(tabs ? "tabs" : "own", indented), junit.errorsBefore());
    }
    std::cout << "files " << junit.files().size() << ", selections indented and outdented " << selections
              << ", lines given back in the file's kind of indentation " << reindented << '\n';
}

} // namespace

} // namespace talvor
