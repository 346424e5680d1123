/*
 * Drives a JarReader over archives written for each test and compares what it delivers, what state
 * it is left in and what it logs. Most tests open a reader, reach an entry by walking, by name or
 * by a saved position, and then read it whole or through a stream. Others cover the name index,
 * places handed from one reader to another, archives rebuilt under the same path, and input that
 * is damaged, too large or no archive. The log counts as part of the result: ordinary misses must
 * stay silent, while a failure is reported once per archive.
 */
#include "classpath/JarReader.h"

#include "RecordedNotices.h"
#include "ThrownMessage.h"
#include "ZipFixture.h"
#include "core/LoggerFixture.h"
#include "core/Throwable.h"
#include "symbols/ClassInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using zipfixture::Entry;

std::string logged(int code, const std::string& archive, const char* operation) {
    return "*** LoadClasses: ERROR: Error (" + std::to_string(code) + ") reading jar " + archive + ", at " +
           operation;
}

// The reader's archives are written into the logger fixture's folder; what the reader logs is read back.
class JarReaderTest : public LoggerFixture {
protected:
    // Writing under a name already used replaces that archive, which is how a test rebuilds one
    // beneath a reader.
    std::string archive(const std::string& name, const std::vector<Entry>& entries) {
        const std::string path = folder / name;
        zipfixture::writeZip(path, entries);
        return path;
    }

    // The end shows only in the status bit, so it is tested before each name is taken. Afterwards
    // the reader has no current entry, and callers must seek or start over before they read.
    static std::vector<std::string> walk(JarReader& reader) {
        std::vector<std::string> names;
        for (reader.goToFirstEntry(); (reader.getStatus() & JarReader::noCurrentEntry) == 0;
             reader.goToNextEntry())
            names.push_back(stringToStdString(reader.getCurrentEntryName()));
        return names;
    }

    static std::string read(JarReader& reader, const std::string& name) {
        std::string data;
        EXPECT_TRUE(reader.seekEntry(String(name))) << name;
        EXPECT_TRUE(reader.readCurrentEntry(data)) << name;
        return data;
    }

    std::vector<std::string> loggedLines() { return bodiesOf(fileLines()); }

    // The name is 312 characters long, so it does not fit a 256-byte name buffer. It has to be
    // declared before sample, whose last entry uses it.
    const std::string longName = std::string(150, 'a') + "/" + std::string(150, 'b') + "/Long.class";
    const std::vector<Entry> sample{
        {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
        {"java/lang/Object.class", std::string("\xCA\xFE\xBA\xBE", 4) + std::string(3000, 'o')},
        {"java/lang/Stored.class", "stored bytes", false},
        {"empty.txt", ""},
        {longName, "long name"},
    };
};

TEST_F(JarReaderTest, WalksEveryEntryByItsWholeName) {
    JarReader reader(String(archive("sample.jar", sample)));
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.getEntryCount(), sample.size());
    EXPECT_EQ(stringToStdString(reader.getCurrentEntryName()), "META-INF/MANIFEST.MF")
        << "open makes the first current";

    std::vector<std::string> expected;
    for (const Entry& entry : sample)
        expected.push_back(entry.name);
    EXPECT_EQ(walk(reader), expected);
    EXPECT_NE(reader.getStatus() & JarReader::noCurrentEntry, 0);

    // The walk has just run off the end, so these reads also show that a lookup works without a
    // current entry.
    for (const Entry& entry : sample)
        EXPECT_EQ(read(reader, entry.name), entry.data) << entry.name;
    EXPECT_TRUE(loggedLines().empty()) << "the end of the list and lookups log nothing";
}

