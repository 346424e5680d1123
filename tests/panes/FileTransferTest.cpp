/*
 * Exercises dropping, importing and dragging files and folders in the panes. Each disk test builds
 * a small tree in a temporary folder, queues the questions and messages it expects in a scripted
 * prompter, calls the transfer, then reads the files back to see what really changed. File copies
 * and moves are checked as soon as the call returns, while folder copies run in the background and
 * need their posted calls run until none is pending. The remaining tests use no disk: they check
 * which selected items give paths, how paths travel as URI lists, and which effect and scrolling a
 * drag gets.
 */
#include "panes/FileTransfer.h"
#include "panes/DragOverRules.h"
#include "panes/FileUriList.h"
#include "platform/PostedCallQueue.h"
#include "project/ScriptedPrompter.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmSource.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace talvor {

using testsupport::readFileBytes;
using testsupport::ScriptedPrompter;
using testsupport::TemporaryFolder;

namespace {

// Drops ask with this fixed text, for a file and for a folder alike. Importing puts the
// destination's path in its question, so that test builds its own text.
const char kOverwrite[] = "Confirmation: Overwrite?";

// The names are chosen to collide: "a" is a prefix of "ab", and one.txt lies in both "a" and "b"
// with different contents, so a read shows which file won. The transfer is declared last because
// it is given the prompter and the queue: members are built in order and destroyed in reverse, so
// both outlive it.
struct TransferBed {
    TransferBed() {
        root.write("a/one.txt", "one");
        root.write("a/sub/two.txt", "two");
        root.write("ab/keep.txt", "keep");
        root.write("b/one.txt", "old one");
    }
    std::string path(const std::string& relative) const { return root / relative; }

    TemporaryFolder root;
    ScriptedPrompter prompter;
    platform::PostedCallQueue ui;
    FileTransfer transfer{prompter, &ui};
};

} // namespace

// The steps share one tree and build on each other: the last part relies on b/one.txt already
// holding "one" and on b/keep.txt having arrived.
TEST(FileTransferTest, CopyRules) {
    TransferBed bed;
    // Into its own subfolder, or onto itself: refused with the message.
    for (const char* target : {"a/sub", "a"}) {
        // The expected message is queued before the call that raises it, once for each refused
        // target.
        bed.prompter.expectMessage("Error: Cannot copy folder to subfolder.");
        EXPECT_FALSE(bed.transfer.copyDroppedItems({bed.path("a")}, bed.path(target))) << target;
    }
    // "a" is no part of "ab": a sibling with a longer name receives the copy.
    EXPECT_TRUE(bed.transfer.copyDroppedItems({bed.path("a")}, bed.path("ab")));
    // The call returns true while the folder copy may still be running, so the queue is run here
    // until the count drops to zero. The limit of 500 turns makes a copy that never ends fail the
    // next check instead of hanging the test.
    for (int spins = 0; spins < 500 && bed.transfer.pendingFolderCopies() > 0; ++spins)
        bed.ui.waitAndRunPending(20);
    EXPECT_EQ(bed.transfer.pendingFolderCopies(), 0u);
    EXPECT_EQ(readFileBytes(bed.path("ab/a/sub/two.txt")), "two");

    // An existing destination: No stops before anything later, Yes replaces.
    bed.prompter.expectQuestion(kOverwrite, PromptAnswer::No);
    // The first source collides and the second does not. Answering No returns false and leaves the
    // second uncopied, which the missing b/keep.txt shows.
    EXPECT_FALSE(
        bed.transfer.copyDroppedItems({bed.path("a/one.txt"), bed.path("ab/keep.txt")}, bed.path("b")));
    EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "old one");
    EXPECT_FALSE(std::filesystem::exists(bed.path("b/keep.txt")));
    bed.prompter.expectQuestion(kOverwrite, PromptAnswer::Yes);
    // One question is enough for two sources, as b/keep.txt does not exist yet.
    EXPECT_TRUE(
        bed.transfer.copyDroppedItems({bed.path("a/one.txt"), bed.path("ab/keep.txt")}, bed.path("b")));
    EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "one");
    EXPECT_EQ(readFileBytes(bed.path("a/one.txt")), "one");
    EXPECT_EQ(readFileBytes(bed.path("b/keep.txt")), "keep");
    // A file copied into the folder it lies in would read what it truncates: nothing happens.
    EXPECT_FALSE(bed.transfer.copyDroppedItems({bed.path("b/one.txt")}, bed.path("b")));
    EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "one");
    // No hidden staging file stays behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(bed.path("b")))
        ++entries;
    // The iterator also lists names that begin with a dot, so exactly one.txt and keep.txt may be
    // here.
    EXPECT_EQ(entries, 2);
}

