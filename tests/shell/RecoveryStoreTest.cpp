#include "shell/RecoveryStore.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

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
        {"/home/u/a \"quoted\" <name>.txt", "a \"quoted\" <name>.txt", ""},
    };
    ASSERT_TRUE(store.keep(kept));
    EXPECT_EQ(RecoveryStore(folder.path() / "recovery").read(), kept);

    // A second session's documents replace the first's.
    ASSERT_TRUE(store.keep({kept[0]}));
    EXPECT_EQ(store.read(), std::vector<Document>{kept[0]});
    store.clear();
    EXPECT_TRUE(store.read().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "recovery"));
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
