/*
 * Runs the search engine over a small project in a temporary folder or over fake open views, and
 * checks the results pane, the record kept for each pane line, the files on disk and the views. A
 * typical test writes its files, makes them known with list(), hands options to prepareSearch or
 * setSymbolOptions and then starts the search. Messages are expected on the scripted prompter
 * before the call that shows them. Symbol searches also need the parse walk, which startParse()
 * begins and other threads finish.
 */
#include "editors/search/SearchUtil.h"
#include "FakeTargetProvider.h"
#include "classpath/PackageManager.h"
#include "platform/PostedCallQueue.h"
#include "project/ScriptedPrompter.h"
#include "project/model/AdmAppProject.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/settings/ProfileRegistry.h"
#include "support/FileSizeLimit.h"
#include "support/HeldSourceParse.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace talvor {

using testsupport::readFileBytes;

namespace {

// A project over a temporary folder with a source root "src", the results pane as text, and the
// engine over fake open views.
struct SearchBed {
    SearchBed() {
        project.setFullPath(folder("demo.cpj"));
        std::filesystem::create_directories(folder("src"));
    }
    std::string folder(const std::string& relative) const { return (root.path() / relative).string(); }
    // Parent folders are made on the way, so a test can write src/sub/t.txt at once. Binary mode
    // keeps the bytes as given, which the checks of offsets rely on. The stream is a temporary
    // that closes at the end of the statement, so the file is complete when write() returns.
    void write(const std::string& relative, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(folder(relative)).parent_path());
        std::ofstream(folder(relative), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Call this after the files are written. A failing ASSERT leaves only this function, so the
    // test itself would go on with projectList not filled.
    void list() {
        project.addSourceRoot(folder("src"));
        ASSERT_TRUE(project.listRootFolders());
        provider.projectList = {&project};
    }
    // The walk over the sources, as when the project opens (no JDK classes here).
    void startParse() {
        // The event is set by hand because no JDK classes are loaded here that would lead to it;
        // whatever waits for it during the walk could not go on otherwise.
        project.getPackageManager().getCorePackagesReady().set();
        ASSERT_TRUE(project.createThreadForParsingChildFiles());
    }
    // The pane's text with the folder's path shown as ROOT.
    std::string paneText() const {
        std::string text = pane;
        const std::string prefix = root.path().string();
        // The folder's path differs from run to run, so the expected texts have ROOT in its place.
        for (std::size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at))
            text.replace(at, prefix.size(), "ROOT");
        return text;
    }
    FindOptions find(const std::string& text, SearchScope scope = SearchScope::Project) const {
        FindOptions o;
        o.findText = text;
        o.scope = scope;
        return o;
    }

    testsupport::TemporaryFolder root;
    ProfileRegistry profiles;
    testsupport::ScriptedPrompter prompter;
    // Parses as the program does; a test closes it to hold the walk over the sources.
    testsupport::HeldSourceParse parser;
    ProjectServices services{profiles, prompter};
    // Members are built in the order of their declaration, so parser and services exist by now.
    // The comma expression first enters the parser in services and then passes services on, so
    // that the project is never built from services without it.
    AdmAppProject project{(services.backgroundParser = &parser, services)};
    FakeTargetProvider provider;
    std::string pane;
    // These callbacks and the engine's clock hold the address of this bed, so a bed must stay
    // where it was built; a copy would write into the pane of the first one.
    SearchResultsModel results{[this](std::string_view text) { pane.append(text); },
                               [this] { pane.clear(); }};
    std::uint64_t now = 5000;
    // With null in the poster's place a search runs to its end inside the call, so the pane can be
    // read as soon as findInFiles() returns. The clock stands still unless a test moves it, hence
    // the 0 sec in the summaries. The engine is declared last and so goes first, before the
    // objects it refers to.
    SearchUtil engine{provider, prompter, results, nullptr, [this] { return now; }};
};

} // namespace

