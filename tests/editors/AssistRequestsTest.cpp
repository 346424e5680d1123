// The worker bodies of code assistance on threads: requests over snapshots while the view's text is
// edited, each outcome posted with its snapshot's tick; a stop that refuses new workers and ends
// running ones; a failing model caught with no lock held; several views' workers beside a
// background parse of another file.

#include "editors/assist/AssistRequests.h"
#include "ParsedAssistDocument.h"
#include "core/FileUtils.h"
#include "core/TimeHelpers.h"
#include "editing/MemoryTextModel.h"
#include "platform/PostedCallQueue.h"
#include "platform/SingleLock.h"
#include "support/SourceMarkers.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

// One editor view: its text, document, context, stop synchroniser and workers.
struct View {
    explicit View(const std::string& source, const std::string& path)
        : text(source), document(path), context(document, &states, &stop),
          requests(context, stop, posted, &states) {
        const testsupport::SourceMarkers markers(source);
        const auto [line, column] = markers.caret("this");
        context.completionLine = line - 1;
        context.completionColumn = column - 1;
        context.afterDot = true;
        const auto [hoverLine, hoverColumn] = markers.at("count");
        context.hoverLine = hoverLine - 1;
        context.hoverColumn = hoverColumn - 1;
    }

    // What the UI thread hands a worker: a copy of the text as it is now.
    AssistRequests::Snapshot snapshot() {
        return AssistRequests::Snapshot{std::make_shared<const MemoryTextModel>(text.characters()), ++tick};
    }

    MemoryTextModel text;
    std::uint64_t tick = std::max<std::uint64_t>(getProcessUptimeMs(), 1);
    testsupport::ParsedAssistDocument document;
    CodeAssistContext::RequestStates states;
    ThreadStopSync stop;
    platform::PostedCallQueue posted;
    CodeAssistContext context;
    AssistRequests requests;
};

TEST(AssistRequestsTest, RequestsOverSnapshotsPostTheirTicksWhileTheTextIsEdited) {
    const std::string source = testsupport::assistFixture("Members.java");
    View view(source, "/src/demo/Members.java");
    std::vector<AssistRequests::Outcome> outcomes;
    std::vector<std::uint64_t> started;
    const int end = static_cast<int>(source.rfind('}'));
    for (int i = 0; i < 6; ++i) {
        AssistRequests::Snapshot snapshot = view.snapshot();
        started.push_back(snapshot.tick);
        const auto record = [&outcomes](const AssistRequests::Outcome& outcome) {
            outcomes.push_back(outcome);
        };
        ASSERT_TRUE(i % 2 == 0 ? view.requests.startMemberList(snapshot, record)
                               : view.requests.startHover(snapshot, record));
        // The user types on while the worker runs: a comment after the class, the markers stay put.
        view.text.insertText(end + 1, "\n// typed " + std::to_string(i));
    }
    view.requests.join();
    view.posted.runPending();
    ASSERT_EQ(outcomes.size(), started.size());
    for (const AssistRequests::Outcome& outcome : outcomes) {
        EXPECT_FALSE(outcome.failed) << outcome.failure;
        EXPECT_NE(std::find(started.begin(), started.end(), outcome.tick), started.end());
    }
    // Every list may have found the model parsed from a newer text and stored nothing (the view asks
    // again then): the list asked once the typing stopped is stored.
    ASSERT_TRUE(view.requests.startMemberList(view.snapshot(), {}));
    view.requests.join();
    EXPECT_NE(view.context.getCompletionText().find("count  -  int?7"), std::string::npos);
    EXPECT_EQ(view.context.getTipText(), "int demo.Members.count");
    EXPECT_EQ(view.states.completionState.load(), 2);
    EXPECT_EQ(view.states.hoverState.load(), 2);
}

TEST(AssistRequestsTest, AStopRefusesNewWorkersAndEndsThoseWaitingForTheLock) {
    const std::string source = testsupport::assistFixture("Members.java");
    View view(source, "/src/demo/Members.java");
    // The snapshot is current, so the worker goes straight to the lock wait.
    AssistRequests::Snapshot snapshot = view.snapshot();
    view.document.reparse(*snapshot.text, snapshot.tick, false, nullptr);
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
    std::vector<AssistRequests::Outcome> outcomes;
    ASSERT_TRUE(view.requests.startHover(
        snapshot, [&outcomes](const AssistRequests::Outcome& outcome) { outcomes.push_back(outcome); }));
    // The workers leave while the lock is still held by another thread.
    EXPECT_TRUE(view.stop.stopThreading(5000));
    EXPECT_FALSE(view.requests.startMemberList(view.snapshot(), {}));
    view.requests.join();
    release = true;
    holder.join();
    view.posted.runPending();
    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_FALSE(outcomes[0].failed);
    EXPECT_EQ(view.context.getTipText(), "");
    EXPECT_EQ(view.states.hoverState.load(), 0);
}

