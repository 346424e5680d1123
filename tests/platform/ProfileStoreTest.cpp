/*
 * Checks a store of typed values, grouped by section and key, against the INI file behind it. The
 * usual pattern is to write through one store and read through a new one on the same path, so that
 * the values must have passed through the file. Other tests feed it a file written by hand, names
 * the format cannot hold and a path that cannot be written, and there a failed write must leave
 * the values in memory unchanged.
 */
#include "platform/ProfileStore.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace talvor {

namespace {

using platform::ProfileStore;

TEST(ProfileStoreTest, KeepsTypedValuesAcrossReloads) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder / "config/talvor/profile.ini"; // missing folders are made
    {
        ProfileStore store(path);
        EXPECT_EQ(store.getInt("", "LanguageId", 0), 0);
        EXPECT_FALSE(store.contains("", "LanguageId"));
        ASSERT_TRUE(store.setInt("", "LanguageId", 0x0807)) << store.lastError();
        ASSERT_TRUE(store.setString("Recent File List", "File1", "/home/u/a b.cws"));
        // The blanks at both ends, the line break and the backslash would not survive a plain
        // key=value line, so this value only comes back equal if the store escapes it.
        ASSERT_TRUE(store.setString("Recent File List", "Odd", " two\nlines\\ and =sign "));
        ASSERT_TRUE(store.setInt("Page", "Margin", -12));
    }
    ProfileStore reloaded(path);
    EXPECT_EQ(reloaded.getInt("", "LanguageId", 0), 0x0807);
    EXPECT_EQ(reloaded.getString("Recent File List", "File1", ""), "/home/u/a b.cws");
    EXPECT_EQ(reloaded.getString("Recent File List", "Odd", ""), " two\nlines\\ and =sign ");
    EXPECT_EQ(reloaded.getInt("Page", "Margin", 0), -12);
    EXPECT_EQ(reloaded.getInt("Page", "Missing", 7), 7);
    EXPECT_EQ(reloaded.getInt("Recent File List", "File1", 7), 7) << "text is not a number";
    // Keys of the empty section come first, before any section header.
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // Numbers are written in decimal: 0x0807 is 2055.
    EXPECT_EQ(first, "LanguageId=2055");

    // Several values in one write: an empty one removes its key.
    ASSERT_TRUE(reloaded.setStrings("Recent File List",
                                    {{"File1", "/w/b.java"}, {"File2", "/w/a.java"}, {"Odd", ""}}));
    // Opened while the earlier store still exists, so the set must have reached the file by the
    // time setStrings returned.
    ProfileStore third(path);
    EXPECT_EQ(third.getString("Recent File List", "File1", ""), "/w/b.java");
    EXPECT_EQ(third.getString("Recent File List", "File2", ""), "/w/a.java");
    EXPECT_FALSE(third.contains("Recent File List", "Odd"));
}

TEST(ProfileStoreTest, ReadsHandWrittenFilesAndSkipsDamagedLines) {
    testsupport::TemporaryFolder folder;
    // Mixes both kinds of line end, blanks around the equals sign and inside the section brackets,
    // and a hexadecimal number: 0x10 is read as 16.
    const std::string path = folder.write("p.ini", "; comment\r\n"
                                                   "LanguageId = 1031\r\n"
                                                   "garbage line\n"
                                                   "[ Fonts ]\n"
                                                   "Size=  0x10 \n"
                                                   "Big=99999999999\n"
                                                   "=nokey\n");
    ProfileStore store(path);
    EXPECT_EQ(store.getInt("", "LanguageId", 0), 1031);
    EXPECT_EQ(store.getInt("Fonts", "Size", 0), 16);
    // 99999999999 is beyond the 2147483647 that a 32-bit int holds, so the fallback comes back
    // instead of a cut-off number.
    EXPECT_EQ(store.getInt("Fonts", "Big", -1), -1) << "out of range";
    EXPECT_FALSE(store.contains("", "garbage line"));
}

TEST(ProfileStoreTest, RefusesWhatItCannotStore) {
    testsupport::TemporaryFolder folder;
    ProfileStore store(folder / "p.ini");
    // In a file of key=value lines these names would read back as something else: an equals sign
    // ends the key early, a closing bracket ends the section name, an opening one looks like a
    // header, and leading blanks are trimmed.
    for (auto [section, key] : {std::pair{"", ""}, std::pair{"", "a=b"}, std::pair{"a]b", "k"},
                                std::pair{"", "[k"}, std::pair{"", "two\nlines"}, std::pair{"", " padded"}}) {
        EXPECT_FALSE(store.setString(section, key, "v")) << section << "/" << key;
        EXPECT_FALSE(store.lastError().empty());
    }

    // A file where its folder should be: the write fails and memory keeps the old value.
    const std::string blocker = folder.write("blocker", "");
    ProfileStore broken(blocker + "/p.ini");
    EXPECT_FALSE(broken.setInt("", "LanguageId", 7));
    EXPECT_FALSE(broken.contains("", "LanguageId"));
    EXPECT_FALSE(broken.lastError().empty());
    EXPECT_FALSE(broken.setStrings("S", {{"a", "1"}, {"b", "2"}}));
    EXPECT_FALSE(broken.contains("S", "a"));
    // The first pair is valid by itself; the second, with an equals sign in its key, makes the
    // whole set fail.
    EXPECT_FALSE(store.setStrings("S", {{"a", "1"}, {"b=c", "2"}})) << "no value of a refused set is kept";
    EXPECT_FALSE(store.contains("S", "a"));
}

TEST(ProfileStoreTest, DefaultPathFollowsTheConfigFolder) {
    testsupport::TemporaryFolder folder;
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the text that getenv returned; afterwards the
    // pointer only tells whether the variable was set at all.
    std::string previous = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    // An EXPECT and not an ASSERT, so that a mismatch still reaches the lines that restore the
    // variable for later tests.
    EXPECT_EQ(ProfileStore::defaultPath(), folder / "talvor/profile.ini");
    if (saved)
        ::setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace

} // namespace talvor
