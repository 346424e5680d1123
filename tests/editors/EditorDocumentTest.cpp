#include "editors/EditorDocument.h"
#include "editing/MemoryTextModel.h"
#include "project/ScriptedPrompter.h"
#include "resources/StringTable.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include "core/ResourceStrings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace talvor {

using testsupport::ScriptedPrompter;
using testsupport::TemporaryFolder;

namespace {

// The reload question names its file on a line of its own.
const std::string kReload = loadResourceString(resources::IDS_RELOAD_CHANGED_FILE);
const std::string kReloadLosesEdits = loadResourceString(resources::IDS_RELOAD_DISCARDS_EDITS);

std::string saveQuestion(const std::string& title) {
    return formatResourceString(resources::IDS_SAVE_FILE_QUESTION, {title});
}

// Sets a file's modification time to the second given (nanoseconds 0).
void setModifiedSecond(const std::string& path, time_t second) {
    timespec times[2] = {{second, 0}, {second, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct Fixture {
    TemporaryFolder folder;
    MemoryTextModel text;
    ScriptedPrompter prompter;
    EditorDocument document{text, prompter};

    void type(int position, std::string_view bytes) {
        text.insertText(position, bytes);
        document.textChanged();
    }
};

} // namespace

// Bytes the editor must hand back exactly as they were read.
TEST(EditorDocumentTest, UnchangedTextSavesByteIdentical) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"nul", std::string("a\0b\nc", 5)},
        {"invalid utf-8", "caf\xE9 \xC3\x28 \xFF\n"},
        {"cr only", "one\rtwo\rthree"},
        {"bom", "\xEF\xBB\xBF"
                "class A {}\r\n"},
        {"no final line end", "last line"},
        {"empty", ""},
        // Larger texts go into the control in pieces of about a megabyte.
        {"megabytes of CR LF lines",
         [] {
             std::string lines;
             for (int i = 0; lines.size() < (std::size_t{3} << 20); ++i)
                 lines += "l\xC3\xADnea " + std::to_string(i) + "\r\n";
             return lines;
         }()},
        {"megabytes without a line end", std::string((std::size_t{5} << 19) + 3, 'x') + "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::string path = f.folder.write("in.txt", c.bytes);
        ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
        EXPECT_EQ(std::string(f.text.characters()), c.bytes);
        EXPECT_FALSE(f.document.isModified());
        const std::string out = f.folder / "out.txt";
        ASSERT_TRUE(f.document.saveTo(out));
        EXPECT_EQ(testsupport::readFileBytes(out), c.bytes);
        EXPECT_EQ(f.document.path(), out);
        EXPECT_EQ(f.document.title(), "out.txt");
    }
}

TEST(EditorDocumentTest, OpenReportsMissingAndUnreadable) {
    Fixture f;
    EXPECT_EQ(f.document.open(f.folder / "missing.txt"), EditorDocument::OpenResult::Missing);
    std::string error;
    std::filesystem::create_directory(f.folder / "dir");
    EXPECT_EQ(f.document.open(f.folder / "dir", &error), EditorDocument::OpenResult::Failed);
    EXPECT_NE(error.find("dir"), std::string::npos) << error;
    EXPECT_TRUE(f.document.path().empty());
}

TEST(EditorDocumentTest, MemoryDocumentAsksForAPathAndSkipsChecksAndBackups) {
    Fixture f;
    f.document.openFromMemory("class A {}\n", "/jdk/src.zip!/java/lang/A.java");
    EXPECT_TRUE(f.document.isInMemory());
    EXPECT_TRUE(f.document.path().empty());
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::None);
    f.type(0, "x");
    EXPECT_FALSE(f.document.writeBackup(f.folder / "backup/A.java"));
    EXPECT_FALSE(std::filesystem::exists(f.folder / "backup/A.java"));

    f.prompter.expectSavePath(std::nullopt, "Save /jdk/src.zip!/java/lang/A.java as");
    EXPECT_FALSE(f.document.save(false));
    EXPECT_TRUE(f.document.isModified());

