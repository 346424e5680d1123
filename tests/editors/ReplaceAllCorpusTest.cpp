// Replace All with Whole Word and Match Case as the Replace dialog runs it on a view, over JUnit 4's
// main sources: every private member a file declares renamed through it in the whole document, whole
// words only, with and without matching case; every method's parameter renamed in "Current Method"
// (the caret on the method's name or in its body) and in a selection of the method's lines. The tree
// compiles after each as before.

#include "ParsedAssistDocument.h"
#include "editors/language/EnclosingMethod.h"
#include "editors/search/MemorySearchView.h"
#include "editors/search/ViewSearch.h"
#include "platform/SingleLock.h"
#include "support/JavaCorpus.h"
#include "support/JavaWords.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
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

    // Each pass's tree, compiled with the other's in one run after both.
    std::map<bool, std::map<std::string, std::string>> changedBy;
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
        changedBy[matchCase] = std::move(changed);
        std::cout << (matchCase ? "match case" : "any case") << ": names renamed " << renamed
                  << ", occurrences replaced " << replaced << '\n';
        EXPECT_GT(renamed, 100);
    }
    std::vector<testsupport::JunitMainSources::Copy> copies;
    for (const bool matchCase : {true, false})
        copies.push_back({matchCase ? "case" : "anycase",
                          [&changed = changedBy[matchCase]](const std::string& relative, const std::string&) {
                              return changed.at(relative);
                          }});
    const std::vector<std::multiset<std::string>> errors = junit.errorsOfCopies(copies);
    ASSERT_EQ(errors.size(), copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(errors[i], junit.errorsBefore()) << copies[i].name;
}

// A method of a parsed file: where its name stands and the name of a parameter to rename.
struct ParameterPlace {
    int line = 0;   // of the method's name, from 1
    int column = 0; // from 1
    std::string parameter;
};

void collectPlaces(const ClassInfo& cls, std::vector<ParameterPlace>& places) {
    const ArrayBase methods = cls.getMethodsArray();
    for (std::int32_t i = 0; !methods.isNull() && i < methods.size(); ++i) {
        const auto* method = dynamic_cast<const MethodInfo*>(methods.at(i).get());
        if (method == nullptr || method->getClass() != &cls || method->getParameterCount() == 0 ||
            method->getLine() < 1)
            continue;
        const auto parameter = method->getParameter(0);
        if (parameter && !parameter->name.isNull())
            places.push_back({method->getLine(), method->getColumn(), utf8OrEmpty(parameter->name)});
    }
}

// The methods of the file, classes nested in classes included, each with its first parameter.
std::vector<ParameterPlace> parameterPlaces(testsupport::ParsedAssistDocument& document) {
    std::vector<ParameterPlace> places;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const auto& symbol : document.file().classes.symbols())
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get());
            cls != nullptr && !cls->isAnonymous())
            collectPlaces(*cls, places);
    return places;
}

// Whether renaming the word in the text would also rename a member of that name: "x.name" or
// "name(" names a field or method, which the parameter's new name must not take.
bool namesAMember(std::string_view text, const std::string& name) {
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const bool whole = (at == 0 || !isWholeWordCharacter(text[at - 1])) &&
                           (at + name.size() == text.size() || !isWholeWordCharacter(text[at + name.size()]));
        if (!whole)
            continue;
        std::size_t after = at + name.size();
        while (after < text.size() && text[after] == ' ')
            ++after;
        if ((at > 0 && text[at - 1] == '.') || (after < text.size() && text[after] == '('))
            return true;
    }
    return false;
}