TEST_F(JarReaderTest, LookupsAreCaseSensitiveWithAndWithoutIndex) {
    const std::string path = archive("case.jar", sample);
    struct Case {
        std::string name;
        bool found;
    };
    // The name with the embedded null is 24 characters long and its first 22 spell an entry that
    // exists. A comparison that stopped at the null would wrongly find it.
    const std::vector<Case> cases{
        {"java/lang/Object.class", true},
        {"Java/Lang/Object.class", false},
        {"java/lang/object.class", false},
        {"java/lang/Object.clas", false},
        {std::string("java/lang/Object.class\0x", 24), false},
        {"", false},
    };
    for (bool indexed : {false, true}) {
        JarReader reader{String(path)};
        if (indexed) {
            ASSERT_TRUE(reader.setIndexEnabled(true));
            ASSERT_TRUE(reader.open());
            walk(reader); // records every name
            reader.setIndexRecording(false);
        } else {
            ASSERT_TRUE(reader.open());
        }
        // The one name that exists comes first, so the misses after it also prove that a failed
        // lookup clears the current entry instead of leaving the last one found in place.
        for (const Case& c : cases) {
            EXPECT_EQ(reader.seekEntry(String(c.name)), c.found) << c.name << (indexed ? " (index)" : "");
            if (c.found)
                EXPECT_EQ(stringToStdString(reader.getCurrentEntryName()), c.name);
            else
                EXPECT_NE(reader.getStatus() & JarReader::noCurrentEntry, 0) << c.name;
        }
        EXPECT_TRUE(reader.seekEntry(String(longName))) << (indexed ? "index" : "walk");
        EXPECT_EQ(read(reader, longName), "long name");
    }
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(JarReaderTest, CompleteIndexAnswersMissesWithoutTheArchive) {
    JarReader reader(String(archive("index.jar", sample)));
    ASSERT_TRUE(reader.setIndexEnabled(true));
    ASSERT_TRUE(reader.open());
    walk(reader);
    reader.setIndexRecording(false);
    EXPECT_FALSE(reader.seekEntry(String("missing.class")));
    // minizip ends a fruitless search with -100, its end-of-list code. The -1 expected here is a
    // different result, as fits a miss answered from the index alone.
    EXPECT_EQ(reader.getLastResult(), -1);
    // The index survives close and open, and a hit needs no walk of the directory.
    reader.close();
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(read(reader, "java/lang/Stored.class"), "stored bytes");
    // The answer is the state asked for, not success: enabling returns true in these tests, and
    // disabling returns false.
    EXPECT_FALSE(reader.setIndexEnabled(false));
    EXPECT_TRUE(reader.seekEntry(String("empty.txt"))) << "without the index the library looks it up";
}

TEST_F(JarReaderTest, PositionsLeadBackToTheirEntry) {
    JarReader reader(String(archive("positions.jar", sample)));
    ASSERT_TRUE(reader.open());
    // Two steps from the first entry lead to the third, java/lang/Stored.class. Going back to the
    // first before using the position makes sure that the position, and not the reader's own
    // state, leads there.
    reader.goToNextEntry();
    reader.goToNextEntry();
    const JarPosition third = reader.getPosition();
    reader.goToFirstEntry();
    ASSERT_TRUE(reader.goToPosition(third));
    EXPECT_EQ(stringToStdString(reader.getCurrentEntryName()), "java/lang/Stored.class");
    reader.goToNextEntry();
    EXPECT_EQ(stringToStdString(reader.getCurrentEntryName()), "empty.txt");

    walk(reader);
    const JarPosition atEnd = reader.getPosition();
    // Entries are numbered from 0, so with five of them this is 4, the number of the last entry
    // and not one past it. The number alone cannot tell a finished walk from one standing on the
    // last entry; the position has to carry that as well.
    EXPECT_EQ(atEnd.entryNumber, sample.size() - 1);
    reader.goToFirstEntry();
    reader.goToPosition(atEnd);
    EXPECT_NE(reader.getStatus() & JarReader::noCurrentEntry, 0) << "a walk saved at its end stays ended";
}

// A load finds the places in the shared reader's index and reads them through readers of its own,
// opened for the version the index belongs to.
TEST_F(JarReaderTest, IndexedPlacesLeadAnotherReaderToTheirEntry) {
    const std::string path = archive("places.jar", sample);
    JarReader indexed(String{path});
    ASSERT_TRUE(indexed.setIndexEnabled(true));
    ASSERT_TRUE(indexed.open());
    JarPosition place;
    // Until every name has been recorded, a name absent from the index might still be in the
    // archive, so even an entry that exists is not answered for.
    EXPECT_FALSE(indexed.findIndexedPlace("java/lang/Stored.class", place))
        << "the index is not complete yet";
    walk(indexed);
    indexed.setIndexRecording(false);
    EXPECT_FALSE(indexed.findIndexedPlace("missing.class", place));
    EXPECT_FALSE(indexed.findIndexedPlace("java/lang/object.class", place)) << "names are case-sensitive";

    JarReader unrelated(String{path});
    ASSERT_TRUE(unrelated.open());
    ASSERT_TRUE(indexed.findIndexedPlace("empty.txt", place));
    // Path and content are the same, yet the place is refused, because this reader was not opened
    // for the version the index belongs to. The next reader is given that version and accepts such
    // places.
    EXPECT_FALSE(unrelated.goToPosition(place)) << "a reader of its own generation";
    JarReader other(String{path}, indexed.getVersion());
    ASSERT_TRUE(other.open());
    // The names are not in archive order, so the second jump goes backwards. A reader that could
    // only move forward would fail there.
    for (const char* name : {"java/lang/Stored.class", "java/lang/Object.class", "empty.txt"}) {
        ASSERT_TRUE(indexed.findIndexedPlace(name, place)) << name;
        ASSERT_TRUE(other.goToPosition(place)) << name;
        EXPECT_EQ(other.getCurrentEntryNameBytes(), name);
    }
    std::string data;
    ASSERT_TRUE(indexed.findIndexedPlace("java/lang/Stored.class", place));
    ASSERT_TRUE(other.goToPosition(place));
    ASSERT_TRUE(other.readCurrentEntry(data));
    EXPECT_EQ(data, "stored bytes");
    EXPECT_TRUE(loggedLines().empty());
}

// A place belongs to the archive and version it was taken from; a rebuilt archive starts a new
// generation with a fresh index, and readers pinned to the old version do not open the new one.
TEST_F(JarReaderTest, PlacesOfAnotherVersionAreRefusedAndARebuiltArchiveGetsAFreshIndex) {
    const std::string path = archive("rebuilt.jar", sample);
    const std::string other = archive("other.jar", sample);
    JarReader reader{String(path)};
    ASSERT_TRUE(reader.setIndexEnabled(true));
    ASSERT_TRUE(reader.open());
    walk(reader);
    ASSERT_TRUE(reader.isIndexComplete());
    JarPosition indexed;
    ASSERT_TRUE(reader.findIndexedPlace("java/lang/Stored.class", indexed));
    ASSERT_TRUE(reader.seekEntry(String("java/lang/Stored.class")));
    const JarPosition walked = reader.getPosition();
    // A copy is kept because the reader's own version changes when it opens the rebuilt archive;
    // the later checks need the old one.
    const ArchiveVersion first = reader.getVersion();

    JarReader stranger{String(other)};
    ASSERT_TRUE(stranger.open());
    // The other archive has the same entries, so the position would fit it well enough to land on
    // something plausible. Only the comparison of versions can refuse it.
    EXPECT_FALSE(stranger.goToPosition(walked)) << "a place of another archive";
    EXPECT_EQ(stranger.getLastResult(), JarReader::kOtherVersion);

    JarReader sibling(String(path), first);
    ASSERT_TRUE(sibling.open());
    EXPECT_TRUE(sibling.goToPosition(indexed));
    EXPECT_EQ(read(sibling, "java/lang/Stored.class"), "stored bytes");

    // Rebuilt with its entries elsewhere.
    reader.close();
    std::vector<Entry> moved = sample;
    // Putting 5000 bytes in front shifts all the old entries, so a position from before would now
    // point into the wrong data if it were followed.
    moved.insert(moved.begin(), Entry("padding.txt", std::string(5000, 'p'), false));
    archive("rebuilt.jar", moved);
    ASSERT_TRUE(reader.open());
    EXPECT_NE(reader.getVersion().generation, first.generation);
    EXPECT_FALSE(reader.isIndexComplete()) << "the index of the version before is gone";
    // Both ways of getting a position are tried, from the index and from the current entry, since
    // each must carry the version it was taken from.
    for (const JarPosition& old : {indexed, walked}) {
        EXPECT_FALSE(reader.goToPosition(old));
        EXPECT_EQ(reader.getLastResult(), JarReader::kOtherVersion);
    }
    // A lookup by name still works while the fresh index is incomplete; only saved places lose
    // their meaning with the old version.
    EXPECT_EQ(read(reader, "java/lang/Stored.class"), "stored bytes");
    JarReader pinned(String(path), first);
    EXPECT_FALSE(pinned.open());
    EXPECT_NE(pinned.getStatus() & JarReader::archiveChanged, 0);
    EXPECT_TRUE(loggedLines().empty()) << "a changed archive is no failure";
}

TEST_F(JarReaderTest, OpeningTwiceKeepsTheCurrentEntry) {
    const std::string path = archive("twice.jar", sample);
    JarReader reader{String(path)};
    ASSERT_TRUE(reader.open());
    reader.goToNextEntry();
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(stringToStdString(reader.getCurrentEntryName()), "java/lang/Object.class");
    reader.close();
    reader.close();
    // Only the second close is logged, with -1, as there was nothing left to close. The second
    // open above it adds no line.
    EXPECT_EQ(loggedLines(), std::vector<std::string>{logged(-1, path, "close")});
}

TEST_F(JarReaderTest, ChecksumMismatchIsReportedAndLaterEntriesStillRead) {
    const std::vector<Entry> entries{
        Entry::withWrongChecksum("bad.class", "corrupted payload", 0x12345678U),
        {"good.class", "intact payload"},
    };
    const std::string path = archive("crc.jar", entries);
    JarReader reader{String(path)};
    ASSERT_TRUE(reader.open());
    std::string data;
    EXPECT_FALSE(reader.readCurrentEntry(data));
    EXPECT_EQ(reader.getLastResult(), -105);
    EXPECT_EQ(data, "corrupted payload") << "what was read stays with the caller";
    // The consumer takes only four bytes, but the mismatch must still be found. minizip compares
    // the checksum on closing only when the entry was read to its end, so the reader has to read
    // what the consumer left.
    EXPECT_FALSE(reader.readCurrentEntryStream([](std::istream& in) { in.ignore(4); }));
    EXPECT_EQ(reader.getLastResult(), -105);

    reader.goToNextEntry();
    EXPECT_TRUE(reader.readCurrentEntry(data)) << "one bad entry does not stop the next";
    EXPECT_EQ(data, "intact payload");
    std::string streamed;
    EXPECT_TRUE(reader.readCurrentEntryStream([&](std::istream& in) { std::getline(in, streamed); }));
    EXPECT_EQ(streamed, "intact payload");
    // Said once for the archive, not once for every read that failed in it.
    EXPECT_EQ(loggedLines(), (std::vector<std::string>{logged(-105, path, "unzCloseCurrentFile")}));
}

TEST_F(JarReaderTest, DeclaredSizesAreNotTrusted) {
    const std::vector<Entry> entries{
        Entry::declaringSize("liar.bin", "only a few bytes", 0xFFFFFF00U),
        {"big.bin", std::string(100000, 'z')},
    };
    JarReader reader(String(archive("sizes.jar", entries)));
    ASSERT_TRUE(reader.open());
    // The header claims 4294967040 bytes for an entry of 16. The reader passes the figure on as it
    // is, so callers must not size a buffer by it.
    EXPECT_EQ(reader.getCurrentEntryDeclaredSize(), 0xFFFFFF00U);
    std::string data;
    EXPECT_FALSE(reader.readCurrentEntry(data)) << "an entry shorter than declared is corrupt";
    EXPECT_EQ(reader.getLastResult(), -103);
    EXPECT_EQ(data, "only a few bytes");
    // The buffer may grow only with the bytes that arrive; reserving what the header declares
    // would ask for almost 4 GiB.
    EXPECT_LT(data.capacity(), 1024U * 1024U) << "nothing was sized from the header";
    EXPECT_FALSE(reader.readCurrentEntryStream([](std::istream& in) { in.ignore(3); }));

    reader.goToNextEntry();
    // The limit is inclusive: 99999 refuses an entry of 100000 bytes and 100000 lets it through.
    // The refused read leaves the entry current, so it can be read again without a new lookup.
    EXPECT_FALSE(reader.readCurrentEntry(data, 99999));
    EXPECT_TRUE(reader.readCurrentEntry(data, 100000));
    EXPECT_EQ(data.size(), 100000U);
}

TEST_F(JarReaderTest, StreamReadsCloseTheEntryWhenTheConsumerThrows) {
    JarReader reader(String(archive("throw.jar", sample)));
    ASSERT_TRUE(reader.open());
    ASSERT_TRUE(reader.seekEntry(String("java/lang/Object.class")));
    EXPECT_THROW(
        reader.readCurrentEntryStream([](std::istream&) { throw std::runtime_error("parse failed"); }),
        std::runtime_error);
    std::string magic(4, '\0');
    // Reading the same entry again gives its first bytes, so the read that threw closed the entry
    // and did not leave it half consumed.
    EXPECT_TRUE(reader.readCurrentEntryStream([&](std::istream& in) { in.read(magic.data(), 4); }));
    EXPECT_EQ(magic, std::string("\xCA\xFE\xBA\xBE", 4));
}

// An entry larger than any reader holds is left out and named to the user once per archive,
// whether the reader refused it or a class file parser gave up on it.
TEST_F(JarReaderTest, AnEntryTooLargeToReadIsNamedOnce) {
    // The entry is four bytes over the limit: 67108864 zeros after the four magic bytes. Zeros
    // deflate to very little, so the archive on disk can stay small.
    const std::string big =
        std::string("\xCA\xFE\xBA\xBE", 4) + std::string(JarReader::defaultEntryLimit, '\0');
    // Three ways to read are brought to one signature. The lambdas capture nothing, which lets
    // them convert to plain function pointers; the class reader throws instead of returning false,
    // so its case checks the message and returns false itself.
    const struct {
        const char* name;
        bool (*read)(JarReader&);
    } readers[] = {
        {"whole",
         [](JarReader& reader) {
             std::string data;
             return reader.readCurrentEntry(data);
         }},
        {"streamed", [](JarReader& reader) { return reader.readCurrentEntryStream([](std::istream&) {}); }},
        {"as a class",
         [](JarReader& reader) {
             antlr_improved::RefCount<ClassInfo> cls;
             const std::string why =
                 messageThrownBy<ClassFileParseException>([&] { reader.readCurrentClass(cls); });
             EXPECT_EQ(why, "Class file too large to read");
             return false;
         }},
    };
    // Written once: each reader gets its own copy, as the user is told once per archive.
    const std::string written = archive("big.jar", {{"p/Big.class", big}, {"p/C.class", "c"}});
    for (const auto& how : readers) {
        SCOPED_TRACE(how.name);
        const std::string path = folder / (std::string(how.name) + ".jar");
        std::filesystem::copy_file(written, path);
        // A new recorder for each round keeps the notices of one way of reading out of the count
        // of the next.
        RecordedNotices notes;
        JarReader reader{String(path)};
        ASSERT_TRUE(reader.open());
        // The second attempt fails just like the first but must add no notice; the single text
        // expected below covers both.
        for (int time = 0; time < 2; ++time) {
            ASSERT_TRUE(reader.seekEntry(String("p/Big.class")));
            EXPECT_FALSE(how.read(reader));
        }
        EXPECT_EQ(notes.texts(),
                  (std::vector<std::string>{
                      ">The class-path archive " + path +
                      " cannot be read fully: its entry p/Big.class is larger than 67108864 bytes "
                      "unpacked, and is left out. What it holds beyond that is missing from code "
                      "assistance."}));
        EXPECT_EQ(read(reader, "p/C.class"), "c") << "the next entry still reads";
    }
}

TEST_F(JarReaderTest, ArchivesThatAreNotZipsFailToOpen) {
    const std::string whole = archive("whole.jar", sample);
    std::ifstream in(whole, std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::string path;
    };
    const std::vector<Case> cases{
        {"text named .jar", folder.write("text.jar", "this is not an archive\n")},
        {"empty file", folder.write("empty.jar", "")},
        {"first half of a zip", folder.write("half.jar", bytes.substr(0, bytes.size() / 2))},
        {"zip without its last bytes", folder.write("cut.jar", bytes.substr(0, bytes.size() - 10))},
        {"missing file", folder / "missing.jar"},
        {"folder", folder.path().string()},
    };
    for (const Case& c : cases) {
        JarReader reader{String(c.path)};
        // A zip cut inside its end record may still open, but then no entry can be read from it.
        const bool opened = reader.open();
        // name is a plain pointer, so one side is made a std::string to compare the text and not
        // the addresses.
        EXPECT_EQ(opened, c.name == std::string("zip without its last bytes")) << c.name;
        EXPECT_NE(reader.getStatus() & JarReader::errorLogged, 0) << c.name;
        std::string data;
        EXPECT_FALSE(reader.readCurrentEntry(data)) << c.name;
        reader.goToFirstEntry();
        EXPECT_FALSE(reader.seekEntry(String("java/lang/Object.class"))) << c.name;
        // The consumer must not be called at all when there is no entry; if it is, it fails the
        // test itself.
        EXPECT_FALSE(
            reader.readCurrentEntryStream([](std::istream&) { ADD_FAILURE() << "no entry to stream"; }));
    }
    const std::vector<std::string> lines = loggedLines();
    for (const Case& c : cases) {
        if (c.name != std::string("zip without its last bytes")) {
            // One line per archive is expected although several calls failed on it, so later
            // failures must not repeat the message.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), logged(-1, c.path, "unzOpen")), 1) << c.name;
        }
    }
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("*** LoadClasses: ERROR: Error (-", 0), 0U) << line;
}