TEST(SearchUtilTest, FindInFilesListsEveryMatchWithItsPlace) {
    SearchBed bed;
    bed.write("src/sub/t.txt", "\tneedle here\n");
    bed.write("src/A.JAVA", "class A { needle needle needle; }\r\nint needle;\r\n");
    bed.write("src/b.txt", "\xc3\xa9 needle\n");
    bed.write("src/c.js", "needle\n");
    bed.write("src/none", "needle");
    // The length 8 keeps the zero byte, at which a plain literal would end. The name fits *.txt
    // and the word is there, yet the file is not listed: its content keeps it out.
    bed.write("src/bin.txt", std::string("needle\0\1", 8));
    // A link whose target does not exist fits the file types too, but there is nothing to read
    // behind it; the search passes over it without a line in the pane.
    std::filesystem::create_symlink(bed.folder("missing.txt"), bed.folder("src/gone.txt"));
    bed.list();
    FindOptions options = bed.find("needle");
    options.fileTypes = "*.JAVA;*.txt";
    bed.engine.prepareSearch(options);
    ASSERT_TRUE(bed.engine.findInFiles());
    // Lines count from 1 and columns from 0. A tab takes the column on to 8, while the accented
    // letter counts as its two bytes, which puts the word in b.txt at column 3. A source line with
    // three matches is printed three times, once for each column.
    EXPECT_EQ(bed.paneText(), ">Find in Files\n"
                              "\"ROOT/src/sub/t.txt\"(1,8):\tneedle here\n"
                              "\"ROOT/src/A.JAVA\"(1,10):class A { needle needle needle; }\n"
                              "\"ROOT/src/A.JAVA\"(1,17):class A { needle needle needle; }\n"
                              "\"ROOT/src/A.JAVA\"(1,24):class A { needle needle needle; }\n"
                              "\"ROOT/src/A.JAVA\"(2,4):int needle;\n"
                              "\"ROOT/src/b.txt\"(1,3):\xc3\xa9 needle\n"
                              "\"ROOT/src/none\"(1,0):needle\n"
                              "7 occurrence(s) have been found.Completed in 0 sec(s)\n");
    const std::vector<OutputSearchLine>& records = bed.results.records();
    ASSERT_EQ(records.size(), 10u) << "one record per line and one for the empty last line";
    // Positions are byte offsets from the start of the file, not the columns of the pane: the tab
    // is one byte, so t.txt gives 1 where the pane says 8. The first line of A.JAVA has 33 bytes
    // and a two-byte line end, so the match on its second line is at 35 + 4 = 39.
    const std::vector<std::int64_t> positions = {1, 10, 17, 24, 39, 3, 0};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(records[i + 1].kind, OutputSearchLine::kMatch);
        EXPECT_EQ(records[i + 1].position, positions[i]) << i;
    }
    EXPECT_EQ(records[2].path, bed.folder("src/A.JAVA"));
    for (std::size_t i : {0u, 8u, 9u})
        EXPECT_EQ(records[i].kind, OutputSearchLine::kPlain) << i;

    // An open file is searched in its view, unsaved edits included, with the time its text was taken.
    MemorySearchView& view = bed.provider.openView(bed.folder("src/c.js"), "x needle");
    // Without an active view, the search has to reach the open text through the project's file and
    // not through the view the user is in.
    bed.provider.setActive(nullptr);
    options.fileTypes = "*.js";
    bed.engine.prepareSearch(options);
    // The clock moves between prepareSearch and findInFiles, so the 7000 checked below can only
    // have been read during the search itself.
    bed.now = 7000;
    ASSERT_TRUE(bed.engine.findInFiles());
    // A file without an extension goes with any file types.
    EXPECT_EQ(bed.paneText(),
              ">Find in Files\n\"ROOT/src/c.js\"(1,2):x needle\n\"ROOT/src/none\"(1,0):needle\n"
              "2 occurrence(s) have been found.Completed in 0 sec(s)\n");
    EXPECT_EQ(bed.results.records()[1].timeMs, 7000u);
    (void)view;

    // No targets: the header and a summary of 0.
    options.findText = "nowhere";
    options.fileTypes = "*.none";
    bed.engine.prepareSearch(options);
    ASSERT_TRUE(bed.engine.findInFiles());
    EXPECT_EQ(bed.paneText(), ">Find in Files\n0 occurrence(s) have been found.Completed in 0 sec(s)\n");

    // A pattern that does not compile is refused before anything is read.
    options.findText = "\\(a";
    // In this syntax \( opens a group, which \(a leaves unclosed. The error is noticed at the end
    // of the pattern, three characters in, hence offset 3.
    options.regularExpression = true;
    bed.engine.prepareSearch(options);
    bed.prompter.expectMessage("");
    EXPECT_FALSE(bed.engine.findInFiles());
    EXPECT_NE(bed.prompter.lastMessage().find("(at offset 3)"), std::string::npos)
        << bed.prompter.lastMessage();
}

