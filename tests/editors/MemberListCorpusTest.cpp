// Member-list insertion as a developer types it, over JUnit 4's main sources (with Debian's hamcrest)
// and a fixture of generic, array, varargs and abstract-superclass shapes (tests/fixtures/assist/shapes):
// at every member access in code the name is cut back to its first one, two and three letters,
// whatever other names share them; the engine lists the members there, the file parsed from the cut
// text as the view's worker parses it; the entry of the name is the highlighted one (the list's
// first match, or the one the user moves to); the character the source goes on with closes the list
// as the control decides (FillUpChoice) and the view inserts the entry (CompletionInsertion). The
// text must come back as written, and javac decides what compiles (a text that did not is compiled in
// a copy of the tree: its file must give javac no other errors than before). The fixture's sweep runs
// twice, with the same figures.

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "editing/FillUpChoice.h"
#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"
#include "editors/assist/CodeAssistContext.h"
#include "editors/assist/CompletionInsertion.h"
#include "editors/assist/SourceFileDocument.h"
#include "sourcemodel/SourcePathModel.h"
#include "support/JavaCorpus.h"
#include "support/JdkLoadedTest.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;

constexpr int kOperatorStyle = 10;
// javac runs over copies holding one changed text per file; past this many rounds a text that did
// not come back as written counts as not compiling.
constexpr std::size_t kMaxCompileRounds = 12;

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

bool isNameCharacter(char c) {
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// One member access: the name after a "." in code, and what follows it.
struct Access {
    int nameStart = 0;
    std::string name;
};

// What the developer types after the name to close the list, and the text it stands for in the source:
// "(" before arguments, "." after a call without arguments ("()." in the source) or after a field, a
// blank, "[" and ">" after a field or a class.
struct Closing {
    char ch;
    std::string written;
};

std::vector<Closing> closingsAfter(const std::string& rest) {
    std::vector<Closing> closings;
    if (rest.starts_with("("))
        closings.push_back({'(', "("});
    if (rest.starts_with("()."))
        closings.push_back({'.', "()."});
    for (const char c : {'.', ' ', '[', '>'}) {
        if (!rest.empty() && rest[0] == c)
            closings.push_back({c, std::string(1, c)});
    }
    return closings;
}

// The member accesses of a file: a code-styled "." between a name, ")" or "]" and a name, outside the
// package and import declarations.
std::vector<Access> accessesOf(const std::string& source) {
    MemoryTextModel text(source);
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    FoldData folds;
    styler.style(text, folds, 0, text.length());
    std::vector<Access> accesses;
    for (int p = 1; p + 1 < text.length(); ++p) {
        const char before = source[static_cast<std::size_t>(p - 1)];
        if (source[static_cast<std::size_t>(p)] != '.' || text.styleAt(p) != kOperatorStyle ||
            !isNameStart(source[static_cast<std::size_t>(p + 1)]) ||
            !(isNameCharacter(before) || before == ')' || before == ']'))
            continue;
        const int lineStart = text.lineStart(text.lineFromPosition(p));
        const std::string line =
            source.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(p - lineStart));
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos &&
            (line.compare(first, 7, "import ") == 0 || line.compare(first, 8, "package ") == 0))
            continue;
        Access access;
        access.nameStart = p + 1;
        std::size_t end = static_cast<std::size_t>(p + 1);
        while (end < source.size() && isNameCharacter(source[end]))
            ++end;
        access.name = source.substr(static_cast<std::size_t>(p + 1), end - static_cast<std::size_t>(p + 1));
        accesses.push_back(std::move(access));
    }
    return accesses;
}

// The entries as the control holds them: the list's lines without their image marks.
std::vector<std::string> entriesOf(const std::string& listText) {
    std::vector<std::string> entries;
    for (std::size_t from = 0; from <= listText.size() && !listText.empty();) {
        std::size_t to = listText.find('\n', from);
        if (to == std::string::npos)
            to = listText.size();
        std::string entry = listText.substr(from, to - from);
        if (const std::size_t mark = entry.rfind('?'); mark != std::string::npos &&
                                                       mark + 2 == entry.size() &&
                                                       std::isdigit(static_cast<unsigned char>(entry.back())))
            entry.erase(mark);
        entries.push_back(std::move(entry));
        from = to + 1;
    }
    return entries;
}

// The entry the developer takes for the name closed with `closing`: a call without arguments (none
// declared, or only a variable-arity one) for "." after "()", a method for "(", else the entry that is
// no method; the first of the name otherwise.
int entryOf(const std::vector<CodeCompletionSuggestion>& suggestions, const std::string& name,
            const Closing& closing) {
    int firstOfName = -1;
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
        const CodeCompletionSuggestion& s = suggestions[i];
        if (CompletionInsertion::nameOf(s) != name)
            continue;
        const bool method = s.insertText.ends_with("()");
        const bool fits = closing.written == "()." ? method && s.callableWithoutArguments
                          : closing.written == "(" ? method
                                                   : !method;
        if (fits)
            return static_cast<int>(i);
        if (firstOfName < 0)
            firstOfName = static_cast<int>(i);
    }
    return closing.written == "()." ? -1 : firstOfName;
}

