// The code-assistance engine over a parsed fixture: the member lists with their image records, the
// tips and call-tip pages, the request kinds, the re-parse of an outdated model, stops (also while
// the write lock is awaited) and failures that leave no lock held. Positions are marked in
// tests/fixtures/assist/Members.java: /*.name*/ is a caret just after a ".", /*@name*/ stands before
// a name.

#include "editors/assist/CodeAssistContext.h"
#include "ParsedAssistDocument.h"
#include "core/FileUtils.h"
#include "core/TimeHelpers.h"
#include "editing/MemoryTextModel.h"
#include "platform/SingleLock.h"
#include "support/SourceMarkers.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

std::vector<std::string> entriesOf(const std::string& list) {
    std::vector<std::string> entries;
    std::istringstream in(list);
    for (std::string entry; std::getline(in, entry, '\n');)
        entries.push_back(entry);
    return entries;
}

bool contains(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

bool anyStartsWith(const std::vector<std::string>& entries, const std::string& prefix) {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
}

class CodeAssistContextTest : public ::testing::Test {
protected:
    CodeAssistContextTest()
        : source(testsupport::assistFixture("Members.java")), markers(source), text(source),
          document("/src/demo/Members.java"), context(document, &states, &stop) {}

    // Editor positions (from 0) of a marker.
    std::pair<int, int> caret(const std::string& name) const {
        const auto [line, column] = markers.caret(name);
        return {line - 1, column - 1};
    }
    std::pair<int, int> at(const std::string& name) const {
        const auto [line, column] = markers.at(name);
        return {line - 1, column - 1};
    }

    // At a caret marker, or with `atName` at a name marker.
    void memberList(const std::string& marker, bool scopeOnly = false, bool afterDot = true,
                    bool atName = false) {
        const auto [line, column] = atName ? at(marker) : caret(marker);
        context.run(CodeAssistContext::kMemberList, false, text, tick, line, column, 0, scopeOnly, afterDot);
    }
    void tip(const std::string& marker, int callTipMode = 0) {
        const auto [line, column] = at(marker);
        context.run(CodeAssistContext::kTip, false, text, tick, line, column, callTipMode, false, false);
    }

    std::string source;
    testsupport::SourceMarkers markers;
    MemoryTextModel text;
    std::uint64_t tick = std::max<std::uint64_t>(getProcessUptimeMs(), 1);
    testsupport::ParsedAssistDocument document;
    CodeAssistContext::RequestStates states;
    ThreadStopSync stop;
    CodeAssistContext context;
};

struct ListCase {
    const char* marker;
    std::vector<std::string> present;
    std::vector<std::string> absentPrefixes;
};

TEST_F(CodeAssistContextTest, MemberListsCarryTypesAndImagesEntryByEntry) {
    const std::vector<ListCase> cases = {
        {"this",
         {"count  -  int?7", "label  -  String?5", "LIMIT  -  int?6", "secret()  -  int?2",
          "over()  -  void?4", "over(int a)  -  void?4", "numbers()  -  int[]?4", "self()  -  Members?4",
          "use(Members[][] grid, Members other)  -  void?4", "spread(int[] values)  -  void?4",
          "spread(String first, Object[] rest)  -  void?4"},
         {"Members", "<init>"}},
        {"other", {"count  -  int?7", "secret()  -  int?2"}, {}},
        {"index", {"count  -  int?7", "self()  -  Members?4"}, {}},
        {"call", {"count  -  int?7", "over(String s, int b)  -  void?4"}, {}},
        {"chain", {"count  -  int?7"}, {}},
        {"ctorArgument", {"count  -  int?7", "self()  -  Members?4"}, {}},
        // Only static members, and none that is private or protected, can be imported.
        {"staticImport", {"shared  -  int?7"}, {"LIMIT", "hidden", "count", "secret"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.marker);
        memberList(c.marker);
        const std::vector<std::string> entries = entriesOf(context.getCompletionText());
        for (const std::string& entry : c.present)
            EXPECT_TRUE(contains(entries, entry)) << entry << " in\n" << context.getCompletionText();
        for (const std::string& prefix : c.absentPrefixes)
            EXPECT_FALSE(anyStartsWith(entries, prefix)) << prefix << " in\n" << context.getCompletionText();
        // Entry i belongs to suggestion i, which inserts the member's name; a method's with "()",
        // the caret between them when it takes arguments. One may be called without any when it
        // declares none or only a variable-arity one.
        const std::vector<CodeCompletionSuggestion> suggestions = context.getSuggestions();
        ASSERT_EQ(suggestions.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string name = suggestions[i].insertText;
            const bool call = name.size() > 2 && name.compare(name.size() - 2, 2, "()") == 0;
            if (call)
                name.resize(name.size() - 2);
            EXPECT_EQ(entries[i].rfind(name + (call ? "(" : ""), 0), 0U) << entries[i] << " / " << name;
            EXPECT_TRUE(suggestions[i].text.empty());
            const bool arguments = call && entries[i].rfind(name + "()", 0) != 0;
            EXPECT_EQ(suggestions[i].caretOffset, arguments ? -1 : 0) << entries[i];
            // The fixture's one method of a single variable-arity parameter (shown as an array).
            const bool onlyVariableArity = entries[i].rfind("spread(int[] values)", 0) == 0;
            EXPECT_EQ(suggestions[i].callableWithoutArguments, call && (!arguments || onlyVariableArity))
                << entries[i];
        }
        EXPECT_EQ(context.getTypeSeparator(), '?');
    }
}

TEST_F(CodeAssistContextTest, AnUnresolvedExpressionOrADotWithoutExpressionStoresNothing) {
    memberList("this");
    ASSERT_FALSE(context.getCompletionText().empty());
    memberList("unresolved");
    EXPECT_EQ(context.getCompletionText(), "");
    EXPECT_TRUE(context.getSuggestions().empty());
    memberList("this");
    // afterDot at a place with no "." before it: no node, nothing listed.
    memberList("scope", false, true, true);
    EXPECT_EQ(context.getCompletionText(), "");
    EXPECT_TRUE(context.getSuggestions().empty());
}

TEST_F(CodeAssistContextTest, ScopeOnlyListsWhatIsVisibleThereButNothingAfterADot) {
    memberList("scope", true, false, true);
    const std::vector<std::string> entries = entriesOf(context.getCompletionText());
    for (const char* entry : {"count  -  int?7", "other  -  Members?7", "grid  -  Members[][]?7",
                              "v  -  int?7", "secret()  -  int?2", "Members?1", "Inner?1"})
        EXPECT_TRUE(contains(entries, entry)) << entry << " in\n" << context.getCompletionText();
    memberList("scope", true, true, true);
    EXPECT_EQ(context.getCompletionText(), "");
}

TEST_F(CodeAssistContextTest, TipsDescribeLabelsSymbolsAndWhatCannotBeEvaluated) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"label", "label outer"},
        {"undefined", "Cannot evaluate expression"},
        {"count", "int demo.Members.count"},
        // A source field's literal initial value, as written.
        {"labelField", "String demo.Members.label = \"x\""},
        {"selfCall", "Members demo.Members.self()"},
    };
    for (const auto& [marker, expected] : cases) {
        SCOPED_TRACE(marker);
        tip(marker);
        EXPECT_EQ(context.getTipText(), expected);
    }
    // White space: no node, and the tip of the previous request is gone.
    const auto [line, column] = at("scope");
    context.run(CodeAssistContext::kTip, false, text, tick, line, column - 3, 0, false, false);
    EXPECT_EQ(context.getTipText(), "");
}