    const std::string target = f.folder / "A.java";
    f.prompter.expectSavePath(target);
    ASSERT_TRUE(f.document.save(false));
    EXPECT_EQ(testsupport::readFileBytes(target), "xclass A {}\n");
    EXPECT_FALSE(f.document.isInMemory());
    EXPECT_FALSE(f.document.isModified());
}

// A write that fails leaves the old file, the buffer and its modified mark, and says why.
TEST(EditorDocumentTest, FailedSaveKeepsOldFileAndModifiedBuffer) {
    const std::string old(64 * 1024, 'o');
    for (const bool sizeLimit : {true, false}) {
        SCOPED_TRACE(sizeLimit ? "file size limit" : "target is a folder");
        Fixture f;
        const std::string path = f.folder.write("big.txt", old);
        ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
        f.type(0, std::string(200 * 1024, 'n'));
        if (!sizeLimit) {
            std::filesystem::remove(path);
            std::filesystem::create_directory(path);
        }
        f.prompter.expectMessage("");
        bool saved = true;
        {
            std::optional<testsupport::FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(128 * 1024);
            saved = f.document.save(false);
        }
        EXPECT_FALSE(saved);
        EXPECT_NE(f.prompter.lastMessage().find(path), std::string::npos) << f.prompter.lastMessage();
        EXPECT_TRUE(f.document.isModified());
        EXPECT_EQ(f.text.length(), int(200 * 1024 + old.size()));
        if (sizeLimit)
            EXPECT_EQ(testsupport::readFileBytes(path), old);
        else
            EXPECT_TRUE(std::filesystem::is_directory(path));
        // Nothing but the file (or folder) is left in the folder: no temporary file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.folder.path()), {}), 1);

        // Closing asks, the save fails again, and the document stays open.
        f.prompter.expectQuestion(saveQuestion("big.txt"), PromptAnswer::Yes).expectMessage("");
        {
            std::optional<testsupport::FileSizeLimit> limit;
            if (sizeLimit)
                limit.emplace(128 * 1024);
            EXPECT_FALSE(f.document.queryClose());
        }
        EXPECT_TRUE(f.document.isModified());
    }
}