struct Figures {
    int tried = 0;
    int offered = 0;
    int asWritten = 0;
    int compiling = 0;
    // Of the places whose entry the list offered, those that compile.
    int offeredCompiling = 0;
    std::map<char, int> triedBy;
    std::map<char, int> compilingBy;
    bool operator==(const Figures&) const = default;
};

// One place tried: the text it left when it did not come back as written.
struct Miss {
    std::string relative;
    std::string text;
    char closing;
    std::string what;
    bool offered;
};

// A source tree the sweep runs over: its files parsed into a project over the JDK and its class path.
class Tree {
public:
    Tree(const fs::path& root, const std::string& classPath) : root_(root), classPath_(classPath) {
        if (!classPath.empty()) {
            PathList paths;
            paths.push_back(String(classPath).value());
            project_.setClasspath(paths, 0);
            EXPECT_TRUE(project_.waitForThreads(kBootstrapLoadTimeoutMs));
        }
        std::string error;
        EXPECT_TRUE(sources_.load({root.string()}, 4, error,
                                  [](const std::string& path, const std::string& message) {
                                      ADD_FAILURE() << path << ": " << message;
                                  }))
            << error;
        files_ = testsupport::javaFilesBelow(root);
        before_ = testsupport::javacErrors(root, root.parent_path() / (root.filename().string() + "-classes"),
                                           classPath);
    }

    // Tries every place of every file; the misses go to `misses`.
    Figures sweep(std::vector<Miss>& misses) {
        Figures figures;
        for (const std::string& file : files_) {
            const std::string original = testsupport::readFileBytes(file);
            const SourcePathModel::FileRef model = sources_.find(file);
            if (!model) {
                ADD_FAILURE() << file << " has no model";
                continue;
            }
            SourceFileDocument document(AssistDocument::FileRef(model.get()), 0);
            CodeAssistContext context(document, nullptr, nullptr);
            for (const Access& access : accessesOf(original)) {
                const std::string rest =
                    original.substr(static_cast<std::size_t>(access.nameStart) + access.name.size());
                for (const Closing& closing : closingsAfter(rest)) {
                    for (std::size_t typed = 1; typed <= 3 && typed <= access.name.size(); ++typed)
                        tryPlace(file, original, access, typed, closing, context, figures, misses);
                }
            }
            // The model back to the file as written, for the files after it.
            MemoryTextModel text(original);
            text.setTabWidth(4);
            document.reparse(text, ++tick_, false, nullptr);
        }
        return figures;
    }

    // javac over copies of the tree, each changed file holding one text that did not come back as
    // written (the copies compiled in one run): those that compile as the tree did.
    int compilingMisses(const std::vector<Miss>& misses, std::map<char, int>& byClosing, int& offered) {
        std::map<std::string, std::vector<const Miss*>> byFile;
        for (const Miss& miss : misses)
            byFile[miss.relative].push_back(&miss);
        std::vector<std::map<std::string, const Miss*>> rounds;
        std::vector<testsupport::JavacJob> jobs;
        for (std::size_t round = 0; round < kMaxCompileRounds; ++round) {
            std::map<std::string, const Miss*> changed;
            for (const auto& [relative, list] : byFile)
                if (round < list.size())
                    changed[relative] = list[round];
            if (changed.empty())
                break;
            const fs::path copy = root_.parent_path() / ("round-" + std::to_string(round));
            fs::remove_all(copy);
            for (const std::string& file : files_) {
                const std::string relative = fs::relative(file, root_).string();
                fs::create_directories((copy / relative).parent_path());
                const auto it = changed.find(relative);
                testsupport::writeFileBytes(copy / relative, it != changed.end()
                                                                 ? it->second->text
                                                                 : testsupport::readFileBytes(file));
            }
            rounds.push_back(std::move(changed));
            jobs.push_back(
                {copy, root_.parent_path() / ("round-classes-" + std::to_string(round)), classPath_, {}});
        }
        const std::vector<std::multiset<std::string>> errorsOfRound = testsupport::javacErrorsOfEach(jobs);
        int compiling = 0;
        for (std::size_t round = 0; round < rounds.size(); ++round) {
            const std::multiset<std::string>& errors = errorsOfRound[round];
            for (const auto& [relative, miss] : rounds[round]) {
                const auto ofFile = [&, &relative = relative](const std::multiset<std::string>& all) {
                    std::multiset<std::string> mine;
                    for (const std::string& error : all)
                        if (error.starts_with(relative + ": "))
                            mine.insert(error);
                    return mine;
                };
                if (ofFile(errors) == ofFile(before_)) {
                    ++compiling;
                    ++byClosing[miss->closing];
                    if (miss->offered)
                        ++offered;
                }
            }
        }
        return compiling;
    }