// The user typed on while a list was asked for: the older request's worker, which ends last, finds
// the model parsed from a newer text and stores nothing; the newer request's list stays, and only
// it is given for its request's number.
TEST(AssistRequestsTest, AnOlderRequestEndingLastLeavesTheNewerListStanding) {
    const std::string source = testsupport::assistFixture("Members.java");
    View view(source, "/src/demo/Members.java");
    std::atomic<int> reparses{0};
    std::atomic<bool> release{false};
    view.document.beforeReparse = [&] {
        if (reparses++ == 0) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    std::vector<AssistRequests::Outcome> outcomes;
    const auto record = [&outcomes](const AssistRequests::Outcome& outcome) { outcomes.push_back(outcome); };
    // The first list is asked after "nothing.", which lists nothing.
    const testsupport::SourceMarkers markers(source);
    view.context.completionLine = markers.caret("unresolved").first - 1;
    view.context.completionColumn = markers.caret("unresolved").second - 1;
    view.context.completionRequest = 1;
    ASSERT_TRUE(view.requests.startMemberList(view.snapshot(), record));
    while (reparses.load() == 0)
        std::this_thread::yield();
    // A line typed above: "this." moves one line down, and a second list is asked there.
    view.text.insertText(0, "// typed\n");
    view.context.completionLine = markers.caret("this").first;
    view.context.completionColumn = markers.caret("this").second - 1;
    view.context.completionRequest = 2;
    ASSERT_TRUE(view.requests.startMemberList(view.snapshot(), record));
    for (int waited = 0; waited < 60000 && !view.context.memberList(2); waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    release = true;
    view.requests.join();
    view.posted.runPending();
    ASSERT_EQ(outcomes.size(), 2U);
    const std::optional<CodeAssistContext::MemberList> list = view.context.memberList(2);
    ASSERT_TRUE(list.has_value());
    EXPECT_NE(list->text.find("count  -  int?7"), std::string::npos) << list->text;
    EXPECT_EQ(list->suggestions.size(), view.context.getSuggestions().size());
    EXPECT_EQ(view.context.getCompletionText(), list->text);
    EXPECT_FALSE(view.context.memberList(1).has_value());
    EXPECT_EQ(view.states.completionState.load(), 2);
}

TEST(AssistRequestsTest, AFailingModelIsReportedWithNoLockHeld) {
    const std::string source = testsupport::assistFixture("Members.java");
    View view(source, "/src/demo/Members.java");
    view.document.beforeReparse = [] { throw "Error: dereferencing null String"; };
    std::vector<AssistRequests::Outcome> outcomes;
    view.states.completionState = 1;
    ASSERT_TRUE(
        view.requests.startMemberList(view.snapshot(), [&outcomes](const AssistRequests::Outcome& outcome) {
            outcomes.push_back(outcome);
        }));
    view.requests.join();
    view.posted.runPending();
    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_TRUE(outcomes[0].failed);
    EXPECT_EQ(outcomes[0].failure, "Error: dereferencing null String");
    EXPECT_EQ(view.states.completionState.load(), 0);
    EXPECT_EQ(view.context.getCompletionText(), "");
    platform::SingleLock writing(SymbolsLockState::global().writeMutex);
    EXPECT_TRUE(writing.lock(0));
}

TEST(AssistRequestsTest, FourViewsRequestBesideABackgroundParse) {
    const std::string source = testsupport::assistFixture("Members.java");
    std::vector<std::unique_ptr<View>> views;
    for (int i = 0; i < 4; ++i)
        views.push_back(std::make_unique<View>(source, "/src/demo" + std::to_string(i) + "/Members.java"));
    std::atomic<bool> done{false};
    std::thread background([&] {
        testsupport::ParsedAssistDocument other("/src/other/Members.java");
        MemoryTextModel text(source);
        for (std::uint64_t tick = 1; !done; ++tick)
            other.reparse(text, tick, false, nullptr);
    });
    std::atomic<int> failures{0};
    std::atomic<int> finished{0};
    for (int round = 0; round < 3; ++round) {
        for (auto& view : views) {
            const auto count = [&](const AssistRequests::Outcome& outcome) {
                failures += outcome.failed ? 1 : 0;
                ++finished;
            };
            ASSERT_TRUE(view->requests.startMemberList(view->snapshot(), count));
            ASSERT_TRUE(view->requests.startHover(view->snapshot(), count));
            view->text.insertText(0, "// edit\n");
        }
    }
    for (auto& view : views) {
        view->requests.join();
        view->posted.runPending();
    }
    done = true;
    background.join();
    EXPECT_EQ(finished.load(), 24);
    EXPECT_EQ(failures.load(), 0);
}

} // namespace

} // namespace talvor