// Every method's first parameter renamed with Replace All bounded by the method, the caret on its
// name or in its body, or by a selection of the method's whole lines: the signature's parameter and
// its uses change together, nothing outside the method does, and the tree compiles as before.
TEST(ReplaceAllCorpusTest, JUnitCompilesWithEachMethodsParameterRenamedInTheMethod) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    enum class Where { Name, Body, Lines };
    // Each pass's tree, compiled with the others' in one run after all.
    std::vector<testsupport::JunitMainSources::Copy> copies;
    std::map<Where, std::map<std::string, std::string>> changedBy;
    for (const Where where : {Where::Name, Where::Body, Where::Lines}) {
        const char* label = where == Where::Name   ? "current method, caret on the name"
                            : where == Where::Body ? "current method, caret in the body"
                                                   : "selection of the method's lines";
        SCOPED_TRACE(label);
        ViewSearch search(nullptr, {});
        int tried = 0;
        int renamed = 0;
        int skipped = 0;
        std::map<std::string, std::string> changed;
        for (const std::string& file : junit.files()) {
            const std::string relative = std::filesystem::relative(file, junit.root()).string();
            MemorySearchView view(relative, testsupport::readFileBytes(file));
            testsupport::ParsedAssistDocument document("/junit/" + relative);
            std::uint64_t tick = 1;
            document.reparse(view.text(), tick, true, nullptr);
            const std::size_t count = parameterPlaces(document).size();
            // Method by method, the file parsed again after each rename.
            for (std::size_t index = 0; index < count; ++index) {
                const std::vector<ParameterPlace> places = parameterPlaces(document);
                if (index >= places.size())
                    break;
                const ParameterPlace& place = places[index];
                const int namePosition = view.text().findColumn(place.line - 1, place.column - 1);
                const std::optional<std::pair<int, int>> declaration =
                    EnclosingMethod::rangeAt(document.file(), view.text(), namePosition);
                ++tried;
                if (!declaration) {
                    ADD_FAILURE() << relative << ":" << place.line << ": no method at its name";
                    continue;
                }
                const std::string text = view.text().textRange(declaration->first, declaration->second);
                if (namesAMember(text, place.parameter)) {
                    ++skipped;
                    continue;
                }
                int caret = namePosition;
                if (where == Where::Body)
                    caret = declaration->first + static_cast<int>(text.rfind('}') != std::string::npos
                                                                      ? text.rfind('}')
                                                                      : text.size() - 1);
                FindOptions options;
                options.findText = place.parameter;
                options.replaceText = place.parameter + "_1";
                options.wholeWord = true;
                options.matchCase = true;
                if (where == Where::Lines) {
                    options.scope = SearchScope::Selection;
                    const int first = view.text().lineFromPosition(declaration->first);
                    const int last = view.text().lineFromPosition(declaration->second);
                    options.rangeStart = view.text().lineStart(first);
                    options.rangeEnd = view.text().lineEnd(last);
                } else {
                    options.scope = SearchScope::Method;
                    const std::optional<std::pair<int, int>> range =
                        EnclosingMethod::rangeAt(document.file(), view.text(), caret);
                    ASSERT_TRUE(range) << relative << ":" << place.line;
                    EXPECT_EQ(*range, *declaration) << relative << ":" << place.line;
                    options.rangeStart = range->first;
                    options.rangeEnd = range->second;
                }
                view.setSelection(caret, caret);
                const std::optional<int> replaced = search.replaceAllInView(view, options);
                // The parameter's declaration and each use: at least the one in the signature.
                EXPECT_GE(replaced.value_or(0), 1) << relative << ":" << place.line << " " << place.parameter;
                renamed += replaced.value_or(0) > 0;
                document.reparse(view.text(), ++tick, true, nullptr);
            }
            changed[relative] = std::string(view.text().characters());
        }
        changedBy[where] = std::move(changed);
        copies.push_back({where == Where::Name   ? "method-name"
                          : where == Where::Body ? "method-body"
                                                 : "method-lines",
                          [&changed = changedBy[where]](const std::string& relative, const std::string&) {
                              return changed.at(relative);
                          }});
        std::cout << label << ": methods tried " << tried << ", parameters renamed " << renamed
                  << ", left as they also name a member " << skipped << '\n';
        EXPECT_GT(renamed, 500);
    }
    const std::vector<std::multiset<std::string>> errors = junit.errorsOfCopies(copies);
    ASSERT_EQ(errors.size(), copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(errors[i], junit.errorsBefore()) << copies[i].name;
}

} // namespace

} // namespace talvor
