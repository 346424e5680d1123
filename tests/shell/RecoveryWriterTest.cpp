/*
 * Checks the queue between requests to keep a document's copy and the store that writes it: which
 * requests are carried out, in what order, what outcome each copy leaves and what becomes of
 * waiting ones at destruction. Where requests have to pile up, the test passes its own write
 * function, which blocks on a gate; it waits until the writer is inside, queues more, then opens
 * the gate. Results are read only after finish() or the destructor has let the queue run empty.
 */
#include "shell/RecoveryWriter.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace talvor {
namespace {

using testsupport::TemporaryFolder;

// Holds the writer inside each write until it opens, so that a test makes requests while the writer
// is busy.
class Gate {
public:
    // Runs inside the write function. The count goes up before the wait, so that waitEntered can
    // return while the write is still held; the wait gives up the mutex, without which open could
    // not set its flag. The gate never closes again, so writes after the first opening pass
    // straight through.
    void pass() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // Comparing with >= lets a caller that comes late, after the writer has entered, return at
    // once.
    void waitEntered(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= count; });
    }
    void open() {
        {
            // The flag changes under the mutex, so it cannot turn true between a waiter's check
            // and its sleep, which would lose the wake-up.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    // Serves two conditions, entered_ reaching a count and open_ turning true, so both sides
    // notify all waiters and wait with a predicate.
    std::condition_variable changed_;
    int entered_ = 0;
    bool open_ = false;
};

// Path and title are made from the text, so "a1" belongs to /w/a1.java. The tag comes back in the
// outcome and tells which request it answers.
RecoveryWriter::Copy copyOf(const std::string& text, std::uint64_t tag) {
    return {"/w/" + text + ".java", text + ".java", std::make_shared<const std::string>(text), std::nullopt,
            tag};
}

std::vector<std::string> textsIn(const RecoveryStore& store) {
    std::vector<std::string> texts;
    for (const RecoveryStore::Document& document : store.read())
        texts.push_back(document.text);
    return texts;
}

TEST(RecoveryWriterTest, WhileAWriteRunsOnlyEachKeysNewestRequestWaitsAndKeysKeepTheirOrder) {
    Gate gate;
    std::mutex mutex;
    std::vector<std::string> done;
    // Declared after the gate, the mutex and done, so it is destroyed before them: its callbacks
    // use all three by reference.
    RecoveryWriter writer(
        [&](const std::string& key, const RecoveryStore::Document& document, std::string*) {
            gate.pass();
            std::lock_guard lock(mutex);
            done.push_back(key + " = " + document.text);
            return true;
        },
        [&](const std::string& key) {
            std::lock_guard lock(mutex);
            done.push_back(key + " removed");
        });
    writer.put("a", copyOf("a1", 1));
    // Without this wait a1 might still be queued when a2 arrives, and would be replaced instead of
    // written.
    gate.waitEntered(1);
    // The writer is inside a1's write: everything below waits behind it.
    writer.put("a", copyOf("a2", 2));
    writer.put("b", copyOf("b1", 3));
    writer.put("a", copyOf("a3", 4)); // replaces a2, and keeps a's place before b
    writer.remove("b");               // b1 is never written
    writer.remove("c");
    writer.put("c", copyOf("c1", 5)); // a copy after a removal is still written
    gate.open();
    writer.finish();
    EXPECT_EQ(done, (std::vector<std::string>{"a = a1", "a = a3", "b removed", "c = c1"}));
    std::vector<std::uint64_t> tags;
    for (const RecoveryWriter::Outcome& outcome : writer.takeOutcomes()) {
        EXPECT_TRUE(outcome.written) << outcome.key;
        tags.push_back(outcome.tag);
    }
    // Tags 2 and 3 are absent because their copies were replaced before they were written, and the
    // removal of b leaves no outcome.
    EXPECT_EQ(tags, (std::vector<std::uint64_t>{1, 4, 5}));
    EXPECT_TRUE(writer.takeOutcomes().empty()) << "each outcome is taken once";
}

TEST(RecoveryWriterTest, ACopyNotWrittenComesBackWithTheStoresReasonAndALaterOneIsWritten) {
    // Both modes have to report the same outcomes; finish() is called in either, so the body needs
    // no branch.
    for (const RecoveryWriter::Mode mode : {RecoveryWriter::Mode::Thread, RecoveryWriter::Mode::Inline}) {
        TemporaryFolder folder;
        RecoveryStore store(folder.path() / "recovery");
        RecoveryWriter writer(store, mode);
        const std::string blocker = folder.write("recovery", "a file where the folder should be");
        writer.put("1-1", copyOf("lost", 7));
        writer.finish();
        std::vector<RecoveryWriter::Outcome> outcomes = writer.takeOutcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].key, "1-1");
        EXPECT_EQ(outcomes[0].tag, 7u);
        EXPECT_FALSE(outcomes[0].written);
        EXPECT_NE(outcomes[0].error.find(blocker), std::string::npos) << outcomes[0].error;

        // The same writer and store go on from here: a failed write must leave nothing behind that
        // stops the next one under the same key.
        std::filesystem::remove(blocker);
        RecoveryWriter::Copy copy = copyOf("kept", 8);
        copy.stamp = FileStamp{1700000000123456789LL, 17, 2049, 99};
        writer.put("1-1", copy);
        writer.finish();
        outcomes = writer.takeOutcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].written) << outcomes[0].error;
        const RecoveryStore::Document expected{"/w/kept.java", "kept.java", "kept", copy.stamp};
        EXPECT_EQ(store.read(), (std::vector<RecoveryStore::Document>{expected}));
    }
}

TEST(RecoveryWriterTest, TheDestructorWritesWhatStillWaitsSoNoCopyIsLostOrHalfWritten) {
    TemporaryFolder folder;
    RecoveryStore store(folder.path() / "recovery");
    Gate gate;
    // Stands outside the block because it has to outlive the writer, whose destructor may be
    // waiting for the write that only this thread lets go.
    std::thread opener;
    {
        RecoveryWriter writer(
            [&](const std::string& key, const RecoveryStore::Document& document, std::string* error) {
                gate.pass();
                return store.put(key, document, error);
            },
            [&](const std::string& key) { store.remove(key); });
        writer.put("1-1", copyOf("a1", 1));
        gate.waitEntered(1);
        // With a1 held in its write, this copy and the next two wait. The removal then takes the
        // place of "gone", so no file for 1-3 is made.
        writer.put("1-1", copyOf("a2", 2));
        writer.put("1-2", copyOf("b1", 3));
        writer.put("1-3", copyOf("gone", 4));
        writer.remove("1-3");
        // Opened while the destructor waits, most likely; the copies must be there either way.
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gate.open();
        });
    }
    opener.join();
    EXPECT_EQ(textsIn(store), (std::vector<std::string>{"a2", "b1"}));
    // Only whole copies stand in the folder: no temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "recovery"))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives the names in no set order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"1-1.recovery", "1-2.recovery"}));
}

} // namespace
} // namespace talvor
