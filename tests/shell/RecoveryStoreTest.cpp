#include "shell/RecoveryStore.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace talvor {
namespace {

using testsupport::TemporaryFolder;
using Document = RecoveryStore::Document;

TEST(RecoveryStoreTest, KeepsEachDocumentsTextUntilItIsTakenBack) {
    TemporaryFolder folder;
    RecoveryStore store(folder.path() / "recovery");
    EXPECT_TRUE(store.read().empty()); // nothing kept yet

    // Text that would break a markup file, with a zero byte: kept as it was.
    std::string odd = "x < y && \"q\" ]]> \xc3\xa9\n";
    odd.push_back('\0');
    odd += "tail";
    const std::vector<Document> kept{
        {"/home/u/src/A.java", "A.java", "class A { /* typed */ }\n"},
        {"", "Untitled1.java", odd}, // an unnamed document
        {"/home/u/a \"quoted\" <name>\n.txt", "a \"quoted\" <name>\n.txt", ""},
    };
    ASSERT_TRUE(store.keep(kept));
    EXPECT_EQ(RecoveryStore(folder.path() / "recovery").read(), kept);

    // A second session's documents replace the first's.
    ASSERT_TRUE(store.keep({kept[0]}));
    EXPECT_EQ(store.read(), std::vector<Document>{kept[0]});

    // One document at a time, by key: replaced, then forgotten.
    ASSERT_TRUE(store.put("12-3", {"", "Untitled2.txt", "first"}));
    ASSERT_TRUE(store.put("12-3", {"", "Untitled2.txt", "second"}));
    EXPECT_EQ(store.read().size(), 2u);
    EXPECT_EQ(store.read().back().text, "second");
    store.remove("12-3");
    EXPECT_EQ(store.read(), std::vector<Document>{kept[0]});
    std::string error;
    EXPECT_FALSE(store.put("../x", kept[0], &error)) << "a key is a plain name";

    store.clear();
    EXPECT_TRUE(store.read().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "recovery"));
}

// A folder that cannot take the copy (a full or read-only disk) passes it to the next; reading
// looks in all of them, and a file kept in two comes back once, as its newest copy.
TEST(RecoveryStoreTest, FallsBackToTheNextFolderAndReadsThemAll) {
    TemporaryFolder folder;
    folder.write("config/recovery", "a file where the folder should be");
    RecoveryStore store({folder.path() / "config/recovery", folder.path() / "run/recovery"});
    std::string error;
    ASSERT_TRUE(store.put("1-1", {"/w/A.java", "A.java", "kept aside"}, &error)) << error;
    EXPECT_EQ(store.lastFolder(), folder.path() / "run/recovery");

    TemporaryFolder other;
    const Document older{"/w/A.java", "A.java", "older"};
    RecoveryStore first(other.path() / "first");
    RecoveryStore second(other.path() / "second");
    ASSERT_TRUE(first.put("1-1", older));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(second.put("2-1", {"/w/A.java", "A.java", "newer"}));
    ASSERT_TRUE(second.put("2-2", {"", "Untitled1.java", "unnamed"}));
    const std::vector<Document> read =
        RecoveryStore({other.path() / "first", other.path() / "second"}).read();
    EXPECT_EQ(read,
              (std::vector<Document>{{"/w/A.java", "A.java", "newer"}, {"", "Untitled1.java", "unnamed"}}));

    // Nowhere to write: false, with each folder's reason.
    RecoveryStore nowhere({folder.path() / "config/recovery"});
    EXPECT_FALSE(nowhere.put("1-2", older, &error));
    EXPECT_NE(error.find("config/recovery"), std::string::npos) << error;

    // Clearing takes the copies only: the file that stood in the way and a file of someone else's stay.
    folder.write("run/recovery/notes.txt", "mine");
    store.clear();
    EXPECT_EQ(testsupport::readFileBytes(folder.path() / "config/recovery"),
              "a file where the folder should be");
    EXPECT_EQ(testsupport::readFileBytes(folder.path() / "run/recovery/notes.txt"), "mine");
    EXPECT_TRUE(store.read().empty());
}

TEST(RecoveryStoreTest, CopiesFromDiskAreReadOnlyAsFarAsTheirBytesGo) {
    // The file's state goes with the text, to the nanosecond and the inode; a copy of an unnamed
    // document has none.
    const FileStamp stamp{-1234567890123LL, 42, 2049, 18446744073709551615ULL};
    for (const Document& document : {Document{"/p/A.java", "A.java", "text", stamp},
                                     Document{"", "Untitled1.java", "1,2,3\n-\n", std::nullopt}}) {
        Document out;
        ASSERT_TRUE(RecoveryStore::decode(RecoveryStore::encode(document), out));
        EXPECT_EQ(out, document);
    }
    // What an earlier version wrote: no stamp.
    Document out;
    ASSERT_TRUE(RecoveryStore::decode("talvor-recovery 1 3 1\n/pAx", out));
    EXPECT_EQ(out, (Document{"/pA", "x", "", std::nullopt}));
    EXPECT_EQ(RecoveryStore::decode(std::string("talvor-recovery 1 3 1\n/pAx") + "text", out) ? out.text : "",
              "text");
    for (const std::string bad :
         {"talvor-recovery 1 99 1\n/p", "talvor-recovery 1 1\n", "other 1 0 0\n", "talvor-recovery 1 -1 0\n",
          "talvor-recovery 1 18446744073709551615 9\nx", "talvor-recovery 2 0 0\n",
          "talvor-recovery 2 0 0 1,2,3\n", "talvor-recovery 2 0 0 1,2,3,x\n",
          "talvor-recovery 2 0 0 1,-2,3,4\n", "talvor-recovery 2 0 0 -x\n"})
        EXPECT_FALSE(RecoveryStore::decode(bad, out)) << bad;
}

TEST(RecoveryStoreTest, AnIndexFromDiskNamesOnlyFilesOfItsFolder) {
    TemporaryFolder folder;
    folder.write("secret.txt", "not kept");
    folder.write("recovery/1.text", "kept");
    folder.write("recovery/index.xml",
                 "<recovery><document file=\"../secret.txt\" path=\"/x\" title=\"x\"/>"
                 "<document file=\"..\" title=\"up\"/><document file=\"/etc/passwd\" title=\"abs\"/>"
                 "<document file=\"missing.text\" title=\"gone\"/>"
                 "<document file=\"1.text\" path=\"/w/B.java\" title=\"B.java\"/></recovery>");
    const std::vector<Document> read = RecoveryStore(folder.path() / "recovery").read();
    EXPECT_EQ(read, (std::vector<Document>{{"/w/B.java", "B.java", "kept"}}));
}

} // namespace
} // namespace talvor
