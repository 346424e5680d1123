// Replace All with Whole Word and Match Case as the Replace dialog runs it on a view, over JUnit 4's
// main sources: every private member a file declares renamed through it, whole words only, with and
// without matching case; the tree compiles after it as before.

#include "editors/search/MemorySearchView.h"
#include "editors/search/ViewSearch.h"
#include "support/JavaCorpus.h"
#include "support/JavaWords.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

using testsupport::isWholeWordCharacter;
using testsupport::wordsOf;

// The names of the private fields and methods a file declares, one declaration a line: the word
// before the first "=", ";" or "(" of a line that starts with "private", but a constructor's.
std::set<std::string> privateNames(const std::string& text) {
    std::set<std::string> names;
    for (const std::string& line : testsupport::linesOf(text)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 8, "private ") != 0)
            continue;
        std::size_t end = line.find_first_of("=;(", start);
        if (end == std::string::npos)
            continue;
        while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t'))
            --end;
        std::size_t first = end;
        while (first > start && isWholeWordCharacter(line[first - 1]))
            --first;
        // Not a constructor: renaming it alone makes a method of it.
        const bool constructor = line[line.find_first_of("=;(", start)] == '(' &&
                                 std::isupper(static_cast<unsigned char>(line[first])) != 0;
        if (first < end && std::isdigit(static_cast<unsigned char>(line[first])) == 0 && !constructor)
            names.insert(line.substr(first, end - first));
    }
    return names;
}

TEST(ReplaceAllCorpusTest, JUnitCompilesWithItsPrivateMembersRenamed) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);

    // In how many files each word stands, as written and in lower case.
    std::map<std::string, std::string> texts;
    std::map<std::string, int> filesOfWord;
    std::map<std::string, int> filesOfLowered;
    for (const std::string& file : junit.files()) {
        const std::string relative = std::filesystem::relative(file, junit.root()).string();
        texts[relative] = testsupport::readFileBytes(file);
        std::set<std::string> lowerWords;
        for (const auto& [word, count] : wordsOf(texts[relative])) {
            ++filesOfWord[word];
            lowerWords.insert(testsupport::loweredAscii(word));
        }
        for (const std::string& word : lowerWords)
            ++filesOfLowered[word];
    }

    for (const bool matchCase : {true, false}) {
        SCOPED_TRACE(matchCase ? "match case" : "any case");
        ViewSearch search(nullptr, {});
        int renamed = 0;
        int replaced = 0;
        std::map<std::string, std::string> changed;
        for (const auto& [relative, text] : texts) {
            MemorySearchView view(relative, text);
            const std::map<std::string, int> words = wordsOf(text);
            int renamedHere = 0;
            // Names no other file holds (so that none names another class's member), and without
            // matching case none spelt otherwise in the file.
            for (const std::string& name : privateNames(text)) {
                if (filesOfWord[name] != 1)
                    continue;
                const std::string lower = testsupport::loweredAscii(name);
                int sameLetters = 0;
                for (const auto& [word, count] : words)
                    sameLetters += testsupport::loweredAscii(word) == lower;
                if (!matchCase && (filesOfLowered[lower] != 1 || sameLetters != 1))
                    continue;
                FindOptions options;
                options.findText = matchCase ? name : lower;
                options.replaceText = name + "_1";
                options.wholeWord = true;
                options.matchCase = matchCase;
                options.scope = SearchScope::Document;
                const std::optional<int> count = search.replaceAllInView(view, options);
                EXPECT_EQ(count, words.at(name)) << relative << ": " << name;
                replaced += count.value_or(0);
                ++renamed;
                renamedHere += count.value_or(0) > 0;
            }
            changed[relative] = std::string(view.text().characters());
            // Each Replace All is one undo step.
            for (int undo = 0; undo < renamedHere; ++undo)
                view.text().undo();
            EXPECT_EQ(std::string(view.text().characters()), text) << relative;
        }
        EXPECT_EQ(junit.errorsOfCopy(matchCase ? "case" : "anycase",
                                     [&changed](const std::string& relative, const std::string&) {
                                         return changed.at(relative);
                                     }),
                  junit.errorsBefore());
        std::cout << (matchCase ? "match case" : "any case") << ": names renamed " << renamed
                  << ", occurrences replaced " << replaced << '\n';
        EXPECT_GT(renamed, 100);
    }
}

} // namespace

} // namespace talvor