// Saving a file the user may not write says why, then asks for another name, as Save As does; it
// never replaces the read-only file.
TEST(EditorDocumentTest, SavingAReadOnlyFileAsksForAnotherName) {
    Fixture f;
    const std::string path = f.folder.write("Locked.java", "class Locked {}\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    f.type(0, "x");
    f.prompter
        .expectMessage(formatResourceString(resources::IDS_SAVE_ELSEWHERE, {path, "the file is read-only"}))
        .expectSavePath(std::nullopt, "Save Locked.java as");
    EXPECT_FALSE(f.document.save(false));
    EXPECT_EQ(testsupport::readFileBytes(path), "class Locked {}\n");
    EXPECT_TRUE(f.document.isModified());

    // The same name chosen again: refused with its reason, the text kept.
    f.prompter.expectMessage("").expectSavePath(path).expectMessage(
        formatResourceString(resources::IDS_DOCUMENT_NOT_SAVED, {path, "the file is read-only"}));
    EXPECT_FALSE(f.document.save(false));
    EXPECT_TRUE(f.document.isModified());
    EXPECT_EQ(testsupport::readFileBytes(path), "class Locked {}\n");

    const std::string copy = f.folder / "Copy.java";
    f.prompter.expectMessage("").expectSavePath(copy);
    ASSERT_TRUE(f.document.save(false));
    EXPECT_EQ(testsupport::readFileBytes(copy), "xclass Locked {}\n");
    EXPECT_EQ(testsupport::readFileBytes(path), "class Locked {}\n");
    EXPECT_EQ(f.document.path(), copy);
}

TEST(EditorDocumentTest, CloseAsksOnlyForAModifiedDocument) {
    const struct {
        PromptAnswer answer;
        bool closes;
        int state;
        const char* file;
    } cases[] = {
        {PromptAnswer::Cancel, false, EditorDocument::kModified, "old"},
        {PromptAnswer::No, true, EditorDocument::kDiscarded, "old"},
        {PromptAnswer::Yes, true, EditorDocument::kUnmodified, "new old"},
    };
    for (const auto& c : cases) {
        Fixture f;
        const std::string path = f.folder.write("a.txt", "old");
        ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
        EXPECT_TRUE(f.document.queryClose()); // unmodified: no question
        f.type(0, "new ");
        f.prompter.expectQuestion(saveQuestion("a.txt"), c.answer);
        EXPECT_EQ(f.document.queryClose(), c.closes);
        EXPECT_EQ(f.document.modifiedState(), c.state);
        EXPECT_EQ(testsupport::readFileBytes(path), c.file);
        // A document the user chose not to save is not asked about again.
        if (c.state == EditorDocument::kDiscarded) {
            EXPECT_TRUE(f.document.queryClose());
        }
    }
}

// Any difference of the stamp counts as an outside change; the program's own write does not.
TEST(EditorDocumentTest, ChangedOutsideByStamp) {
    Fixture f;
    const std::string path = f.folder.write("a.txt", "one");
    setModifiedSecond(path, 1700000000);
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::None);

    // Same second, only the size differs.
    f.folder.write("a.txt", "one two");
    setModifiedSecond(path, 1700000000);
    f.prompter.expectQuestion(kReload + "\n\n" + path, PromptAnswer::Yes);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Reloaded);
    EXPECT_EQ(std::string(f.text.characters()), "one two");

    // A new file of the same size and time put in its place (another inode).
    const std::string other = f.folder.write("b.txt", "ONE TWO");
    setModifiedSecond(other, 1700000000);
    std::filesystem::rename(other, path);
    f.prompter.expectQuestion(kReload + "\n\n" + path, PromptAnswer::No);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Declined);
    EXPECT_EQ(std::string(f.text.characters()), "one two");
    // Declined: the same state asks nothing again, a further change asks again.
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Declined);
    f.folder.write("a.txt", "third");
    f.prompter.expectQuestion(kReload + "\n\n" + path, PromptAnswer::No);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Declined);

    // The save asks before it writes over the declined change; once written, our own state is
    // recorded: no question.
    f.type(0, "mine ");
    f.prompter.expectQuestion(formatResourceString(resources::IDS_SAVE_CHANGED_OUTSIDE, {path}),
                              PromptAnswer::Yes);
    ASSERT_TRUE(f.document.save(false));
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::None);
    EXPECT_FALSE(f.document.reloadDeclined());
}