TEST_F(JarReaderTest, JmodsShowOnlyTheirClassesWithoutThePrefix) {
    const std::string path = folder / "mod.jmod";
    zipfixture::writeJmod(path, {
                                    {"classes/module-info.class", "module"},
                                    {"bin/tool", "binary"},
                                    {"classes/p/A.class", "class A"},
                                    {"lib/libx.so", "library"},
                                    {"classes/lib/B.class", "class B"},
                                    {"legal/LICENSE", "text"},
                                });
    JarReader reader{String(path)};
    ASSERT_TRUE(reader.open());
    EXPECT_TRUE(reader.isJmod());
    // The filter looks at the whole path before the prefix is cut off: classes/lib/B.class appears
    // as lib/B.class, while lib/libx.so, which really lies in lib, stays hidden.
    EXPECT_EQ(walk(reader), (std::vector<std::string>{"module-info.class", "p/A.class", "lib/B.class"}));
    EXPECT_EQ(read(reader, "p/A.class"), "class A");
    EXPECT_EQ(read(reader, "lib/B.class"), "class B");
    EXPECT_FALSE(reader.seekEntry(String("bin/tool")));
    // Names are looked up in the form the walk shows them, so the path as stored in the jmod finds
    // nothing.
    EXPECT_FALSE(reader.seekEntry(String("classes/p/A.class")));
    EXPECT_TRUE(loggedLines().empty());
}