TEST_F(CodeAssistContextTest, CallTipsPageThroughOverloadsInTheShortForm) {
    tip("over", 1);
    EXPECT_EQ(context.getTipCount(), 3);
    context.splitCallTipPages();
    const std::vector<std::string> pages = context.getCallTipPages();
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(pages[0], "\0011 of 3\002 void over()");
    // In the order of the sorted candidates.
    EXPECT_EQ(pages[1], "\0012 of 3\002 void over(String s, int b)");
    EXPECT_EQ(pages[2], "\0013 of 3\002 void over(int a)");
    EXPECT_EQ(context.getCallTipPage(), 1);

    tip("selfCall", 1);
    context.splitCallTipPages();
    EXPECT_EQ(context.getCallTipPages(), std::vector<std::string>{"Members self()"});
    EXPECT_EQ(context.getCallTipPage(), 1);
}

// A call tip reads the member through the receiver's type arguments, with the parameters' names,
// as the member list shows it: an interface and a class, one and two levels, several type
// arguments, a wildcard, a supertype's arguments for a call without a receiver.
TEST(CodeAssistCallTips, CallTipsReadTheReceiversTypeArguments) {
    const std::string source =
        "package demo;\n"
        "class Item {}\n"
        "interface Box<T> { boolean add(T item); T get(); }\n"
        "interface Pair<K, V> { V put(K key, V value); }\n"
        "class Store<T> implements Box<T> {\n"
        "    public boolean add(T item) { return true; }\n"
        "    public T get() { return null; }\n"
        "}\n"
        "class Shelf<E> extends Store<E> {}\n"
        "class Items extends Store<Item> {\n"
        "    void f(Box<Item> box, Store<Item> store, Shelf<Item> shelf, Pair<Store<Item>, Item> p,\n"
        "           Box<? extends Item> some) {\n"
        "        box./*@box*/add(null);\n"
        "        store./*@store*/add(null);\n"
        "        shelf./*@shelf*/add(null);\n"
        "        p./*@pair*/put(null, null);\n"
        "        some./*@some*/get();\n"
        "        /*@own*/add(null);\n"
        "    }\n"
        "}\n";
    const struct {
        const char* marker;
        const char* tip;
    } cases[] = {
        {"box", "boolean add(demo.Item item)"},
        {"store", "boolean add(demo.Item item)"},
        {"shelf", "boolean add(demo.Item item)"},
        {"pair", "demo.Item put(demo.Store<demo.Item> key, demo.Item value)"},
        {"some", "demo.Item get()"},
        {"own", "boolean add(demo.Item item)"},
    };
    const testsupport::SourceMarkers markers(source);
    const MemoryTextModel text(source);
    testsupport::ParsedAssistDocument document("/src/demo/Items.java");
    CodeAssistContext context(document, nullptr, nullptr);
    const std::uint64_t tick = std::max<std::uint64_t>(getProcessUptimeMs(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        const auto [line, column] = markers.at(c.marker);
        context.run(CodeAssistContext::kTip, false, text, tick, line - 1, column - 1, 1, false, false);
        EXPECT_EQ(context.getTipText(), c.tip);
    }
}

TEST_F(CodeAssistContextTest, ReparseRunsOnlyForAnOutdatedModel) {
    context.run(CodeAssistContext::kReparse, false, text, tick, 0, 0, 0, false, false);
    EXPECT_EQ(document.reparses.load(), 1);
    EXPECT_TRUE(context.isModelCurrent(tick));
    context.run(CodeAssistContext::kReparse, false, text, tick, 0, 0, 0, false, false);
    EXPECT_EQ(document.reparses.load(), 1);
    EXPECT_FALSE(context.isModelCurrent(tick + 1));
    // Any other kind acts as a re-parse.
    context.run(7, false, text, tick + 1, 0, 0, 0, false, false);
    EXPECT_EQ(document.reparses.load(), 2);
}

TEST_F(CodeAssistContextTest, APendingHoverRequestKeepsItsPosition) {
    context.requestHover(3, 4);
    context.requestHover(8, 9);
    EXPECT_EQ(states.hoverState.load(), 1);
    EXPECT_EQ(context.hoverLine, 3);
    EXPECT_EQ(context.hoverColumn, 4);
    states.hoverState = 0;
    context.requestHover(8, 9);
    EXPECT_EQ(context.hoverLine, 8);
}

TEST_F(CodeAssistContextTest, AStopWhileTheWriteLockIsAwaitedEndsWithNothingStoredAndNoLockHeld) {
    tip("count");
    ASSERT_EQ(context.getTipText(), "int demo.Members.count");
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    while (!holding)
        std::this_thread::yield();
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        const auto [line, column] = at("selfCall");
        context.run(CodeAssistContext::kTip, false, text, tick, line, column, 0, false, false);
        ended = true;
    });
    // The worker is inside the lock wait (or before it): the stop must end it while the lock stays held.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(ended.load());
    EXPECT_TRUE(stop.stopThreading(1000));
    worker.join();
    EXPECT_TRUE(ended.load());
    release = true;
    holder.join();
    EXPECT_EQ(context.getTipText(), "");
    // The lock is free for anyone.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex);
    EXPECT_TRUE(writing.lock(0));
}

