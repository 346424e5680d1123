#include "shell/RecoveryJournal.h"

#include "project/FakeDocumentHost.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talvor {
namespace {

using testsupport::FakeDocumentHost;
using testsupport::TemporaryFolder;

struct Bed {
    // Inline: each copy is written before the journal's call returns, so a test follows the policy
    // step by step.
    explicit Bed(RecoveryWriter::Mode mode = RecoveryWriter::Mode::Inline)
        : journal(
              documents, store, [this] { return now; }, mode) {}

    TemporaryFolder folder;
    FakeDocumentHost documents;
    RecoveryStore store{folder.path() / "recovery"};
    std::uint64_t now = 100000;
    RecoveryJournal journal;

    DocumentHost::DocumentId edited(const std::string& path, const std::string& text) {
        FakeDocumentHost::Document document;
        document.path = path;
        document.title = path.empty() ? "Untitled1.java" : path.substr(path.rfind('/') + 1);
        document.contents = text;
        document.modified = true;
        document.changedAtMs = now;
        return documents.add(document);
    }
    void type(DocumentHost::DocumentId id, const std::string& text) {
        ++now;
        documents.doc(id).contents = text;
        documents.doc(id).changedAtMs = now;
    }
    std::string keptOf(const std::string& path) const {
        for (const RecoveryStore::Document& document : store.read())
            if (document.path == path)
                return document.text;
        return {};
    }
    std::vector<std::string> kept() const {
        std::vector<std::string> texts;
        for (const RecoveryStore::Document& document : store.read())
            texts.push_back(document.text);
        return texts;
    }
};

TEST(RecoveryJournalTest, CopiesModifiedTextAtOnceAndForgetsItOnceSaved) {
    Bed bed;
    const auto a = bed.edited("/w/A.java", "a1");
    // The file as the document read it: the copy carries it, so a later start can tell whether
    // another program changed the file since.
    const FileStamp read{1700000000123456789LL, 17, 2049, 99};
    bed.documents.doc(a).stamp = read;
    const auto untitled = bed.edited("", "u1");
    FakeDocumentHost::Document clean;
    clean.path = "/w/Clean.java";
    clean.contents = "unchanged";
    bed.documents.add(clean);

    // The first unsaved change waits for no pause.
    EXPECT_EQ(bed.journal.update(), "");
    EXPECT_EQ(bed.kept(), (std::vector<std::string>{"a1", "u1"}));
    EXPECT_EQ(bed.store.read().front().stamp, read);
    EXPECT_EQ(bed.store.read().back().stamp, std::nullopt);

    // Saved, or closed: its copy goes; the untitled one stays.
    bed.documents.doc(a).modified = false;
    bed.journal.update();
    EXPECT_EQ(bed.kept(), (std::vector<std::string>{"u1"}));
    bed.documents.close(untitled);
    bed.journal.update();
    EXPECT_TRUE(bed.kept().empty());
}

// Whatever the rhythm of the typing, a kill loses at most kIntervalMs of it (and one update's
// period), and no more than one copy a kIntervalMs is made of a document.
TEST(RecoveryJournalTest, TypingOfAnyRhythmIsCopiedAtLeastEverySecond) {
    for (const std::uint64_t keyMs : {30, 180, 450, 999, 1500}) {
        Bed bed;
        const auto a = bed.edited("/w/A.java", "k0");
        // Each text the document held, with the time it was typed.
        std::vector<std::pair<std::string, std::uint64_t>> typed{{"k0", bed.now}};
        std::uint64_t nextUpdate = bed.now;
        std::uint64_t lastCopy = 0;
        std::string kept;
        for (int key = 1; key <= 60; ++key) {
            const std::uint64_t keyAt = bed.now + keyMs - 1; // type() adds the last ms
            // The timer's updates until this key.
            while (nextUpdate <= keyAt) {
                bed.now = nextUpdate;
                bed.journal.update();
                if (const std::string copy = bed.keptOf("/w/A.java"); copy != kept) {
                    EXPECT_TRUE(kept.empty() || bed.now - lastCopy >= RecoveryJournal::kIntervalMs)
                        << keyMs << " ms a key: copies " << bed.now - lastCopy << " ms apart";
                    kept = copy;
                    lastCopy = bed.now;
                }
                // A kill now loses what was typed after the text the copy holds.
                const auto held = std::find_if(typed.begin(), typed.end(),
                                               [&kept](const auto& text) { return text.first == kept; });
                ASSERT_NE(held, typed.end()) << keyMs << " ms a key, at " << bed.now;
                if (held + 1 != typed.end()) {
                    EXPECT_LE(bed.now - (held + 1)->second,
                              RecoveryJournal::kIntervalMs + RecoveryJournal::kUpdateMs)
                        << keyMs << " ms a key: the copy holds " << kept << ", the text is "
                        << typed.back().first;
                }
                nextUpdate += RecoveryJournal::kUpdateMs;
            }
            bed.now = keyAt;
            const std::string text = "k" + std::to_string(key);
            bed.type(a, text);
            typed.emplace_back(text, bed.now);
        }
    }
}

TEST(RecoveryJournalTest, KeepAllCopiesEverythingNowAndClearForgetsThisRunsCopies) {
    Bed bed;
    const auto a = bed.edited("/w/A.java", "a1");
    bed.edited("/w/B.java", "b1");
    // A copy an earlier run left stays until the start that offers it clears the store.
    ASSERT_TRUE(bed.store.put("1-1", {"/w/Old.java", "Old.java", "from before"}));
    ASSERT_TRUE(bed.journal.keepAll());
    EXPECT_EQ(bed.kept().size(), 3u);
    bed.type(a, "a2");
    ASSERT_TRUE(bed.journal.keepAll());
    EXPECT_EQ(bed.kept(), (std::vector<std::string>{"from before", "b1", "a2"}));
    bed.journal.clear();
    EXPECT_EQ(bed.kept(), (std::vector<std::string>{"from before"}));
}

TEST(RecoveryJournalTest, AFailedCopyIsToldOnceAndTriedAgainAfterTheNextChange) {
    Bed bed;
    bed.folder.write("recovery", "a file where the folder should be");
    const auto a = bed.edited("/w/A.java", "a1");
    EXPECT_NE(bed.journal.update(), "");
    bed.now += 10 * RecoveryJournal::kIntervalMs;
    EXPECT_EQ(bed.journal.update(), "") << "no new change, no new try";
    std::filesystem::remove(bed.folder.path() / "recovery");
    bed.type(a, "a2");
    EXPECT_EQ(bed.journal.update(), "");
    EXPECT_EQ(bed.kept(), (std::vector<std::string>{"a2"}));
}

TEST(RecoveryJournalTest, OnItsWriterThreadKeepAllWaitsForEveryCopyAndTellsOneNotKept) {
    Bed bed(RecoveryWriter::Mode::Thread);
    const auto a = bed.edited("/w/A.java", "a1");
    bed.journal.update(); // a1 handed to the writer, perhaps not yet written
    bed.type(a, "a2");
    bed.edited("/w/B.java", "b1");
    ASSERT_TRUE(bed.journal.keepAll());
    EXPECT_EQ(bed.kept(), (std::vector<std::string>{"a2", "b1"}));

    // The disk refuses: the end is told which copy was not kept and why.
    std::filesystem::remove_all(bed.folder.path() / "recovery");
    const std::string blocker = bed.folder.write("recovery", "a file where the folder should be");
    bed.type(a, "a3");
    std::string error;
    EXPECT_FALSE(bed.journal.keepAll(&error));
    EXPECT_NE(error.find(blocker), std::string::npos) << error;
}

} // namespace
} // namespace talvor