TEST(SearchUtilTest, TheWorkerGivesWhatTheUiThreadGivesAndStopsOnRequest) {
    SearchBed bed;
    // Two matches in each of 40 files make 80 lines; the header, the summary and the empty last
    // line bring the records to 83.
    for (int i = 0; i < 40; ++i)
        bed.write("src/f" + std::to_string(100 + i) + ".txt",
                  std::string(30, '\n') + "a line with a needle and another needle in it\n");
    bed.list();
    bed.engine.prepareSearch(bed.find("needle"));
    ASSERT_TRUE(bed.engine.findInFiles());
    const std::string uiThreadText = bed.pane;
    const std::vector<OutputSearchLine> uiThreadRecords = bed.results.records();
    ASSERT_EQ(uiThreadRecords.size(), 83u);

    platform::PostedCallQueue queue;
    SearchUtil worker(bed.provider, bed.prompter, bed.results, &queue, [&bed] { return bed.now; });
    worker.prepareSearch(bed.find("needle"));
    ASSERT_TRUE(worker.findInFiles());
    // The worker hands its output over as posted calls, and nothing reaches the pane until
    // runPending() makes them on this thread. Waiting has to come first: in the other order,
    // blocks posted late would stay in the queue and the pane would be short.
    worker.waitForWorker();
    queue.runPending();
    EXPECT_EQ(bed.pane, uiThreadText);
    ASSERT_EQ(bed.results.records().size(), uiThreadRecords.size());
    for (std::size_t i = 0; i < uiThreadRecords.size(); ++i) {
        EXPECT_EQ(bed.results.records()[i].path, uiThreadRecords[i].path);
        EXPECT_EQ(bed.results.records()[i].position, uiThreadRecords[i].position);
    }

    // Stop after the first block: the lines so far, then the stop line.
    struct StoppingPoster : platform::UiPoster {
        platform::PostedCallQueue queue;
        SearchUtil* engine = nullptr;
        // Asks for the stop from within the first post but still queues the call, so the block at
        // hand is not lost and its lines can be counted. The engine's constructor takes the
        // poster, so the pointer back is filled in afterwards, and that must happen before
        // findInFiles() starts the worker.
        void post(std::function<void()> call) override {
            engine->stop();
            queue.post(std::move(call));
        }
    } stopping;
    SearchUtil stopped(bed.provider, bed.prompter, bed.results, &stopping, [&bed] { return bed.now; });
    stopping.engine = &stopped;
    stopped.prepareSearch(bed.find("needle"));
    ASSERT_TRUE(stopped.findInFiles());
    stopped.waitForWorker();
    stopping.queue.runPending();
    // Takes off the header, the stop line and the empty last record, which leaves the matches
    // listed before the stop. Their number depends on how much goes into a block, so the test asks
    // only for more than none and fewer than all 80.
    const std::size_t lines = bed.results.records().size() - 3;
    ASSERT_GT(lines, 0u);
    ASSERT_LT(lines, 80u);
    // Finds the line break after the last match that was listed. The lambda passes lines + 1
    // breaks, the header's and one for each match, and the - 1 steps back onto the last of them.
    // With 2 matches it passes 3 breaks, and the text up to cut is the header and two match lines.
    const std::size_t cut = uiThreadText.find('\n', [&] {
        std::size_t at = 0;
        for (std::size_t i = 0; i <= lines; ++i)
            at = uiThreadText.find('\n', at) + 1;
        return at;
    }() - 1);
    EXPECT_EQ(bed.pane, uiThreadText.substr(0, cut + 1) + "Search stopped: " + std::to_string(lines) +
                            " occurrence(s) found.\n");
}

TEST(SearchUtilTest, ReplaceAllRewritesFilesSafelyAndViewsInPlace) {
    SearchBed bed;
    bed.write("src/a.txt", "xxx");
    bed.write("src/b.txt", "x, x");
    bed.write("src/target.txt", "x\n");
    // The link and its target are both in the listing, so the same file is rewritten twice: x
    // becomes xx by way of link.txt and then xxxx as target.txt. A rewrite must leave the link a
    // link and the target's mode as it is set below.
    std::filesystem::create_symlink(bed.folder("src/target.txt"), bed.folder("src/link.txt"));
    ::chmod(bed.folder("src/target.txt").c_str(), 0640);
    bed.write("src/open.txt", "x on disk");
    bed.write("src/locked.txt", "x");
    bed.list();
    MemorySearchView& open = bed.provider.openView(bed.folder("src/open.txt"), "x x edited");
    // Opened with true as its last argument, this view takes no changes: its x stays and is not
    // among the 10.
    bed.provider.openView(bed.folder("src/locked.txt"), "x", true);
    FindOptions options = bed.find("x");
    // The replacement contains the searched text, so a replacement must not be searched again in
    // the same pass: xxx gives three replacements and six letters.
    options.replaceText = "xx";
    bed.engine.prepareSearch(options);
    // a.txt 3, b.txt 2, link.txt (through the link) 1, then target.txt 2, the open view 2.
    bed.prompter.expectMessage("10 occurrence(s) replaced.");
    EXPECT_EQ(bed.engine.replaceAll(), 10);
    EXPECT_EQ(readFileBytes(bed.folder("src/a.txt")), "xxxxxx");
    EXPECT_EQ(readFileBytes(bed.folder("src/b.txt")), "xx, xx");
    EXPECT_EQ(readFileBytes(bed.folder("src/target.txt")), "xxxx\n");
    EXPECT_TRUE(std::filesystem::is_symlink(bed.folder("src/link.txt")));
    struct stat info {};
    ::stat(bed.folder("src/target.txt").c_str(), &info);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(open.text().characters(), "xx xx edited");
    EXPECT_EQ(readFileBytes(bed.folder("src/open.txt")), "x on disk") << "the view holds the change, unsaved";
    EXPECT_EQ(readFileBytes(bed.folder("src/locked.txt")), "x");

    // A write that fails keeps the file and ends Replace All there; an empty replacement deletes.
    bed.write("src/d.one", "xxx");
    // The file d.one was written after list() ran, so the folders are listed again to make it
    // known to the project.
    bed.project.listRootFolders();
    options.fileTypes = "*.one";
    bed.engine.prepareSearch(options);
    {
        // The new text would take six bytes, more than the limit of four, so it cannot be written
        // in full, and the three old bytes must still be there afterwards. The block ends the
        // limit before the next replaceAll(), which has to succeed.
        testsupport::FileSizeLimit limit(4);
        bed.prompter.expectMessage("");
        EXPECT_EQ(bed.engine.replaceAll(), 0);
    }
    EXPECT_NE(bed.prompter.lastMessage().find("Replace All stopped at " + bed.folder("src/d.one")),
              std::string::npos)
        << bed.prompter.lastMessage();
    EXPECT_EQ(readFileBytes(bed.folder("src/d.one")), "xxx") << "never half-written";
    options.replaceText = "";
    bed.engine.prepareSearch(options);
    bed.prompter.expectMessage("3 occurrence(s) replaced.");
    bed.engine.replaceAll();
    EXPECT_EQ(readFileBytes(bed.folder("src/d.one")), "");
}

