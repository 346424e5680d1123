// Eight threads parse pages into the one database while a reader walks their trees under the
// write mutex; run under ThreadSanitizer too.

#include "parsers/java/TAdvNode.h"
#include "platform/SingleLock.h"
#include "sourcemodel/HtmlSource.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

// The page depends on n, in the script's number and in the count of div lines: 20 + n % 7, so page
// 0 has 20 and page 6 has 26. Trees mixed up between files would therefore show as a mismatch. The
// unclosed p, the stray bogus end tag and the lone quote add irregular markup.
std::string page(int n) {
    std::string text =
        "<html>\n<head><script>var x = " + std::to_string(n) + " / 2; // </script>\n</script></head>\n";
    text += "<body>\n";
    for (int i = 0; i < 20 + n % 7; ++i)
        text += "<div id=\"d" + std::to_string(i) + "\"><p>text <b>" + std::to_string(i) + "</b></div>\n";
    text += "<% if (a > b) { %><br><% } %></bogus>\n\"</body>\n</html>\n";
    return text;
}

// Every node with its range, each level's children in order, then the unmatched end tags and the
// diagnostics; read under the write mutex.
std::string describe(HtmlTagTree& tree) {
    std::string out;
    std::vector<NodeRef> stack;
    // The reader can get here before a file's first parse, so a missing root must be allowed for.
    // The root itself isn't written, only what is below it.
    if (tree.root())
        stack.push_back(tree.root()->getFirstChild());
    while (!stack.empty()) {
        NodeRef node = stack.back();
        stack.pop_back();
        if (!node)
            continue;
        const auto& tag = *TAdvNode::from(node);
        out += tag.getText() + ' ' + std::to_string(tag.getStartLine()) + ':' +
               std::to_string(tag.getStartColumn()) + '-' + std::to_string(tag.getEndLine()) + ':' +
               std::to_string(tag.getEndColumn()) + '\n';
        // The sibling goes on the stack first so that the child comes off first: a node's whole
        // subtree is written before its next sibling. Null references are pushed too and skipped
        // when popped.
        stack.push_back(node->getNextSibling());
        stack.push_back(node->getFirstChild());
    }
    for (const antlr::RefToken& end : tree.unmatchedEndTags)
        out += "unmatched " + end->getText() + '\n';
    for (const ParseError& error : tree.diagnostics)
        out += error.message + '\n';
    return out;
}

TEST(HtmlSourceConcurrencyTest, EightThreadsParseIntoOneDatabase) {
    constexpr int kThreads = 8;
    constexpr int kFiles = 64;
    std::vector<std::string> expected;
    for (int i = 0; i < kFiles; ++i) {
        // One thread parses each page alone first; these descriptions are what the parallel parses
        // must reproduce.
        HtmlSource alone;
        std::istringstream in(page(i));
        ASSERT_TRUE(alone.parseStream(in, "p.html", 8, nullptr, 0, 0));
        expected.push_back(describe(*alone.getTagTree()));
    }
    std::vector<std::unique_ptr<HtmlSource>> files;
    for (int i = 0; i < kFiles; ++i)
        files.push_back(std::make_unique<HtmlSource>());

    std::atomic<bool> parsing{true};
    std::atomic<int> failures{0};
    std::thread reader([&] {
        while (parsing.load()) {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            for (const auto& file : files)
                describe(*file->getTagTree());
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                // Thread t takes every eighth file: thread 3 has 3, 11 and so on up to 59. No two
                // threads share a file, but each file is parsed three times, so trees are replaced
                // while the reader is at work.
                for (int i = t; i < kFiles; i += kThreads) {
                    std::istringstream in(page(i));
                    if (!files[i]->parseStream(in, "p.html", 8, nullptr, 0, 0))
                        ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The reader loops until this flag falls. Joining it before clearing the flag would wait for
    // ever.
    parsing = false;
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(describe(*files[i]->getTagTree()), expected[i]) << "file " << i;
}

} // namespace

} // namespace talvor