// A save in place after another program changed the file asks first: overwrite, reload or neither.
TEST(EditorDocumentTest, SaveAfterAnOutsideChangeAsksBeforeWriting) {
    const struct {
        PromptAnswer answer;
        bool result;
        const char* file;
        const char* text;
        bool modified;
    } cases[] = {
        {PromptAnswer::Yes, true, "mine one", "mine one", false},
        {PromptAnswer::No, true, "one appended", "one appended", false},
        {PromptAnswer::Cancel, false, "one appended", "mine one", true},
    };
    for (const auto& c : cases) {
        Fixture f;
        const std::string path = f.folder.write("A.java", "one");
        ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
        f.type(0, "mine ");
        f.folder.write("A.java", "one appended");
        f.prompter.expectQuestion(formatResourceString(resources::IDS_SAVE_CHANGED_OUTSIDE, {path}),
                                  c.answer);
        EXPECT_EQ(f.document.save(false), c.result);
        EXPECT_EQ(testsupport::readFileBytes(path), c.file);
        EXPECT_EQ(std::string(f.text.characters()), c.text);
        EXPECT_EQ(f.document.isModified(), c.modified);
    }

    // No to the reload question keeps the editor's text; it gives no leave to write over the other
    // program's change: the save asks all the same, with the silent reload's option too.
    for (const bool silent : {false, true}) {
        Fixture f;
        const std::string path = f.folder.write("A.java", "one");
        ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
        f.type(0, "mine ");
        f.folder.write("A.java", "theirs");
        f.prompter.expectQuestion(kReload + "\n\n" + path + "\n\n" + kReloadLosesEdits, PromptAnswer::No);
        EXPECT_EQ(f.document.checkFileChangedOutside(silent), EditorDocument::OutsideChange::Declined);
        f.prompter.expectQuestion(formatResourceString(resources::IDS_SAVE_CHANGED_OUTSIDE, {path}),
                                  PromptAnswer::Cancel);
        EXPECT_FALSE(f.document.save(false));
        EXPECT_EQ(testsupport::readFileBytes(path), "theirs");
        f.prompter.expectQuestion(formatResourceString(resources::IDS_SAVE_CHANGED_OUTSIDE, {path}),
                                  PromptAnswer::Yes);
        EXPECT_TRUE(f.document.save(false));
        EXPECT_EQ(testsupport::readFileBytes(path), "mine one");
    }

    // Text kept by an earlier run holds edits of the file as it was then: opened after another
    // program changed it, its save still asks.
    Fixture later;
    const std::string kept = later.folder.write("B.java", "one");
    const FileStamp then = *readFileStamp(kept);
    later.folder.write("B.java", "one, and theirs");
    ASSERT_EQ(later.document.open(kept), EditorDocument::OpenResult::Opened);
    later.type(0, "mine ");
    later.document.setRecordedStamp(then);
    later.prompter.expectQuestion(formatResourceString(resources::IDS_SAVE_CHANGED_OUTSIDE, {kept}),
                                  PromptAnswer::Cancel);
    EXPECT_FALSE(later.document.save(false));
    EXPECT_EQ(testsupport::readFileBytes(kept), "one, and theirs");
}