// The selection's range, kept while the options stay the same, keeps to the same text after a
// Replace All in it: a second one neither leaves its end out nor reaches the text after it.
TEST(SearchUtilTest, TheSelectionsRangeFollowsItsReplacements) {
    SearchBed bed;
    MemorySearchView& view = bed.provider.openView("/p/a.txt", "[aa aa aa] aa");
    view.setSelection(0, 10);
    FindOptions shrink = bed.find("aa", SearchScope::Selection);
    shrink.replaceText = "a";
    bed.engine.prepareSearch(shrink);
    bed.prompter.expectMessage("3 occurrence(s) replaced.");
    EXPECT_EQ(bed.engine.replaceAll(), 3);
    EXPECT_EQ(view.text().characters(), "[a a a] aa");
    // The kept range has shrunk from 0-10 to 0-7, the length of "[a a a]". Had its end stayed at
    // 10, it would take in the last aa, which now stands at 8-10, and this run would replace it.
    bed.engine.prepareSearch(shrink);
    bed.prompter.expectMessage("0 occurrence(s) replaced.");
    EXPECT_EQ(bed.engine.replaceAll(), 0);
    EXPECT_EQ(view.text().characters(), "[a a a] aa") << "nothing after the selection";
    // Grown, the range takes in what the replacements made.
    FindOptions grow = bed.find("a", SearchScope::Selection);
    grow.replaceText = "ab";
    view.setSelection(0, 7);
    bed.engine.prepareSearch(grow);
    bed.prompter.expectMessage("3 occurrence(s) replaced.");
    EXPECT_EQ(bed.engine.replaceAll(), 3);
    EXPECT_EQ(view.text().characters(), "[ab ab ab] aa");
    // This time the range has to grow from 0-7 to 0-10. The third a now stands at 7, just where
    // the old range ended, and would be missed. Only the a of each ab is replaced, which makes
    // abb.
    bed.engine.prepareSearch(grow);
    bed.prompter.expectMessage("3 occurrence(s) replaced.");
    EXPECT_EQ(bed.engine.replaceAll(), 3);
    EXPECT_EQ(view.text().characters(), "[abb abb abb] aa");
}