TEST(FileTransferTest, MoveRules) {
    TransferBed bed;
    // Onto its own folder, or below itself: silent, nothing moves.
    EXPECT_FALSE(bed.transfer.moveDroppedItems({bed.path("a/one.txt")}, bed.path("a")));
    EXPECT_FALSE(bed.transfer.moveDroppedItems({bed.path("a")}, bed.path("a/sub")));
    EXPECT_TRUE(std::filesystem::exists(bed.path("a/sub/two.txt")));

    // Overwrite: No keeps both, Yes replaces and the source goes.
    bed.prompter.expectQuestion(kOverwrite, PromptAnswer::No);
    EXPECT_FALSE(bed.transfer.moveDroppedItems({bed.path("a/one.txt")}, bed.path("b")));
    EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "old one");
    bed.prompter.expectQuestion(kOverwrite, PromptAnswer::Yes);
    EXPECT_TRUE(bed.transfer.moveDroppedItems({bed.path("a/one.txt")}, bed.path("b")));
    EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "one");
    EXPECT_FALSE(std::filesystem::exists(bed.path("a/one.txt")));

    // A folder replaces a folder of the same name as a whole.
    bed.root.write("c/sub/old.txt", "old");
    bed.prompter.expectQuestion(kOverwrite, PromptAnswer::Yes);
    // The old c/sub held only old.txt and the moved one only two.txt. Finding two.txt alone shows
    // a replacement; a merge would have left both.
    EXPECT_TRUE(bed.transfer.moveDroppedItems({bed.path("a/sub")}, bed.path("c")));
    EXPECT_EQ(readFileBytes(bed.path("c/sub/two.txt")), "two");
    EXPECT_FALSE(std::filesystem::exists(bed.path("c/sub/old.txt")));
    EXPECT_FALSE(std::filesystem::exists(bed.path("a/sub")));

    // A move into a folder that cannot be written keeps the old destination and the source.
    if (::geteuid() != 0) {
        bed.root.write("a/one.txt", "new one");
        // Mode 0555 takes away write permission on the folder, which adding, renaming or removing
        // an entry in it needs. It is given back right after the call so that later steps and the
        // removal of the tree can change the folder again.
        ASSERT_EQ(::chmod(bed.path("b").c_str(), 0555), 0);
        bed.prompter.expectQuestion(kOverwrite, PromptAnswer::Yes);
        bed.prompter.expectMessage("Error: Unable to overwrite the file.");
        EXPECT_FALSE(bed.transfer.moveDroppedItems({bed.path("a/one.txt")}, bed.path("b")));
        ::chmod(bed.path("b").c_str(), 0755);
        EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "one");
        EXPECT_EQ(readFileBytes(bed.path("a/one.txt")), "new one");
    }
}

// A paste into a folder that went (or into a file) names that folder, and nothing is copied or moved.
TEST(FileTransferTest, AnUnusableTargetIsNamed) {
    TransferBed bed;
    struct Case {
        const char* target;
        const char* reason;
    };
    // The reasons are the system's texts for ENOENT and ENOTDIR. Each target is tried as a copy
    // and as a move, four runs in all, and both must give the same message.
    for (const Case c : {Case{"gone", "No such file or directory"}, Case{"b/one.txt", "Not a directory"}}) {
        for (const bool move : {false, true}) {
            const std::string target = bed.path(c.target);
            bed.prompter.expectMessage("Error: " + bed.path("a/one.txt") +
                                       " was not copied or moved: " + target + ": " + c.reason);
            EXPECT_FALSE(move ? bed.transfer.moveDroppedItems({bed.path("a/one.txt")}, target)
                              : bed.transfer.copyDroppedItems({bed.path("a/one.txt")}, target))
                << c.target << (move ? " move" : " copy");
            // Checked inside the loop, so a message that never came is reported with its own
            // target and cannot be taken by the next run.
            EXPECT_TRUE(bed.prompter.done()) << c.target;
            EXPECT_EQ(readFileBytes(bed.path("a/one.txt")), "one");
            EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "old one");
            EXPECT_FALSE(std::filesystem::exists(bed.path("gone")));
        }
    }
}