// Files with a UTF-16 or UTF-32 mark are edited as characters and written back in their encoding.
TEST(EditorDocumentTest, ByteOrderMarkedFilesKeepTheirEncoding) {
    const struct {
        const char* name;
        std::string bytes;
        std::string typedAfter; // the file after "é" typed in front
    } cases[] = {
        {"UTF-16LE",
         std::string("\xFF\xFE"
                     "a\0\n\0",
                     6),
         std::string("\xFF\xFE\xE9\0"
                     "a\0\n\0",
                     8)},
        {"UTF-16BE", std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8),
         std::string("\xFE\xFF\0\xE9\0a\xD8\x3D\xDE\x00", 10)},
        {"UTF-32LE",
         std::string("\xFF\xFE\0\0"
                     "a\0\0\0",
                     8),
         std::string("\xFF\xFE\0\0\xE9\0\0\0"
                     "a\0\0\0",
                     12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::string path = f.folder.write("u.txt", c.bytes);
        ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
        EXPECT_STREQ(TextEncoding::name(f.document.encoding()), c.name);
        EXPECT_TRUE(f.document.readOnlyReason().empty());
        EXPECT_EQ(std::string(f.text.characters()).find('\0'), std::string::npos) << "decoded to characters";
        f.type(0, "\xC3\xA9");
        ASSERT_TRUE(f.document.save(false));
        EXPECT_EQ(testsupport::readFileBytes(path), c.typedAfter);
        // The backup copy is the file as it would be saved.
        f.type(0, "");
        f.document.textChanged();
        ASSERT_TRUE(f.document.writeBackup(f.folder / "backup/u.txt"));
        EXPECT_EQ(testsupport::readFileBytes(f.folder / "backup/u.txt"), c.typedAfter);
    }

    // An odd number of bytes after a UTF-16 mark is no UTF-16: shown as read, and read-only.
    Fixture f;
    const std::string odd("\xFF\xFE"
                          "a\0b",
                          5);
    const std::string path = f.folder.write("odd.txt", odd);
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    EXPECT_EQ(std::string(f.text.characters()), odd);
    EXPECT_NE(f.document.readOnlyReason().find("UTF-16LE"), std::string::npos) << f.document.readOnlyReason();
}

TEST(EditorDocumentTest, SilentReloadOnlyForAnUnmodifiedDocument) {
    Fixture f;
    const std::string path = f.folder.write("a.txt", "one");
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    f.folder.write("a.txt", "outside");
    EXPECT_EQ(f.document.checkFileChangedOutside(true), EditorDocument::OutsideChange::Reloaded);
    EXPECT_EQ(std::string(f.text.characters()), "outside");
    EXPECT_FALSE(f.document.isModified());

    f.type(0, "typed ");
    f.folder.write("a.txt", "outside again");
    // The question says what Yes would throw away.
    f.prompter.expectQuestion(kReload + "\n\n" + path + "\n\n" + kReloadLosesEdits, PromptAnswer::No);
    EXPECT_EQ(f.document.checkFileChangedOutside(true), EditorDocument::OutsideChange::Declined);
    EXPECT_EQ(std::string(f.text.characters()), "typed outside");
    EXPECT_TRUE(f.document.isModified());

    // A file gone from disk is not a change to reload.
    std::filesystem::remove(path);
    f.prompter.expectMessage(formatResourceString(resources::IDS_FILE_DELETED_OUTSIDE, {path}));
    EXPECT_EQ(f.document.checkFileChangedOutside(true), EditorDocument::OutsideChange::Missing);
}

// A file deleted on disk leaves the editor's text its only copy: marked modified, so the close asks,
// and told once per deletion, whether the text was modified or not.
TEST(EditorDocumentTest, AFileDeletedOutsideIsMarkedAndToldOncePerDeletion) {
    Fixture f;
    const std::string path = f.folder.write("A.java", "one");
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    const std::string told = formatResourceString(resources::IDS_FILE_DELETED_OUTSIDE, {path});
    std::filesystem::remove(path);
    f.prompter.expectMessage(told);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Missing);
    EXPECT_TRUE(f.document.isModified());
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Missing);
    EXPECT_TRUE(f.prompter.done());
    f.prompter.expectQuestion(saveQuestion("A.java"), PromptAnswer::Cancel);
    EXPECT_FALSE(f.document.queryClose());

    // Saved, it is there again; deleted once more, told once more.
    ASSERT_TRUE(f.document.save(false));
    EXPECT_EQ(testsupport::readFileBytes(path), "one");
    EXPECT_FALSE(f.document.isModified());
    std::filesystem::remove(path);
    f.prompter.expectMessage(told);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Missing);

    // Put back by another program: a change to ask about, and its next deletion is told again.
    f.folder.write("A.java", "back");
    f.prompter.expectQuestion("", PromptAnswer::No);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Declined);
    std::filesystem::remove(path);
    f.prompter.expectMessage(told);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Missing);

    // Replaced by a folder: nothing to reload from, so no reload question; told once, by its cause.
    f.folder.write("A.java", "back again");
    f.prompter.expectQuestion("", PromptAnswer::Yes);
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Reloaded);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    f.prompter.expectMessage(formatResourceString(resources::IDS_FILE_REPLACED_BY_FOLDER, {path}));
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Missing);
    EXPECT_TRUE(f.document.isModified());
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::Missing);
    EXPECT_TRUE(f.prompter.done());

    // A new document that never had its file tells nothing.
    Fixture fresh;
    fresh.type(0, "new");
    EXPECT_EQ(fresh.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::None);
}

// One Ctrl+S on a full disk is one message: the backup copy of the same text fails alike and says
// nothing more; after the next change its own failure is told, with the folder's real cause.
TEST(EditorDocumentTest, ABackupFailingAfterAFailedSaveOfTheSameTextIsNotToldTwice) {
    Fixture f;
    const std::string old(100 * 1024, 'o');
    const std::string path = f.folder.write("src/big.txt", old);
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    f.type(0, std::string(100 * 1024, 'n'));
    std::string error;
    {
        testsupport::FileSizeLimit limit(128 * 1024);
        f.prompter.expectMessage("");
        EXPECT_FALSE(f.document.save(false));
        EXPECT_FALSE(f.document.writeBackup(f.folder / "backup/big.txt", &error));
    }
    EXPECT_EQ(error, "");
    EXPECT_TRUE(f.prompter.done());

    // The next change: a file stands where the backup folder should be, and that is told.
    f.type(0, "x");
    f.folder.write("blocked", "a file");
    EXPECT_FALSE(f.document.writeBackup(f.folder / "blocked/sub/big.txt", &error));
    EXPECT_EQ(error.rfind(f.folder / "blocked/sub: ", 0), 0u) << error;
    EXPECT_EQ(error.find("cannot be made"), std::string::npos) << error;
}