// Replace All in the method or the selection scope changes only the range the user sees now: a
// range kept from the search before (as a Find Next sequence keeps it) never reaches into another
// view, nor over text the user changed since, nor past a selection the user made since; the range
// taken when the options change and the one a sequence goes on with are replaced as before.
TEST(SearchUtilTest, ABoundedScopeReplacesOnlyInTheRangeTheUserSeesNow) {
    // Six lines "ak x" of five characters each: line k starts at 5k.
    const std::string lines = "a0 x\na1 x\na2 x\na3 x\na4 x\na5 x\n";
    const auto lineRange = [](int first, int last) { return std::make_pair(5 * first, 5 * last + 4); };
    struct Bed {
        SearchBed bed;
        MemorySearchView* a = nullptr;
        MemorySearchView* b = nullptr;
        // Lines from the first's start to the last's end, in the text as it is now.
        void select(MemorySearchView& view, int first, int last) {
            view.setSelection(view.text().lineStart(first), view.text().lineEnd(last));
        }
        // Builds the options afresh but with equal values, so that a second call looks to the
        // engine like the same search carried on. That is what brings the range kept from the
        // first call into play.
        void replaceAll(SearchScope scope) {
            FindOptions options = bed.find("x", scope);
            options.replaceText = "xx";
            bed.engine.prepareSearch(options);
            bed.prompter.expectMessage("");
            bed.engine.replaceAll();
        }
        void activate(MemorySearchView& view) { bed.provider.setActive(&view); }
    };
    const struct {
        const char* name;
        std::function<void(Bed&)> steps;
        const char* a; // the texts after
        const char* b;
    } cases[] = {
        {"a selection, then another in another view",
         [&](Bed& t) {
             t.select(*t.a, 1, 2);
             t.replaceAll(SearchScope::Selection);
             t.activate(*t.b);
             t.select(*t.b, 3, 4);
             t.replaceAll(SearchScope::Selection);
         },
         "a0 x\na1 xx\na2 xx\na3 x\na4 x\na5 x\n", "a0 x\na1 x\na2 x\na3 xx\na4 xx\na5 x\n"},
        {"a selection, then another in the same view",
         [&](Bed& t) {
             t.select(*t.a, 1, 2);
             t.replaceAll(SearchScope::Selection);
             t.select(*t.a, 4, 5);
             t.replaceAll(SearchScope::Selection);
         },
         "a0 x\na1 xx\na2 xx\na3 x\na4 xx\na5 xx\n", nullptr},
        {"a selection, then text typed before it and the caret left there",
         [&](Bed& t) {
             t.select(*t.a, 3, 4);
             t.replaceAll(SearchScope::Selection);
             // After the first run the selected lines reach from 15 to 26. The eight characters
             // typed in front move the text on, so the old numbers would now cover the x of a1 at
             // 16 and that of a2 at 21, neither of which was ever selected.
             t.a->text().insertText(0, "typed x\n");
             t.a->setSelection(5, 5);
             t.replaceAll(SearchScope::Selection);
         },
         "typed x\na0 x\na1 x\na2 x\na3 xx\na4 xx\na5 x\n", nullptr},
        {"a selection replaced twice, nothing else done: the range follows its text",
         [&](Bed& t) {
             t.select(*t.a, 1, 2);
             t.replaceAll(SearchScope::Selection);
             // The first run leaves the two lines at 5 to 16, two characters longer than before.
             // This run replaces both letters of each xx, which gives xxxx.
             t.replaceAll(SearchScope::Selection);
         },
         "a0 x\na1 xxxx\na2 xxxx\na3 x\na4 x\na5 x\n", nullptr},
        {"a selection searched with Find Next, then replaced: the sequence's range",
         [&](Bed& t) {
             t.select(*t.a, 1, 3);
             FindOptions options = t.bed.find("x", SearchScope::Selection);
             // Find Next has no use for the replacement, but it is set all the same so that these
             // options equal those replaceAll() builds, and the sequence goes on instead of a new
             // one starting.
             options.replaceText = "xx";
             t.bed.engine.prepareSearch(options);
             t.bed.engine.findNext();
             EXPECT_EQ(t.a->selectionStart(), 8);
             t.replaceAll(SearchScope::Selection);
         },
         "a0 x\na1 xx\na2 xx\na3 xx\na4 x\na5 x\n", nullptr},
        {"the current method, then a caret outside every method of another view",
         [&](Bed& t) {
             t.a->setMethodRange(lineRange(1, 2));
             t.replaceAll(SearchScope::Method);
             t.activate(*t.b);
             t.b->setMethodRange(std::nullopt);
             t.replaceAll(SearchScope::Method);
         },
         "a0 x\na1 xx\na2 xx\na3 x\na4 x\na5 x\n", "a0 x\na1 x\na2 x\na3 x\na4 x\na5 x\n"},
        {"the current method, then text typed before it and the caret outside every method",
         [&](Bed& t) {
             t.a->setMethodRange(lineRange(1, 2));
             t.replaceAll(SearchScope::Method);
             t.a->text().insertText(0, "typed x\n");
             t.a->setMethodRange(std::nullopt);
             t.replaceAll(SearchScope::Method);
         },
         "typed x\na0 x\na1 xx\na2 xx\na3 x\na4 x\na5 x\n", nullptr},
        {"the current method, then the caret outside every method, nothing changed: the method before",
         [&](Bed& t) {
             t.a->setMethodRange(lineRange(1, 2));
             t.replaceAll(SearchScope::Method);
             t.a->setMethodRange(std::nullopt);
             // The view and its text are the same as in the first run, so the method's range still
             // holds although the view no longer names one. In another view, or after typing, the
             // same call changes nothing.
             t.replaceAll(SearchScope::Method);
         },
         "a0 x\na1 xxxx\na2 xxxx\na3 x\na4 x\na5 x\n", nullptr},
        {"Find Next in the method, then from a caret before it outside every method",
         [&](Bed& t) {
             t.a->setMethodRange(lineRange(1, 2));
             t.a->setSelection(12, 12);
             t.bed.engine.prepareSearch(t.bed.find("x", SearchScope::Method));
             t.bed.engine.findNext();
             EXPECT_EQ(t.a->selectionStart(), 13);
             t.a->setMethodRange(std::nullopt);
             t.a->setSelection(0, 0);
             t.bed.engine.prepareSearch(t.bed.find("x", SearchScope::Method));
             t.bed.engine.findNext();
             EXPECT_EQ(t.a->selectionStart(), 8) << "the method's first match";
         },
         "a0 x\na1 x\na2 x\na3 x\na4 x\na5 x\n", nullptr},
        {"the dialog shown again, the caret left without a selection: nothing to replace",
         [&](Bed& t) {
             t.select(*t.a, 1, 1);
             t.replaceAll(SearchScope::Selection);
             t.bed.engine.resetPosition();
             t.select(*t.a, 2, 2);
             t.a->setSelection(t.a->caret(), t.a->caret());
             t.replaceAll(SearchScope::Selection);
         },
         "a0 x\na1 xx\na2 x\na3 x\na4 x\na5 x\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bed t;
        // A is opened after B because the cases begin in A without calling activate() for it.
        t.b = &t.bed.provider.openView("/p/B.java", lines);
        t.a = &t.bed.provider.openView("/p/A.java", lines);
        c.steps(t);
        EXPECT_EQ(t.a->text().characters(), c.a);
        // A null in the table stands for a second view that must still hold the text it was opened
        // with.
        EXPECT_EQ(t.b->text().characters(), c.b != nullptr ? c.b : lines.c_str());
    }
}

// Replace All passes over a file the user may not write and says so; the others are replaced.
TEST(SearchUtilTest, ReplaceAllSkipsAFileTheUserMayNotWrite) {
    SearchBed bed;
    bed.write("src/a.txt", "x x");
    bed.write("src/b.txt", "x");
    // A file without write permission is passed over and named in the message, and the run goes
    // on. This differs from the write to d.one, which failed midway through the work and ended the
    // run.
    ASSERT_EQ(::chmod(bed.folder("src/b.txt").c_str(), 0444), 0);
    bed.list();
    FindOptions options = bed.find("x");
    options.replaceText = "y";
    bed.engine.prepareSearch(options);
    bed.prompter.expectMessage("2 occurrence(s) replaced.\n1 file(s) were skipped:\nCannot write " +
                               bed.folder("src/b.txt") +
                               ": the file is read-only; nothing was replaced in it.");
    EXPECT_EQ(bed.engine.replaceAll(), 2);
    EXPECT_EQ(readFileBytes(bed.folder("src/a.txt")), "y y");
    EXPECT_EQ(readFileBytes(bed.folder("src/b.txt")), "x");
    struct stat info {};
    ASSERT_EQ(::stat(bed.folder("src/b.txt").c_str(), &info), 0);
    // The mode is still 0444, so the permissions were not changed to get at the file either.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST(SearchUtilTest, FindNextWalksTargetsAndComesRoundToTheFirstMatch) {
    SearchBed bed;
    bed.write("src/a.txt", "one x");
    bed.write("src/b.txt", "x and x");
    bed.write("src/c.txt", "nothing");
    bed.list();
    bed.engine.prepareSearch(bed.find("x"));
    // Gives the active view as name:start-end, so that one comparison checks both which file the
    // search went to and what it selected there.
    const auto selected = [&bed] {
        SearchView* view = bed.provider.activeView();
        return view == nullptr
                   ? std::string("none")
                   : std::filesystem::path(view->path()).filename().string() + ":" +
                         std::to_string(view->selectionStart()) + "-" + std::to_string(view->selectionEnd());
    };
    // Without a view the first target opens and its match is selected; then the next file opens.
    bed.engine.findNext();
    EXPECT_EQ(selected(), "a.txt:4-5");
    bed.engine.findNext();
    EXPECT_EQ(selected(), "b.txt:0-1");
    bed.engine.findNext();
    EXPECT_EQ(selected(), "b.txt:6-7");
    // After the last target the walk goes on with the first: the sequence's first match again.
    bed.prompter.expectMessage("No more match found");
    bed.engine.findNext();
    EXPECT_EQ(selected(), "a.txt:4-5");
    // Backward: files in list order, each from its end.
    FindOptions backward = bed.find("x");
    backward.searchBackward = true;
    // Changed options begin a new sequence at the present selection, a.txt from 4. Nothing lies
    // before it in that file, so the walk goes to b.txt, the next in the list, and takes its last
    // match first.
    bed.engine.prepareSearch(backward);
    bed.engine.findNext();
    EXPECT_EQ(selected(), "b.txt:6-7");
    bed.engine.findNext();
    EXPECT_EQ(selected(), "b.txt:0-1");

    // One document with wrapping: on from the start, and the first match again says so.
    FindOptions document = bed.find("x", SearchScope::Document);
    document.wrapAround = true;
    // The sequence starts from the selection 0-1 in b.txt, so its first match is 6-7 and not the
    // first of the text. It wraps to 0-1, and the message comes once 6-7 is reached again.
    bed.engine.prepareSearch(document);
    bed.engine.findNext();
    EXPECT_EQ(selected(), "b.txt:6-7");
    bed.engine.findNext();
    EXPECT_EQ(selected(), "b.txt:0-1");
    bed.prompter.expectMessage("No more match found");
    bed.engine.findNext();
    EXPECT_EQ(selected(), "b.txt:6-7");
    // Nothing anywhere.
    bed.engine.prepareSearch(bed.find("absent"));
    bed.prompter.expectMessage("No match found");
    bed.engine.findNext();
    // No method range was set on the view, so there is nothing to search in, which has a message
    // of its own, apart from the one for a search that ran and found nothing.
    bed.engine.prepareSearch(bed.find("x", SearchScope::Method));
    bed.prompter.expectMessage("No available document found");
    bed.engine.findNext();
}

// A symbol search while the project's sources are parsed answers with what its index holds and says
// that the list may be short; once they are read, the whole list without that line.
TEST(SearchUtilTest, SymbolSearchWhileTheSourcesAreReadSaysTheListMayBeShort) {
    SearchBed bed;
    bed.write("src/p/Alpha.java", "package p;\npublic class Alpha {}\n");
    bed.write("src/p/Beta.java", "package p;\npublic class Beta { int alpha; }\n");
    bed.list();
    // The parser is closed before the walk starts. Closed later, it might come too late, since the
    // walk runs on other threads and could have read both files by then.
    bed.parser.open.reset();
    bed.startParse();
    SymbolSearchOptions options;
    options.pattern = "alpha";
    options.includePackage = false;
    bed.engine.setSymbolOptions(options);
    ASSERT_TRUE(bed.engine.findSymbols());
    EXPECT_EQ(bed.paneText(), ">Find Symbol in Project\n"
                              "The project's sources are still being read: what they declare may be missing "
                              "from this list.\n"
                              "0 occurrence(s) have been found.Completed in 0 sec(s)\n");
    EXPECT_EQ(bed.results.records().size(), 4u) << "a record for each line and the one after the summary";
    // Opening the parser has to come before the wait, which could not end while the walk is held.
    // The symbol options set earlier still apply to the second search.
    bed.parser.open.set();
    bed.project.getParseThreads().waitUntilDone();
    ASSERT_TRUE(bed.engine.findSymbols());
    EXPECT_EQ(bed.paneText(), ">Find Symbol in Project\n"
                              "Class: \"Alpha\" - ROOT/src/p/Alpha.java(2,14)\n"
                              "Field: int \"Beta.alpha\" - ROOT/src/p/Beta.java(2,25)\n"
                              "2 occurrence(s) have been found.Completed in 0 sec(s)\n");
}

TEST(SearchUtilTest, SymbolSearchListsMatchesWithTheirPlaces) {
    SearchBed bed;
    bed.write("src/p/util/Map.java", "package p.util;\n"
                                     "public class Map {\n"
                                     "\tint size;\n"
                                     "    public String put(String key, int v) { return key; }\n"
                                     "    static class Entry { int map; }\n"
                                     "}\n");
    bed.write("src/p/map/MyString.java",
              "package p.map;\nclass MyString { String str() { return \"\"; } }\n");
    bed.list();
    bed.startParse();
    bed.project.getParseThreads().waitUntilDone();
    SymbolSearchOptions options;
    options.pattern = "map";
    options.wholeWord = true;
    bed.engine.setSymbolOptions(options);
    ASSERT_TRUE(bed.engine.findSymbols());
    // Whole word ignoring case: the package whose last part is map, the class Map, the field map;
    // the nested class's members after its outer class's.
    EXPECT_EQ(bed.paneText(), ">Find Symbol in Project\n"
                              "Package: \"map\" - ROOT/src\n"
                              "Class: \"Map\" - ROOT/src/p/util/Map.java(2,14)\n"
                              "Field: int \"Entry.map\" - ROOT/src/p/util/Map.java(5,30)\n"
                              "3 occurrence(s) have been found.Completed in 0 sec(s)\n");
    const std::string mapText = readFileBytes(bed.folder("src/p/util/Map.java"));
    const std::vector<OutputSearchLine>& records = bed.results.records();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1].kind, OutputSearchLine::kPlain) << "packages have no place";
    EXPECT_EQ(records[2].kind, OutputSearchLine::kMatch);
    EXPECT_EQ(records[2].position, static_cast<std::int64_t>(mapText.find("Map {")));
    EXPECT_EQ(records[3].position, static_cast<std::int64_t>(mapText.find("map;")));

    // Part of a name, then only at its start; members with their types and parameters.
    options.pattern = "S";
    options.wholeWord = false;
    // Only str and size begin with the letter, in either case. The S in MyString is inside the
    // name, and the type String of put and of its parameter is not a name that is searched.
    options.matchPrefix = true;
    options.includeClass = false;
    bed.engine.setSymbolOptions(options);
    ASSERT_TRUE(bed.engine.findSymbols());
    EXPECT_EQ(bed.paneText(), ">Find Symbol in Project\n"
                              "Method: String \"MyString.str()\" - ROOT/src/p/map/MyString.java(2,25)\n"
                              "Field: int \"Map.size\" - ROOT/src/p/util/Map.java(3,9)\n"
                              "2 occurrence(s) have been found.Completed in 0 sec(s)\n");
    // The pane says column 9 because the tab was counted as four columns and "int " adds four
    // more. In the file the tab is one byte, so the position has to come out five bytes into the
    // line, not eight.
    EXPECT_EQ(bed.results.records()[2].position, static_cast<std::int64_t>(mapText.find("size")))
        << "the column counts a tab as the parse did";
    options.pattern = "ut";
    options.matchPrefix = false;
    // The package p.util would match ut as well. Classes are still left out, as options is carried
    // over from the search before.
    options.includePackage = false;
    bed.engine.setSymbolOptions(options);
    ASSERT_TRUE(bed.engine.findSymbols());
    EXPECT_EQ(bed.paneText(), ">Find Symbol in Project\n"
                              "Method: String \"Map.put(String, int)\" - ROOT/src/p/util/Map.java(4,19)\n"
                              "1 occurrence(s) have been found.Completed in 0 sec(s)\n");
}