TEST_F(CodeAssistContextTest, AFailingReparsePassesOnWithNoLockHeld) {
    document.beforeReparse = [] { throw "model failure"; };
    const auto [line, column] = at("count");
    EXPECT_THROW(context.run(CodeAssistContext::kTip, false, text, tick, line, column, 0, false, false),
                 const char*);
    EXPECT_FALSE(SymbolsLockState::global().writeMutex.isHeldByCurrentThread());
    std::thread other([] {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex);
        EXPECT_TRUE(writing.lock(0));
    });
    other.join();
}

// A request whose text is older than the one the model was parsed from (its worker came late)
// stores nothing: its line and column point into a text that is gone.
TEST_F(CodeAssistContextTest, ARequestOnATextOlderThanTheModelsStoresNothing) {
    text.insertText(0, "// typed\n");
    const testsupport::SourceMarkers edited{std::string(text.characters())};
    const auto [line, column] = edited.caret("this");
    context.run(CodeAssistContext::kMemberList, false, text, tick + 5, line - 1, column - 1, 0, false, true,
                2);
    const std::optional<CodeAssistContext::MemberList> newer = context.memberList(2);
    ASSERT_TRUE(newer && newer->text.find("count  -  int?7") != std::string::npos);
    // The older text's request: the place of "this." there is the line above in the model.
    const MemoryTextModel older(source);
    const auto [oldLine, oldColumn] = caret("this");
    context.run(CodeAssistContext::kMemberList, false, older, tick + 1, oldLine, oldColumn, 0, false, true,
                1);
    EXPECT_FALSE(context.memberList(1).has_value());
    EXPECT_EQ(context.getCompletionText(), newer->text);
    EXPECT_EQ(context.getSuggestions().size(), newer->suggestions.size());
    EXPECT_EQ(document.reparses.load(), 1) << "the model is never parsed back to an older text";
}