    bool compilesAsWritten() const { return before_.empty(); }

private:
    void tryPlace(const std::string& file, const std::string& original, const Access& access,
                  std::size_t typed, const Closing& closing, CodeAssistContext& context, Figures& figures,
                  std::vector<Miss>& misses) {
        ++figures.tried;
        ++figures.triedBy[closing.ch];
        const std::string relative = fs::relative(file, root_).string();
        const auto miss = [&](const std::string& text, const std::string& what, bool offered) {
            misses.push_back(Miss{relative, text, closing.ch, what, offered});
        };
        // The name typed up to `typed` letters, the caret after them, the rest of the line still there.
        std::string cut = original;
        const std::size_t caret = static_cast<std::size_t>(access.nameStart) + typed;
        cut.erase(caret, access.name.size() - typed + closing.written.size());
        MemoryTextModel text(cut);
        text.setTabWidth(4);
        const int position = static_cast<int>(caret);
        context.run(CodeAssistContext::kMemberList, false, text, ++tick_, text.lineFromPosition(position),
                    text.column(position), 0, false, true);
        const std::vector<CodeCompletionSuggestion> suggestions = context.getSuggestions();
        const int chosen = entryOf(suggestions, access.name, closing);
        const std::string where = relative + ":" + std::to_string(text.lineFromPosition(position) + 1) + " " +
                                  access.name.substr(0, typed) + "|" + closing.ch;
        if (chosen < 0) {
            miss(cut, where + ": no entry " + access.name, false);
            return;
        }
        ++figures.offered;
        const std::vector<std::string> entries = entriesOf(context.getCompletionText());
        const int committed = FillUpChoice::entryToCommit(entries, access.name.substr(0, typed), chosen);
        if (committed < 0) {
            text.insertText(position, std::string(1, closing.ch));
        } else {
            const CompletionInsertion::Edit edit =
                CompletionInsertion::choose(text, position, access.nameStart,
                                            suggestions[static_cast<std::size_t>(committed)], closing.ch);
            CompletionInsertion::apply(text, edit);
            if (!edit.consumed)
                text.insertText(edit.caret, std::string(1, closing.ch));
        }
        const std::string result(text.characters());
        if (result == original) {
            ++figures.asWritten;
            ++figures.offeredCompiling;
            ++figures.compiling;
            ++figures.compilingBy[closing.ch];
            return;
        }
        miss(result, where + (committed < 0 ? ": nothing inserted" : ": written otherwise"), true);
    }

    fs::path root_;
    std::string classPath_;
    PackageManager project_;
    SourcePathModel sources_{project_};
    std::vector<std::string> files_;
    std::multiset<std::string> before_;
    std::uint64_t tick_ = 0;
};

class MemberListCorpusTest : public testsupport::JdkLoadedTest {
protected:
    // Sweeps the tree `times` times; the figures are printed and must be the same each time. Every
    // place whose entry the list offers must compile; with `everyNameListed` every place must offer it.
    static void sweep(Tree& tree, const std::string& name, int times, bool everyNameListed) {
        std::vector<Figures> figures(static_cast<std::size_t>(times));
        for (Figures& run : figures) {
            std::vector<Miss> misses;
            run = tree.sweep(misses);
            run.compiling += tree.compilingMisses(misses, run.compilingBy, run.offeredCompiling);
            for (const Miss& miss : misses)
                std::cout << "  " << miss.what << '\n';
            std::cout << name << ": places tried " << run.tried << ", entry offered " << run.offered
                      << " (compiling " << run.offeredCompiling << "), written as before " << run.asWritten
                      << ", compiling " << run.compiling << " (";
            for (const auto& [closing, count] : run.triedBy)
                std::cout << " \"" << closing << "\" " << run.compilingBy[closing] << "/" << count;
            std::cout << " )\n";
        }
        for (const Figures& again : figures)
            EXPECT_EQ(again, figures[0]) << "a later sweep gave other figures";
        EXPECT_GT(figures[0].offered, 0);
        EXPECT_EQ(figures[0].offeredCompiling, figures[0].offered) << "offered entries that do not compile";
        if (everyNameListed) {
            EXPECT_EQ(figures[0].compiling, figures[0].tried) << "places that do not compile";
        }
    }
};

TEST_F(MemberListCorpusTest, JUnitMemberCallsCompileWhateverPrefixIsTypedAndWhicheverCharacterCloses) {
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    Tree tree(junit.root(), testsupport::kHamcrestJar);
    // Once here (its thousands of places take minutes); the figures printed are the same run after run.
    // Some names are not in the list at their place (a class literal, a qualified this, a member
    // after a cast in a text cut short): those places are printed as "no entry".
    sweep(tree, "JUnit 4", 1, false);
}

TEST_F(MemberListCorpusTest, GenericArrayVarargsAndInheritedShapesCompileAfterEveryPrefix) {
    testsupport::TemporaryFolder folder;
    const fs::path root = folder.path() / "shapes";
    fs::copy(fs::path(TALVOR_FIXTURES_DIR) / "assist" / "shapes", root, fs::copy_options::recursive);
    Tree tree(root, "");
    ASSERT_TRUE(tree.compilesAsWritten());
    sweep(tree, "shapes", 2, true);
}

} // namespace

} // namespace talvor