TEST_F(JarReaderTest, CorruptArchivesNeverDeliverWrongBytes) {
    const std::vector<Entry> entries{
        {"p/Deflated.class", std::string(200, 'd') + "tail"},
        {"p/Stored.class", "stored payload", false},
        {std::string(260, 'n') + ".txt", "long"},
    };
    std::ifstream in(archive("original.jar", entries), std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t deliveredWhole = 0;
    // Every byte of the archive is damaged in turn, once with all its bits flipped and once with
    // only the lowest: a 'd', 0x64, becomes 0x9B and then 0x65. This reaches headers, names,
    // payloads and the directory alike.
    for (std::size_t position = 0; position < original.size(); ++position) {
        for (const char mask : {'\xFF', '\x01'}) {
            std::string corrupt = original;
            corrupt[position] = static_cast<char>(corrupt[position] ^ mask);
            JarReader reader{String(folder.write("corrupt.jar", corrupt))};
            // Refusing a damaged archive is a correct outcome, so it is passed over. What must not
            // happen is a read that reports success and hands over other bytes.
            if (!reader.open())
                continue;
            for (reader.goToFirstEntry(); (reader.getStatus() & JarReader::noCurrentEntry) == 0;
                 reader.goToNextEntry()) {
                const std::string name = reader.getCurrentEntryNameBytes();
                // The damage may have hit the name itself. Such an entry matches none of the
                // originals, so it is still read but there is nothing to compare it with.
                const auto known = std::find_if(entries.begin(), entries.end(),
                                                [&](const Entry& entry) { return entry.name == name; });
                std::string data;
                if (reader.readCurrentEntry(data) && known != entries.end()) {
                    EXPECT_EQ(data, known->data) << "byte " << position << " of " << name;
                    ++deliveredWhole;
                }
                std::string streamed;
                // The payloads contain no null, so using it as the delimiter makes getline take
                // the whole entry.
                if (reader.readCurrentEntryStream(
                        [&](std::istream& s) { std::getline(s, streamed, '\0'); }) &&
                    known != entries.end()) {
                    EXPECT_EQ(streamed, known->data) << "byte " << position << " of " << name << " (stream)";
                }
            }
        }
    }
    // This guards against passing because nothing could be read. Two damaged copies per byte with
    // three entries each allow at most six whole reads per byte, and more than one is asked for.
    EXPECT_GT(deliveredWhole, original.size()) << "most corruptions leave the other entries readable";
}

} // namespace

} // namespace talvor