// Two requests on one text whose workers both got past their start before either evaluates (the
// write lock held meanwhile), then evaluate in either order: the list stored has every entry with its
// own suggestion, none of the other request's answer.
TEST_F(CodeAssistContextTest, AnotherRequestEvaluatedInBetweenLeavesTheStoredListWhole) {
    memberList("this"); // the model is parsed: the requests below only evaluate
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "the older evaluates first" : "the newer evaluates first");
        const std::uint64_t older = olderFirst ? 10 : 20;
        const std::uint64_t newer = older + 1;
        std::optional<platform::SingleLock> writing(std::in_place, SymbolsLockState::global().writeMutex);
        ASSERT_TRUE(writing->lock(1000));
        auto request = [&](const std::string& marker, std::uint64_t number) {
            return std::thread([this, marker, number] {
                const auto [line, column] = caret(marker);
                context.run(CodeAssistContext::kMemberList, false, text, tick, line, column, 0, false, true,
                            number);
            });
        };
        // Each worker has claimed the list (stored its number) before the next starts; all then wait for
        // the lock.
        auto claimed = [&](std::uint64_t number) {
            while (!context.memberList(number))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        // The older request lists all of Members' members, the newer only its statics.
        std::thread first = request(olderFirst ? "this" : "staticImport", olderFirst ? older : newer);
        claimed(olderFirst ? older : newer);
        std::thread second = request(olderFirst ? "staticImport" : "this", olderFirst ? newer : older);
        if (olderFirst)
            claimed(newer);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the older one, refused or waiting
        writing.reset();
        first.join();
        second.join();
        // Whichever stored last, its text comes with its own entries only (the view asks again when
        // the stored list is not its newest request's).
        std::optional<CodeAssistContext::MemberList> list = context.memberList(newer);
        if (!list)
            list = context.memberList(older);
        ASSERT_TRUE(list.has_value());
        const std::vector<std::string> entries = entriesOf(list->text);
        EXPECT_TRUE(contains(entries, "shared  -  int?7")) << list->text;
        // Only the older request's list (all members, at "this.") holds the instance field.
        EXPECT_EQ(anyStartsWith(entries, "count"), list->request == older) << list->text;
        ASSERT_EQ(list->suggestions.size(), entries.size()) << list->text;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::string name = list->suggestions[i].insertText;
            if (const std::size_t call = name.find('('); call != std::string::npos)
                name.resize(call);
            EXPECT_EQ(entries[i].rfind(name, 0), 0U) << entries[i] << " / " << name;
        }
        EXPECT_EQ(context.getSuggestions().size(), entries.size());
    }
}

