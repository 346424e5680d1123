/*
 * Guards the numeric ids of commands and strings in two ways. The first test reads the command
 * table and rejects two names for one number. The second gathers the ids from 32768 up, walks the
 * source folders, strips comments and literals from each .cpp and .h file and reports decimal
 * numbers that equal an id. The stripping keeps line breaks, so that a failure can give the file
 * and line.
 */
#include "resources/CommandId.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

struct NamedId {
    const char* name;
    unsigned id;
};

// The macro turns each entry of the table into a name and number pair. It must be defined before
// the include and is removed afterwards, so another use of the table can define its own.
constexpr NamedId kCommandIds[] = {
#define TALVOR_COMMAND_ID(name, id) {#name, id},
#include "resources/CommandId.inc"
#undef TALVOR_COMMAND_ID
};

// The code without its comments and the insides of its character and string literals, lines kept.
std::string withoutCommentsAndLiterals(const std::string& code) {
    std::string out;
    out.reserve(code.size());
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            // The loop stops on the line break and the outer loop then steps past it, which is why
            // the break is written out here by hand.
            while (i < code.size() && code[i] != '\n')
                ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            // Line breaks inside the comment are copied, or later line numbers would be too small.
            // The loop stops on the star; the step after it and the outer loop's own step pass the
            // two closing characters.
            for (i += 2; i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/'); ++i)
                if (code[i] == '\n')
                    out += '\n';
            ++i;
        } else if (c == '"' || c == '\'') {
            // A blank takes the place of the literal, so the code before and after it does not
            // join into one word or number.
            out += ' ';
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal.
            for (++i; i < code.size() && code[i] != c && code[i] != '\n'; ++i)
                if (code[i] == '\\')
                    ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The whole decimal literals of a line that stand alone (not part of a name or another number).
std::vector<unsigned long> decimalLiterals(const std::string& line) {
    std::vector<unsigned long> found;
    for (std::size_t i = 0; i < line.size();) {
        // The dot counts as part of a name, which rules out both halves of a number such as 1.5.
        const auto isNamePart = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
        };
        if (!std::isdigit(static_cast<unsigned char>(line[i])) || (i > 0 && isNamePart(line[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
            ++end;
        // Unsigned suffixes are passed over, so 32850u is found as 32850. In 0x8000 the x after
        // the 0 rules out the first digit, and the 8 is skipped because x stands before it.
        std::size_t after = end;
        while (after < line.size() && (line[after] == 'u' || line[after] == 'U'))
            ++after;
        // At most nine digits are converted, which fits an unsigned long on any platform, so
        // std::stoul cannot throw for range.
        if ((after == line.size() || !isNamePart(line[after])) && end - i <= 9)
            found.push_back(std::stoul(line.substr(i, end - i)));
        // At least one digit was read, so this always moves forward and the loop ends.
        i = after;
    }
    return found;
}

constexpr unsigned kFirstCheckedId = 32768;

} // namespace

// A command is named once, by a number of its own.
TEST(ResourceIdLiteralsTest, EveryCommandIdHasOneName) {
    std::map<unsigned, std::string> names;
    for (const NamedId& command : kCommandIds)
        EXPECT_TRUE(names.emplace(command.id, command.name).second)
            << command.name << " and " << names[command.id] << " are both " << command.id;
}

// The libraries name command and string ids from the resource tables; a number written in their
// code would go stale when a table changes. Ids below 32768 share their numbers with dialog
// controls, code pages and sizes, and stay out of the check.
TEST(ResourceIdLiteralsTest, NoLibraryCodeSpellsAnIdAsANumber) {
    std::set<unsigned long> ids;
    for (const NamedId& command : kCommandIds)
        if (command.id >= kFirstCheckedId)
            ids.insert(command.id);
    for (const resources::StringResource& entry : resources::builtinStrings())
        if (entry.id >= kFirstCheckedId)
            ids.insert(entry.id);
    // With no ids the search below would pass without checking anything.
    ASSERT_FALSE(ids.empty());
    const std::filesystem::path root(TALVOR_SOURCE_DIR);
    // These names are compared with the top-level folders alone; a folder called data deeper
    // inside a library is still searched.
    const std::set<std::string> outside = {"resources", "tests", "bench", "tools",
                                           "data",      "docs",  "cmake", "scripts"};
    int filesRead = 0;
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        const std::string folder = top.path().filename().string();
        if (!top.is_directory() || folder.starts_with(".") || folder.starts_with("build") ||
            outside.count(folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            ++filesRead;
            // The text is stripped as a whole before it is split, because a block comment can run
            // over several lines.
            std::istringstream lines(withoutCommentsAndLiterals(text.str()));
            std::string line;
            for (int number = 1; std::getline(lines, line); ++number)
                for (const unsigned long literal : decimalLiterals(line))
                    EXPECT_EQ(ids.count(literal), 0u)
                        << std::filesystem::relative(entry.path(), root).string() << ":" << number
                        << " writes the id " << literal
                        << " as a number; name it from resources/CommandId.inc or StringTable.inc";
        }
    }
    // A wrong source folder would yield few or no files and no failures, so a minimum count proves
    // that the search took place.
    EXPECT_GT(filesRead, 100);
}

} // namespace talvor