// The members of anonymous and local classes are found as those of member classes, after the class
// whose code declares them and named after it; an anonymous class has no name of its own to match.
TEST(SearchUtilTest, SymbolSearchListsMembersOfAnonymousAndLocalClasses) {
    SearchBed bed;
    bed.write("src/p/Zone.java", "package p;\n"
                                 "public class Zone {\n"
                                 "    Object fixed() {\n"
                                 "        return new Object() {\n"
                                 "            int withZone;\n"
                                 "            Zone withZone(Zone z) { return z; }\n"
                                 "        };\n"
                                 "    }\n"
                                 "    void local() {\n"
                                 "        class WithZone { void withZoneRetainFields() {} }\n"
                                 "        Runnable r = new Runnable() { public void run() {\n"
                                 "            new Object() { int withZoneDeep; }; } };\n"
                                 "    }\n"
                                 "    static class Inner { Runnable r = new Runnable() {\n"
                                 "        public void run() {} void withZoneInner() {} }; }\n"
                                 "}\n");
    bed.list();
    bed.startParse();
    bed.project.getParseThreads().waitUntilDone();
    SymbolSearchOptions options;
    // With the other options left at their defaults, case is ignored and a longer name may match,
    // so WithZone and withZoneRetainFields are both found.
    options.pattern = "withZone";
    bed.engine.setSymbolOptions(options);
    ASSERT_TRUE(bed.engine.findSymbols());
    EXPECT_EQ(bed.paneText(),
              ">Find Symbol in Project\n"
              "Method: void \"Inner.new Runnable() {...}.withZoneInner()\" - ROOT/src/p/Zone.java(15,35)\n"
              "Method: Zone \"Zone.new Object() {...}.withZone(Zone)\" - ROOT/src/p/Zone.java(6,18)\n"
              "Field: int \"Zone.new Object() {...}.withZone\" - ROOT/src/p/Zone.java(5,17)\n"
              "Class: \"Zone.WithZone\" - ROOT/src/p/Zone.java(10,15)\n"
              "Method: void \"Zone.WithZone.withZoneRetainFields()\" - ROOT/src/p/Zone.java(10,31)\n"
              "Field: int \"Zone.new Runnable() {...}.new Object() {...}.withZoneDeep\" - "
              "ROOT/src/p/Zone.java(12,32)\n"
              "6 occurrence(s) have been found.Completed in 0 sec(s)\n");
    const std::string text = readFileBytes(bed.folder("src/p/Zone.java"));
    ASSERT_EQ(bed.results.records().size(), 9u);
    EXPECT_EQ(bed.results.records()[2].position, static_cast<std::int64_t>(text.find("withZone(Zone")));
}

} // namespace talvor