// A background folder copy that cannot copy an entry (a file onto a folder of its name) reports
// that entry to the failure handler, else in a message.
TEST(FileTransferTest, BackgroundCopyFailuresGoToTheHandler) {
    TransferBed bed;
    // A non-empty folder named one.txt stands where the file a/one.txt has to go, so that single
    // entry must fail while the rest of "a" can still be copied.
    std::filesystem::create_directories(bed.path("c/a/one.txt/inside"));
    // The call is expected to return true even though an entry will fail: the result only tells
    // that the copy was started, and failures arrive later through the queue.
    const auto copyAndWait = [&] {
        EXPECT_TRUE(bed.transfer.copyDroppedItems({bed.path("a")}, bed.path("c")));
        for (int spins = 0; spins < 500 && bed.transfer.pendingFolderCopies() > 0; ++spins)
            bed.ui.waitAndRunPending(20);
        EXPECT_EQ(bed.transfer.pendingFolderCopies(), 0u);
    };
    std::vector<std::string> reported;
    std::string reportedSource;
    // The lambda holds references to locals declared after the bed, which are destroyed before it.
    // No copy may still be pending when the test ends, and waiting for the count to reach zero
    // ensures that.
    bed.transfer.setBackgroundFailureHandler(
        [&](const std::string& source, const std::vector<std::string>& failures) {
            reportedSource = source;
            reported = failures;
        });
    // The folder c/a exists, so the question comes before the background copy starts. Unlike a
    // move, a Yes here merges into the old folder: the blocking one.txt folder stays in place.
    bed.prompter.expectQuestion(kOverwrite, PromptAnswer::Yes);
    copyAndWait();
    EXPECT_EQ(reportedSource, bed.path("a"));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find(bed.path("a/one.txt")), std::string::npos) << reported[0];
    // The rest was copied all the same.
    EXPECT_EQ(readFileBytes(bed.path("c/a/sub/two.txt")), "two");
    EXPECT_TRUE(bed.prompter.done());

    // Without a handler the same failure must reach the prompter. Clearing the list first lets the
    // later check show that the old handler was not called again.
    bed.transfer.setBackgroundFailureHandler({});
    reported.clear();
    bed.prompter.expectQuestion(kOverwrite, PromptAnswer::Yes);
    bed.prompter.expectMessage("");
    copyAndWait();
    EXPECT_TRUE(reported.empty());
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test that leaves the failed entry's wording open.
    EXPECT_EQ(bed.prompter.lastMessage().rfind("Error: " + bed.path("a") + " was not copied or moved: ", 0),
              0u)
        << bed.prompter.lastMessage();
    EXPECT_TRUE(bed.prompter.done());
}

// Import Files asks for each existing destination by name; No skips that file only, and a copy that
// fails keeps the old file and reports a line.
TEST(FileTransferTest, ImportFilesAsksPerFileAndKeepsWhatFails) {
    TransferBed bed;
    bed.root.write("c/one.txt", "other one");
    bed.root.write("c/three.txt", "three");
    // Only b/one.txt exists at first, so three.txt is copied unasked. The list returned holds
    // failures, and a file skipped by No is not one, hence it is empty.
    bed.prompter.expectQuestion("Confirmation: Overwrite " + bed.path("b/one.txt") + "? ", PromptAnswer::No);
    EXPECT_TRUE(
        bed.transfer.importFiles({bed.path("a/one.txt"), bed.path("c/three.txt")}, bed.path("b")).empty());
    EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "old one");
    EXPECT_EQ(readFileBytes(bed.path("b/three.txt")), "three");

    bed.prompter.expectQuestion("Confirmation: Overwrite " + bed.path("b/one.txt") + "? ", PromptAnswer::Yes);
    bed.prompter.expectQuestion("Confirmation: Overwrite " + bed.path("b/three.txt") + "? ",
                                PromptAnswer::Yes);
    // The new text differs from the "three" already in the target, so a later read can tell a kept
    // file from a replaced one. Mode 0 then makes the source unreadable, which fails the copy
    // after the question was answered Yes.
    bed.root.write("c/three.txt", "new three");
    ::chmod(bed.path("c/three.txt").c_str(), 0);
    const std::vector<std::string> failures =
        bed.transfer.importFiles({bed.path("c/one.txt"), bed.path("c/three.txt")}, bed.path("b"));
    ::chmod(bed.path("c/three.txt").c_str(), 0644);
    EXPECT_EQ(readFileBytes(bed.path("b/one.txt")), "other one");
    if (::geteuid() != 0) { // root reads the file all the same
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].rfind(bed.path("c/three.txt") + ": ", 0), 0u) << failures[0];
        EXPECT_EQ(readFileBytes(bed.path("b/three.txt")), "three");
    }
    // No temporary is left behind.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(bed.path("b")))
        ++entries;
    EXPECT_EQ(entries, 2u);
    EXPECT_TRUE(bed.prompter.done());
}

