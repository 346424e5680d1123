// Choosing a member-list entry as the Java view does, through talvor-jsym --choose, over JUnit 4's
// main sources: at a member call of each file the name is cut back to what a developer types before the
// list opens, and the entry is chosen with "(", with Enter, with "." and with a blank as the fill-up
// character. The text comes back as written and the tree compiles as before.

#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::runProgram;

// What ends the list, and what follows the member's name in the text for it: "(" before a call's
// arguments, Enter on a call without arguments, "." after one that goes on to a member of its result,
// a blank after a field ("this.fName = name").
enum Kind { Paren, Enter, Dot, Blank, kKinds };
const char* const kClosings[kKinds] = {"(", "enter", ".", " "};

constexpr std::size_t kTyped = 2; // the characters typed before the list is chosen from

struct Place {
    int line = 0;   // from 1
    int column = 0; // from 1, after the typed characters
    std::string entry;
    std::size_t cut = 0; // the text's position and length removed
    std::size_t length = 0;
};

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// The first member call of the kind in a line of code (no tab, no string or comment before it).
std::optional<Place> placeIn(const std::string& text, Kind kind) {
    std::size_t lineStart = 0;
    for (int line = 1; lineStart < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', lineStart), text.size());
        const std::string content = text.substr(lineStart, end - lineStart);
        const std::size_t first = content.find_first_not_of(' ');
        const bool code = first != std::string::npos && content[first] != '*' &&
                          content.compare(first, 2, "//") && content.compare(first, 2, "/*") &&
                          content.find('\t') == std::string::npos;
        for (std::size_t dot = content.find('.'); code && dot != std::string::npos;
             dot = content.find('.', dot + 1)) {
            const std::string before = content.substr(0, dot);
            if (before.find('"') != std::string::npos || before.find("//") != std::string::npos ||
                before.find('\'') != std::string::npos || dot == 0 || !isNameCharacter(content[dot - 1]))
                break;
            std::size_t nameEnd = dot + 1;
            while (nameEnd < content.size() && isNameCharacter(content[nameEnd]))
                ++nameEnd;
            const std::string name = content.substr(dot + 1, nameEnd - dot - 1);
            if (name.size() <= kTyped || std::isdigit(static_cast<unsigned char>(name[0])) != 0)
                continue;
            const std::string after = content.substr(nameEnd);
            std::string removed;
            if (kind == Paren && after.rfind("(", 0) == 0 && after.rfind("()", 0) != 0)
                removed = "(";
            else if (kind == Enter && (after.rfind("();", 0) == 0 || after.rfind("())", 0) == 0))
                removed = "()";
            else if (kind == Dot && after.rfind("().", 0) == 0)
                removed = "().";
            else if (kind == Blank && after.rfind(" ", 0) == 0)
                removed = " ";
            else
                continue;
            Place place;
            place.line = line;
            place.column = static_cast<int>(dot + 1 + kTyped) + 1;
            place.entry = kind == Paren || kind == Blank ? name : name + "()";
            place.cut = lineStart + dot + 1 + kTyped;
            place.length = name.size() - kTyped + removed.size();
            return place;
        }
        lineStart = end + 1;
    }
    return std::nullopt;
}

TEST(CompletionToolTest, JUnitComesBackAsWrittenWhenItsMembersAreChosen) {
    TALVOR_REQUIRE_JDK();
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    const fs::path chosen = junit.folder() / "chosen";
    fs::copy(junit.root(), chosen, fs::copy_options::recursive);

    int offered = 0;
    int places = 0;
    for (int k = 0; k < kKinds; ++k) {
        SCOPED_TRACE(kClosings[k]);
        std::vector<std::string> argv{TALVOR_JSYM,
                                      "--jdk",
                                      testsupport::machineJdk()->home,
                                      "--classpath",
                                      testsupport::kHamcrestJar,
                                      "--sourcepath",
                                      junit.root().string(),
                                      "--choose",
                                      "--in-place"};
        std::map<std::string, Place> cut;
        for (const std::string& file : junit.files()) {
            const fs::path copy = chosen / fs::relative(file, junit.root());
            std::string text = testsupport::readFileBytes(copy);
            const std::optional<Place> place = placeIn(text, static_cast<Kind>(k));
            if (!place)
                continue;
            text.erase(place->cut, place->length);
            testsupport::writeFileBytes(copy, text);
            cut[copy.string()] = *place;
            argv.push_back(place->entry + "/" + kClosings[k] + "@" + copy.string() + ":" +
                           std::to_string(place->line) + ":" + std::to_string(place->column));
        }
        const ProgramRun run = runProgram(argv, 900000);
        for (const auto& [copy, place] : cut) {
            ++places;
            const std::string original =
                testsupport::readFileBytes(junit.root() / fs::relative(copy, chosen));
            const std::string where =
                copy + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
            // A place whose list lacks the member is the list's matter: the file gets its text back.
            if (run.errors.find(where + ": no ") != std::string::npos) {
                std::cout << "not offered: " << fs::relative(copy, chosen).string() << ":" << place.line
                          << " " << place.entry << '\n';
                testsupport::writeFileBytes(copy, original);
                continue;
            }
            ++offered;
            EXPECT_EQ(testsupport::readFileBytes(copy), original) << where << " " << place.entry;
        }
    }
    EXPECT_EQ(testsupport::javacErrors(chosen, junit.folder() / "classes-chosen", testsupport::kHamcrestJar),
              junit.errorsBefore());
    std::cout << "places " << places << ", members offered and chosen " << offered << '\n';
    EXPECT_GT(offered, places / 2);
}

} // namespace

} // namespace talvor