TEST(EditorDocumentTest, BackupOncePerChangeLeavesSavePointAndPath) {
    Fixture f;
    const std::string path = f.folder.write("src/a/A.java", "class A {}");
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    const std::string backup = f.folder / "backup/a/A.java";
    EXPECT_FALSE(f.document.writeBackup(backup)); // nothing changed yet
    f.type(0, "public ");
    ASSERT_TRUE(f.document.writeBackup(backup));
    EXPECT_EQ(testsupport::readFileBytes(backup), "public class A {}");
    EXPECT_FALSE(f.document.writeBackup(backup));
    EXPECT_TRUE(f.document.isModified());
    EXPECT_EQ(f.document.path(), path);
    EXPECT_EQ(testsupport::readFileBytes(path), "class A {}");
    // The file itself did not change: no outside change either.
    EXPECT_EQ(f.document.checkFileChangedOutside(false), EditorDocument::OutsideChange::None);
    f.type(0, "final ");
    EXPECT_TRUE(f.document.writeBackup(backup));
    EXPECT_EQ(testsupport::readFileBytes(backup), "final public class A {}");

    // A copy that cannot be written (a full disk) is tried once per change, not at every idle turn.
    f.type(0, std::string(64 * 1024, ' '));
    std::string error;
    {
        testsupport::FileSizeLimit limit(1024);
        EXPECT_FALSE(f.document.writeBackup(backup, &error));
        EXPECT_NE(error.find("too large"), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(f.document.writeBackup(backup, &error));
        EXPECT_EQ(error, "") << "tried again without a change";
    }
    f.type(0, "x");
    EXPECT_TRUE(f.document.writeBackup(backup, &error)) << error;
}

TEST(EditorDocumentTest, SaveAsFollowsThePathAndTitle) {
    struct Observer : EditorDocumentObserver {
        std::vector<std::string> titles;
        int savePoints = 0;
        void savePointSet() override { ++savePoints; }
        void titleChanged(const std::string& title, bool modified) override {
            titles.push_back(title + (modified ? "*" : ""));
        }
    } observer;
    Fixture f;
    f.document.setObserver(&observer);
    const std::string path = f.folder.write("a.txt", "text");
    ASSERT_EQ(f.document.open(path), EditorDocument::OpenResult::Opened);
    f.type(4, "!");
    f.type(5, "!");
    const std::string target = f.folder / "sub/b.txt";
    std::filesystem::create_directory(f.folder / "sub");
    f.prompter.expectSavePath(target);
    ASSERT_TRUE(f.document.save(true));
    EXPECT_EQ(testsupport::readFileBytes(target), "text!!");
    EXPECT_EQ(testsupport::readFileBytes(path), "text");
    EXPECT_EQ(f.document.title(), "b.txt");
    EXPECT_EQ(observer.titles, (std::vector<std::string>{"a.txt", "a.txt*", "b.txt"}));
    EXPECT_EQ(observer.savePoints, 2);
    // After a folder was renamed outside, saves go to the new path.
    std::filesystem::rename(f.folder / "sub", f.folder / "moved");
    f.document.setPath(f.folder / "moved/b.txt");
    f.type(0, ">");
    ASSERT_TRUE(f.document.save(false));
    EXPECT_EQ(testsupport::readFileBytes(f.folder / "moved/b.txt"), ">text!!");
    EXPECT_FALSE(std::filesystem::exists(f.folder / "sub"));
}

} // namespace talvor