TEST(FileTransferTest, OnlyFilesAndFoldersAreCollected) {
    AdmFolder parent(nullptr, nullptr, AdmFolder::kSourceFolder);
    parent.setFullPath("/w/src");
    AdmFile file(nullptr, &parent, AdmFile::kSourceFile);
    file.setFileName("A.java");
    AdmFolder folder(nullptr, &parent, AdmFolder::kSourceFolder);
    folder.setFileName("pkg");
    AdmSource root(nullptr);
    root.setFullPath("/w/src");
    EXPECT_EQ(FileTransfer::collectSelectedPaths({&file, &folder}),
              (std::vector<std::string>{"/w/src/A.java", "/w/src/pkg"}));
    // One item that is neither file nor folder voids the whole selection, even though the source
    // root has a path of its own. An empty selection gives no value either, not an empty list.
    EXPECT_EQ(FileTransfer::collectSelectedPaths({&file, &root}), std::nullopt);
    EXPECT_EQ(FileTransfer::collectSelectedPaths({}), std::nullopt);
}

TEST(FileTransferTest, UriListsRoundTrip) {
    // Each path holds something a URI list cannot carry as it is: a space, a percent sign, UTF-8
    // bytes, a line break that would split the entry, and the # and ? that would end the path.
    const std::vector<std::string> paths = {"/home/u/My Files/a b.java", "/tmp/100%.txt",
                                            "/tmp/\xc3\xa9t\xc3\xa9.txt", "/tmp/line\nbreak",
                                            "/tmp/#hash?.txt"};
    const std::string list = FileUriList::encode(paths);
    EXPECT_EQ(list.substr(0, list.find("\r\n")), "file:///home/u/My%20Files/a%20b.java");
    EXPECT_EQ(FileUriList::decode(list), paths);
    // Two of the lines survive. The host localhost counts as this machine and %2F becomes a slash,
    // giving /a/b, and the single-slash form gives /short. The comment, blank line, other scheme,
    // other host, bad escape and encoded NUL are dropped without spoiling the rest, and both CRLF
    // and LF end a line.
    EXPECT_EQ(FileUriList::decode(
                  "# comment\r\nfile://localhost/a%2Fb\n\nhttp://x/y\nfile://other/z\nfile:///bad%G1\n"
                  "file:///nul%00\nfile:/short\n"),
              (std::vector<std::string>{"/a/b", "/short"}));
    const std::optional<CopiedFiles> cut =
        FileUriList::decodeCopiedFiles(FileUriList::encodeCopiedFiles({true, paths}));
    ASSERT_TRUE(cut.has_value());
    EXPECT_TRUE(cut->cut);
    EXPECT_EQ(cut->paths, paths);
    EXPECT_EQ(FileUriList::encodeCopiedFiles({false, {"/a"}}), "copy\nfile:///a");
    // An unknown first word gives no value at all, although the path below it is valid.
    EXPECT_FALSE(FileUriList::decodeCopiedFiles("move\nfile:///a").has_value());
}

TEST(FileTransferTest, DragOverRules) {
    AdmFolder folder(nullptr, nullptr, AdmFolder::kSourceFolder);
    AdmFile file(nullptr, nullptr, AdmFile::kSourceFile);
    struct Case {
        const AdmBase* target;
        bool own, ctrl, shift;
        DropEffect effect;
    };
    // With own set, the default is Move and Ctrl turns it into Copy; without it, the default is
    // Copy and Shift turns it into Move. A file or no target takes nothing.
    const Case cases[] = {
        {&folder, true, false, false, DropEffect::Move},  {&folder, true, true, false, DropEffect::Copy},
        {&folder, false, false, false, DropEffect::Copy}, {&folder, false, false, true, DropEffect::Move},
        {&file, true, false, false, DropEffect::None},    {nullptr, false, false, false, DropEffect::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragOverRules::effectOver(c.target, c.own, c.ctrl, c.shift), c.effect);
    // A Move becomes a Copy when the second argument is false and stays a Move when it is true.
    EXPECT_EQ(DragOverRules::followSource(DropEffect::Move, false), DropEffect::Copy);
    EXPECT_EQ(DragOverRules::followSource(DropEffect::Move, true), DropEffect::Move);

    // A 200 by 100 area: 10 pixels from an edge scrolls, 11 does not.
    struct Zone {
        int x, y, lines, columns;
    };
    // Far edges are measured from the area's size: 100 - 90 = 10 scrolls down, 100 - 89 = 11 does
    // not. The axes are independent, so the point 190, 95 near the corner scrolls both ways.
    const Zone zones[] = {{100, 90, 1, 0}, {100, 89, 0, 0}, {100, 10, -1, 0}, {100, 11, 0, 0},
                          {10, 50, 0, -1}, {11, 50, 0, 0},  {190, 95, 1, 1},  {189, 50, 0, 0}};
    for (const Zone& z : zones) {
        const DragOverRules::Scroll scroll = DragOverRules::autoScroll(z.x, z.y, 200, 100);
        EXPECT_EQ(scroll.lines, z.lines) << z.x << "," << z.y;
        EXPECT_EQ(scroll.columns, z.columns) << z.x << "," << z.y;
    }
}

} // namespace talvor