// Another parse puts the tree of another text into the model (the project's background parse of an
// older snapshot, a command's parse): before a request, between its parse and its evaluation, or
// after each of its parses. The request answers for its own text or stores nothing, never from the
// other text's tree (there its place is a line off).
TEST_F(CodeAssistContextTest, AnotherTextParsedIntoTheModelMeanwhileIsNeverAnswered) {
    const std::string other = "// typed\n" + source;
    const auto parseOther = [&] {
        std::istringstream in(other);
        document.file().parseEditorText(in, 4, nullptr, 0, 0);
    };
    const auto [line, column] = caret("this");
    struct Case {
        const char* when;
        int otherParses; // after the request's own parses; -1: once before the request
        bool answered;
    };
    const Case cases[] = {{"before the request", -1, true},
                          {"between its parse and its evaluation", 1, true},
                          {"after each of its parses", 1000, false}};
    std::uint64_t request = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        ++request;
        int left = c.otherParses;
        document.afterReparse = [&] {
            if (left > 0) {
                --left;
                parseOther();
            }
        };
        if (c.otherParses < 0) {
            memberList("this");
            parseOther();
        } else {
            ++tick; // a text the model was not parsed from
        }
        context.run(CodeAssistContext::kMemberList, false, text, tick, line, column, 0, false, true, request);
        const std::optional<CodeAssistContext::MemberList> list = context.memberList(request);
        if (c.answered) {
            ASSERT_TRUE(list.has_value());
            EXPECT_TRUE(contains(entriesOf(list->text), "count  -  int?7")) << list->text;
        } else {
            EXPECT_FALSE(list && !list->text.empty()) << list->text;
        }
        document.afterReparse = nullptr;
    }
}

TEST_F(CodeAssistContextTest, RequestsAfterAnEditReparseTheSnapshotFirst) {
    memberList("this");
    ASSERT_TRUE(contains(entriesOf(context.getCompletionText()), "count  -  int?7"));
    // A new field typed into the text: the next request sees it.
    const int at = static_cast<int>(source.find("    public static int shared;"));
    text.insertText(at, "    public long added;\n");
    const testsupport::SourceMarkers edited{std::string(text.characters())};
    const auto [line, column] = edited.caret("this");
    context.run(CodeAssistContext::kMemberList, false, text, tick + 5, line - 1, column - 1, 0, false, true);
    EXPECT_TRUE(contains(entriesOf(context.getCompletionText()), "added  -  long?7"))
        << context.getCompletionText();
    EXPECT_EQ(document.reparses.load(), 2);
}

} // namespace

} // namespace talvor
