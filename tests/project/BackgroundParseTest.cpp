/*
 * Tests how a project parses its sources in the background: whole walks, files queued from
 * directory reports, stops on release, and where parsed classes end up. A test writes files, lists
 * them into a project, starts a walk or reports a change, and compares what was parsed. Two
 * parsers make the timing repeatable: one records paths and can block, the other runs the real
 * parse behind numbered gates. Both share state with the workers through a mutex and a condition
 * variable, so a test can wait for a worker to arrive, change something, then let it go.
 */
#include "classpath/PackageManager.h"
#include "core/KillThreadException.h"
#include "core/ProcessHelpers.h"
#include "core/ThreadStopSync.h"
#include "core/TimeHelpers.h"
#include "platform/PostedCallQueue.h"
#include "platform/SingleLock.h"
#include "project/build/CommandSpec.h"
#include "project/build/ProcessToolRunner.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmSource.h"
#include "project/model/BackgroundParser.h"
#include "project/model/ProjectParseThreads.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "sourcemodel/SourceModelPicker.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include "RecordingOutputSink.h"

#include "FakeDocumentHost.h"
#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace talvor {

using testsupport::FakeDocumentHost;
using testsupport::ProjectTestBed;

namespace {

// Records each parse and marks the model parsed from the file's present state, as a real parse does.
struct RecordingParser : BackgroundParser {
    // Record does not wait. BlockUntilStop leaves its wait by throwing KillThreadException,
    // whereas BlockUntilOpened does not look at the stop at all and so can hold a worker through a
    // release. parseText heeds none of these.
    enum class Mode { Record, BlockUntilStop, BlockUntilOpened };

    void parse(SourceFileInfo& model, const ThreadStopSync& stop) override {
        const std::string path = model.getPath().toStdString();
        {
            // The path is recorded before any wait or throw, so a parse that blocks, fails or is
            // stopped still shows in parsed. Both waits give up the mutex while they sleep, which
            // lets the test call taken or open meanwhile.
            std::unique_lock<std::mutex> held(lock);
            parsed.push_back(path);
            entered.notify_all();
            // A stop request does not signal entered, so the wait needs its 5 ms timeout to look
            // at the stop again. Without it the worker could sleep on after the stop.
            if (mode == Mode::BlockUntilStop) {
                // Polls the stop as the parse drivers do.
                while (!stop.stopRequested())
                    entered.wait_for(held, std::chrono::milliseconds(5));
                throw KillThreadException();
            }
            if (mode == Mode::BlockUntilOpened)
                entered.wait(held, [this] { return opened; });
        }
        // Throwing here skips recordParsedFile below, so the model is not marked as parsed and a
        // later walk takes the file again.
        if (path.ends_with(throwOn))
            throw std::runtime_error("unreadable");
        const auto written = std::filesystem::last_write_time(path);
        // The standard leaves the file clock's epoch open, so the time goes through to_sys before
        // it is cut to whole seconds. Two writes within one second then look alike, and the size
        // is what tells them apart.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::filesystem::file_time_type::clock::to_sys(written).time_since_epoch())
                                 .count();
        model.recordParsedFile(seconds, static_cast<std::int64_t>(std::filesystem::file_size(path)));
    }
    // Records the text and marks the model parsed after the text's change, as a real parse does.
    void parseText(SourceFileInfo& model, const std::string& text, std::uint64_t changedAtMs,
                   const ThreadStopSync&) override {
        {
            // This path never waits, so in BlockUntilOpened mode a document's parse runs through
            // where a file's parse would hold. texts is keyed by the bare file name: a file of the
            // same name in another folder would replace the entry.
            std::lock_guard<std::mutex> held(lock);
            parsed.push_back(model.getPath().toStdString());
            texts[std::filesystem::path(parsed.back()).filename().string()] = text;
            entered.notify_all();
        }
        // endParse follows only when beginParse returned true, which keeps the two calls paired.
        if (model.beginParse(0, changedAtMs))
            model.endParse();
    }
    // Counts parses that were entered, not finished, since the last taken(). In a blocking mode
    // waitForParses(1) therefore returns while the first worker is still held inside parse.
    void waitForParses(std::size_t count) {
        std::unique_lock<std::mutex> held(lock);
        entered.wait(held, [&] { return parsed.size() >= count; });
    }
    // The flag stays set, so later parses pass straight through until a test puts opened back to
    // false.
    void open() {
        std::lock_guard<std::mutex> held(lock);
        opened = true;
        entered.notify_all();
    }
    // Gives the names in the order the parses were entered and clears the list, so each call
    // reports what came since the one before, and waitForParses counts from zero again.
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> held(lock);
        std::vector<std::string> names;
        for (const std::string& path : parsed)
            names.push_back(std::filesystem::path(path).filename().string());
        parsed.clear();
        return names;
    }

    // Tests write mode and throwOn without the lock, so they must do it while no worker of this
    // parser is running.
    Mode mode = Mode::Record;
    std::string throwOn = "\n"; // no path ends so
    std::mutex lock;
    std::condition_variable entered;
    std::vector<std::string> parsed;
    std::map<std::string, std::string> texts; // file name -> the document text parsed
    bool opened = false;
};

struct ParseProject : ProjectTestBed {
    // The comma expression stores the parser in services before the project's constructor receives
    // them. That works because the base class and parser are built before project; in turn project
    // is destroyed first, while the parser its workers use still exists.
    explicit ParseProject(const std::vector<std::string>& files)
        : project((services.backgroundParser = &parser, services)) {
        project.setFullPath(folder("demo.cpj"));
        // The files must be on disk before listRootFolders runs below, as that listing is what
        // brings them into the project. Files written later have to be added or reported by the
        // test.
        for (const std::string& file : files)
            writeFile(file, "class X {}\n");
        project.addSourceRoot(folder("src"));
        project.setOutputPath(folder("out"));
        std::filesystem::create_directories(folder("out"));
        EXPECT_TRUE(project.listRootFolders());
    }
    // Appends, so writing to an existing file always makes it longer. A source starts with the 11
    // bytes of "class X {}\n"; adding "// touched\n" makes 22, a change that shows even when both
    // writes fall in the same second.
    void writeFile(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(folder(relative)).parent_path());
        std::ofstream(folder(relative), std::ios::binary | std::ios::app) << text;
    }
    // Every parse the project's walks made, once they ended.
    std::vector<std::string> walk() {
        // Starting only launches the walk, so the wait has to come before taken(); otherwise the
        // list could be cut off in the middle of the walk.
        EXPECT_TRUE(project.createThreadForParsingChildFiles());
        project.getParseThreads().waitUntilDone();
        return parser.taken();
    }
    RecordingParser parser;
    AdmAppProject project;
};

// Runs the call on another thread; ends the test program with a failure instead of hanging when the
// call never returns (the hung thread could not be joined).
template <typename Call>
void withWatchdog(Call call) {
    std::promise<void> finished;
    std::future<void> result = finished.get_future();
    // The runner uses call and finished by reference. They stay alive because this function either
    // joins it before returning or ends the process.
    std::thread runner([&] {
        call();
        finished.set_value();
    });
    if (result.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        std::fputs("the call hung\n", stderr);
        // _Exit runs no destructors. Leaving normally would destroy a thread that is still
        // joinable, which calls std::terminate, and would free locals that the hung call still
        // uses.
        std::_Exit(1);
    }
    runner.join();
}

std::vector<std::string> classNames(SourceFileInfo& model) {
    // Held until the names are copied, because workers may change the symbol tables. Callers that
    // need this mutex themselves take it after their calls to this function.
    platform::SingleLock reading(SymbolsLockState::global().writeMutex, true);
    std::vector<std::string> names;
    for (const auto& symbol : model.classes.symbols())
        names.push_back(symbol->name.toStdString());
    return names;
}

// The stop synchroniser's busy count is 0 when a stop finds no worker.
bool noWorkerCounted(ThreadStopSync& stop) {
    // This asks for a stop as well as reading the count, so the tests call it once they need no
    // more parses under that synchroniser.
    return stop.stopThreading(0);
}

// Numbers run from 0 without padding: ("F", 40) gives F0.java to F39.java in report order, which
// is not alphabetical order.
std::vector<std::string> numberedFiles(const std::string& stem, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i) + ".java");
    return names;
}

// Parses every file as the program does; a parse that `gateOf` puts behind a gate waits until that
// gate is opened.
struct GatedParser : BackgroundParser {
    void parse(SourceFileInfo& model, const ThreadStopSync& stop) override {
        {
            std::unique_lock<std::mutex> held(lock);
            // gateOf is called with the lock held, so it must not call back into this parser's
            // locking methods. The gate is noted as reached before the wait, which is how a test
            // learns that a worker stands there.
            const int gate = gateOf(model);
            reached.insert(gate);
            changed.notify_all();
            changed.wait(held, [&] { return opened.count(gate) != 0; });
        }
        // Runs without the lock, so a walk and a queued parse can be in progress together and the
        // test can go on opening gates. finished is raised after the parse returns, hence a parse
        // that throws is not counted.
        model.parseFile(kTabWidth, &stop, 0);
        std::lock_guard<std::mutex> held(lock);
        ++finished;
        changed.notify_all();
    }
    // Neither gated nor counted in finished; the tests that use this parser open no documents.
    void parseText(SourceFileInfo& model, const std::string& text, std::uint64_t changedAtMs,
                   const ThreadStopSync& stop) override {
        std::istringstream in(text);
        model.parseEditorText(in, kTabWidth, &stop, changedAtMs, 0);
    }
    void open(int gate) {
        std::lock_guard<std::mutex> held(lock);
        opened.insert(gate);
        changed.notify_all();
    }
    // Gates are never taken out of reached, so this returns at once for a gate that some parse
    // came to earlier, even if that parse has long gone on.
    void waitUntilReached(int gate) {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return reached.count(gate) != 0; });
    }
    int finishedCount() {
        std::lock_guard<std::mutex> held(lock);
        return finished;
    }
    void waitForFinished(int count) {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [&] { return finished >= count; });
    }

    static constexpr int kTabWidth = 4;
    std::function<int(const SourceFileInfo&)> gateOf = [](const SourceFileInfo&) { return 0; };
    std::mutex lock;
    std::condition_variable changed;
    // Gate 0 is open from the start. Since the default gateOf returns 0, nothing waits until a
    // test supplies its own mapping.
    std::set<int> opened{0};
    std::set<int> reached;
    int finished = 0;
};

struct FailingStart : ProjectParseThreads {
    using ProjectParseThreads::ProjectParseThreads;
    // Fails the way std::thread does when the system has no thread to give, and drops the
    // function, so the work it was given can never run.
    std::thread startThread(std::function<void()>) override {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};

} // namespace

TEST(BackgroundParseTest, ParsesEachOutdatedSourceOnceAndThenOnlyTheTouchedOne) {
    ParseProject bed({"src/A.java", "src/p/B.java", "src/p/q/C.java", "src/notes.txt", "out/classes/A.java"});
    // Three of the five files are expected: notes.txt is no source, and out/classes/A.java lies in
    // the output folder. Sorting keeps the check independent of the order in which folders are
    // visited.
    std::vector<std::string> cold = bed.walk();
    std::sort(cold.begin(), cold.end());
    EXPECT_EQ(cold, (std::vector<std::string>{"A.java", "B.java", "C.java"}));

    EXPECT_TRUE(bed.walk().empty()) << "nothing changed";

    bed.writeFile("src/p/B.java", "// touched\n");
    EXPECT_EQ(bed.walk(), std::vector<std::string>{"B.java"});
}

TEST(BackgroundParseTest, AnOpenDocumentParsesFromItsTextSnapshot) {
    FakeDocumentHost documents; // outlives the project's items
    ParseProject bed({"src/A.java", "src/B.java", "src/C.java"});
    bed.services.documents = &documents;
    // Gives the listed file item a document. With holdsText false the document counts as open but
    // offers no text, and the walk then parses neither the text nor the file, which is why C.java
    // is absent from the first result.
    auto openInEditor = [&](const std::string& relative, bool holdsText) {
        auto* item =
            dynamic_cast<AdmFile*>(bed.project.getSourceRoots().front()->findChild(bed.folder(relative)));
        EXPECT_NE(item, nullptr);
        FakeDocumentHost::Document editor;
        editor.path = bed.folder(relative);
        editor.text = holdsText;
        editor.contents = "class A { int typed; }";
        // Times are process uptime in milliseconds. A change at 1 lies before the first walk's
        // parse, so the second walk finds the model up to date.
        editor.changedAtMs = 1;
        const DocumentHost::DocumentId id = documents.add(editor);
        item->setDocument(id);
        return id;
    };
    const DocumentHost::DocumentId b = openInEditor("src/B.java", true);
    openInEditor("src/C.java", false); // no text to hand over: its editor keeps it
    std::vector<std::string> cold = bed.walk();
    std::sort(cold.begin(), cold.end());
    EXPECT_EQ(cold, (std::vector<std::string>{"A.java", "B.java"}));
    EXPECT_EQ(bed.parser.texts.at("B.java"), "class A { int typed; }") << "the editor's text, not the file's";
    EXPECT_TRUE(bed.walk().empty()) << "parsed since the last change";

    // Typed again after that parse: the new text is parsed, and only it.
    documents.doc(b).contents = "class A { int more; }";
    // One past the present uptime puts this change after the parse just made, even if both fall in
    // the same millisecond.
    documents.doc(b).changedAtMs = getProcessUptimeMs() + 1;
    EXPECT_EQ(bed.walk(), std::vector<std::string>{"B.java"});
    EXPECT_EQ(bed.parser.texts.at("B.java"), "class A { int more; }");

    // The walk reads the text handed over at its start, whatever the editor does meanwhile.
    documents.doc(b).contents = "class A { int first; }";
    documents.doc(b).changedAtMs = getProcessUptimeMs() + 1;
    bed.parser.mode = RecordingParser::Mode::BlockUntilOpened;
    bed.writeFile("src/A.java", "// touched\n"); // the walk blocks on A, B comes after it
    ASSERT_TRUE(bed.project.createThreadForParsingChildFiles());
    // Once A.java has been entered, the walk is known to be running and held there. The text
    // changed next must not reach B.java, whose snapshot was taken when the walk was started.
    bed.parser.waitForParses(1);
    documents.doc(b).contents = "class A { int later; }";
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_EQ(bed.parser.texts.at("B.java"), "class A { int first; }");
}

TEST(BackgroundParseTest, TheJavaModelTakesTheEditorsTextNotTheFile) {
    FakeDocumentHost documents;
    ParseProject bed({"src/p/OnDisk.java"});
    bed.project.getPackageManager().getCorePackagesReady().set();       // no JDK classes here
    ProjectParseThreads threads(bed.project.getStopSync(), nullptr, 4); // the models' own parse
    auto* item = dynamic_cast<AdmFile*>(
        bed.project.getSourceRoots().front()->findChild(bed.folder("src/p/OnDisk.java")));
    ASSERT_NE(item, nullptr);
    FakeDocumentHost::Document editor;
    editor.path = item->getPath();
    // The file on disk declares class X, so finding InEditor in the model shows that the
    // document's text was parsed.
    editor.contents = "package p; class InEditor {}";
    item->setDocument(documents.add(editor));

    // The documents are passed to snapshot directly, since this test does not put them into the
    // bed's services.
    ASSERT_TRUE(threads.start(ProjectParseThreads::snapshot(bed.project.getRootFolders(), &documents)));
    threads.waitUntilDone();
    EXPECT_EQ(threads.counts().parsed, 1u);
    EXPECT_EQ(classNames(*item->getSourceModel()), std::vector<std::string>{"InEditor"});
}

TEST(BackgroundParseTest, APageParsesThroughTheMarkupModel) {
    ParseProject bed({"src/A.java"});
    bed.writeFile("src/page.jsp", "<html><body><p>text</p></body></html>");
    // The page was written after the root folders were listed, so it has to be added by hand
    // before the snapshot can include it. A.java and the page make up the two parses counted
    // below.
    AdmFile* page = bed.project.getSourceRoots().front()->addFile("page.jsp");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->getSourceModel());
    EXPECT_EQ(SourceModelPicker::kindOfModel(*page->getSourceModel()), SourceModelPicker::Kind::Markup);
    bed.project.getPackageManager().getCorePackagesReady().set();
    ProjectParseThreads threads(bed.project.getStopSync(), nullptr, 4); // the models' own parse
    ASSERT_TRUE(threads.start(ProjectParseThreads::snapshot(bed.project.getRootFolders(), nullptr)));
    threads.waitUntilDone();
    EXPECT_EQ(threads.counts().parsed, 2u);
    EXPECT_EQ(threads.counts().failed, 0u);
    // With no document text and a change time of 0, the entry is judged against the file on disk,
    // so false means that the markup parse recorded the file's state.
    EXPECT_FALSE(ProjectParseThreads::isOutdated({page->getPath(), page->getSourceModel(), nullptr, 0}));
}

TEST(BackgroundParseTest, AClassPathChangeParsesEveryFileAndTheActiveProjectParsesOnRequest) {
    ParseProject bed({"src/A.java", "src/B.java"});
    EXPECT_EQ(bed.walk().size(), 2u);
    std::filesystem::create_directories(bed.folder("lib"));
    // The first walk has left both models current, so their second parse can come only from the
    // new class-path entry. Applying the same entries again then has to start nothing.
    bed.project.addClasspathEntry(bed.folder("lib"));
    bed.project.applyClasspath();
    bed.project.getParseThreads().waitUntilDone();
    std::vector<std::string> again = bed.parser.taken();
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, (std::vector<std::string>{"A.java", "B.java"})) << "current models too";
    bed.project.applyClasspath(); // the same entries
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_TRUE(bed.parser.taken().empty());

    AdmWorkspace workspace(bed.services);
    EXPECT_FALSE(parseProjectFiles(&workspace)) << "no active project";
    auto project = std::make_unique<AdmAppProject>(bed.services);
    // The reference is taken before ownership moves into the workspace. Moving the unique_ptr does
    // not move the project, so the reference stays good for the calls below.
    AdmAppProject& active = *project;
    active.setFullPath(bed.folder("second/second.cpj"));
    bed.writeFile("second/src/S.java", "class S {}");
    active.addSourceRoot(bed.folder("second/src"));
    ASSERT_TRUE(active.listRootFolders());
    std::unique_ptr<AdmProject> added = std::move(project);
    ASSERT_TRUE(workspace.addProject(added, true));
    ASSERT_TRUE(parseProjectFiles(&workspace));
    active.getParseThreads().waitUntilDone();
    // The second project was built from the bed's services as well, so its parses are recorded by
    // the same parser.
    EXPECT_EQ(bed.parser.taken(), std::vector<std::string>{"S.java"});
}

TEST(BackgroundParseTest, AFolderParsesWhatIsBelowIt) {
    ParseProject bed({"src/A.java", "src/p/B.java", "out/classes/C.java"});
    bed.walk();
    bed.writeFile("src/A.java", "// touched\n");
    bed.writeFile("src/p/B.java", "// touched\n");
    AdmSource& root = *bed.project.getSourceRoots().front();
    auto* package = dynamic_cast<AdmFolder*>(root.findChild(bed.folder("src/p")));
    ASSERT_NE(package, nullptr);
    ASSERT_TRUE(package->startParseThread());
    bed.project.getParseThreads().waitUntilDone();
    // A.java was touched too but lies above the package, so it is left out and stays outdated.
    EXPECT_EQ(bed.parser.taken(), std::vector<std::string>{"B.java"});

    auto* compiled = dynamic_cast<AdmFolder*>(bed.project.getOutput().findChild(bed.folder("out/classes")));
    ASSERT_NE(compiled, nullptr);
    EXPECT_FALSE(compiled->startParseThread()) << "compiled classes are no sources";

    // A folder that appears on disk comes with its files parsed in the background.
    bed.writeFile("src/q/r/D.java", "class D {}");
    ASSERT_NE(root.addDiskEntry("q"), nullptr);
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_EQ(bed.parser.taken(), std::vector<std::string>{"D.java"});
}

TEST(BackgroundParseTest, AThrowingParserIsLoggedPerFileAndTheCountDrops) {
    ParseProject bed({"src/A.java", "src/B.java", "src/C.java"});
    bed.parser.throwOn = "B.java";
    // C.java after B.java shows that an ordinary exception costs one file and not the rest of the
    // walk. The second walk takes B.java alone, as its failed parse recorded nothing.
    EXPECT_EQ(bed.walk(), (std::vector<std::string>{"A.java", "B.java", "C.java"}));
    EXPECT_EQ(bed.walk(), std::vector<std::string>{"B.java"}) << "a failed file stays outdated";
    EXPECT_TRUE(noWorkerCounted(bed.project.getStopSync()));
}

TEST(BackgroundParseTest, AFailedStartLeavesNoWorkerCounted) {
    ParseProject bed({"src/A.java"});
    // A synchroniser of its own keeps the count apart from the project's. If the failed start had
    // already counted its worker, a later stop would find one that never ends.
    ThreadStopSync stop;
    FailingStart threads(stop, &bed.parser, 4);
    EXPECT_FALSE(threads.start(ProjectParseThreads::snapshot(bed.project.getRootFolders(), nullptr)));
    EXPECT_EQ(threads.workerCount(), 0u);
    EXPECT_TRUE(noWorkerCounted(stop));
    // The files must not be parsed on the calling thread as a fallback either.
    EXPECT_TRUE(bed.parser.taken().empty());
}

TEST(BackgroundParseTest, ReleaseStopsABlockedWalkJoinsItAndLeavesOtherProjectsParsing) {
    ParseProject closing({"src/A.java", "src/B.java", "src/C.java"});
    ParseProject other({"src/D.java", "src/E.java"});
    // The two projects have separate parsers. The closing one can be ended by a stop alone, while
    // the other ignores stops, so a stop that wrongly reached it is looked for in its synchroniser
    // further down.
    closing.parser.mode = RecordingParser::Mode::BlockUntilStop;
    other.parser.mode = RecordingParser::Mode::BlockUntilOpened;
    ASSERT_TRUE(closing.project.createThreadForParsingChildFiles());
    ASSERT_TRUE(other.project.createThreadForParsingChildFiles());
    closing.parser.waitForParses(1);
    other.parser.waitForParses(1);
    // A tool in a pane, running until the test lets it end.
    testsupport::RecordingOutputSink panes;
    platform::PostedCallQueue uiThread;
    ProcessToolRunner tools(panes, uiThread, 300);
    tools.setEndListener(&panes);
    // The shell loop runs until this file exists, so the tool is sure to be still running while
    // the project is released and ends when the test creates the file.
    const std::string flag = closing.folder("let-the-tool-end");
    CommandSpec tool;
    tool.argv = {"/bin/sh", "-c",
                 "echo before; while [ ! -e '" + flag + "' ]; do sleep 0.05; done; echo after"};
    ASSERT_TRUE(tools.start(OutputPane::Run, tool));

    withWatchdog([&] { closing.project.release(); });
    EXPECT_EQ(closing.project.getParseThreads().workerCount(), 0u) << "joined";
    // KillThreadException ends the whole walk, unlike the exception of a failing file: B.java and
    // C.java are never entered.
    EXPECT_EQ(closing.parser.taken(), std::vector<std::string>{"A.java"}) << "the stop ended the walk";
    EXPECT_FALSE(closing.project.createThreadForParsingChildFiles()) << "no parse after the release";
    EXPECT_TRUE(noWorkerCounted(closing.project.getStopSync()));

    EXPECT_FALSE(other.project.getStopSync().stopRequested());
    other.parser.open();
    other.project.getParseThreads().waitUntilDone();
    EXPECT_EQ(other.parser.taken(), (std::vector<std::string>{"D.java", "E.java"}));

    // The tool and its reader went on through the release: it ends on its own, with all its output.
    EXPECT_TRUE(tools.isRunning(OutputPane::Run));
    std::ofstream(flag) << "";
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The end is delivered through calls posted to uiThread, so the test has to run them itself.
    // The one-minute limit turns a lost end into a failed check below instead of an endless loop.
    while (panes.ends.empty() && std::chrono::steady_clock::now() < end)
        uiThread.waitAndRunPending(50);
    ASSERT_EQ(panes.ends.size(), 1u);
    EXPECT_EQ(panes.ends[0].exitCode, 0);
    EXPECT_EQ(panes.text(OutputPane::Run, TextKind::Plain), "before\nafter\n");
}

TEST(BackgroundParseTest, ASecondReleaseDoesNotWaitAgain) {
    ParseProject bed({"src/A.java"});
    bed.parser.mode = RecordingParser::Mode::BlockUntilOpened; // ignores the stop
    ASSERT_TRUE(bed.project.createThreadForParsingChildFiles());
    bed.parser.waitForParses(1);
    EXPECT_FALSE(bed.project.getParseThreads().release(0)) << "the walk still runs";
    // A second wait would last until the parser is let go, which only happens after it.
    withWatchdog([&] { EXPECT_FALSE(bed.project.getParseThreads().release(600000)); });
    // The worker is still held in the parser and must be let go and waited for before the bed is
    // destroyed.
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_TRUE(noWorkerCounted(bed.project.getStopSync()));
}

// The project's sources count as read (its index holds what they declare) once every file has been
// parsed: commands over the project's classes wait for that. A file parsed again (changed, or the
// class path changed) keeps its classes meanwhile; a new one is unread until its parse ends.
TEST(BackgroundParseTest, TheSourcesAreReadOnceEveryFileWasParsedAndANewFileWaits) {
    ParseProject bed({"src/A.java", "src/B.java"});
    EXPECT_TRUE(bed.project.sourcesRead()) << "no parse asked for";
    bed.parser.mode = RecordingParser::Mode::BlockUntilOpened;
    ASSERT_TRUE(bed.project.createThreadForParsingChildFiles());
    bed.parser.waitForParses(1);
    EXPECT_FALSE(bed.project.sourcesRead()) << "the walk holds on A.java";
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_TRUE(bed.project.sourcesRead());
    EXPECT_EQ(bed.parser.taken(), (std::vector<std::string>{"A.java", "B.java"}));

    // Closes the parser again, as opened stays true after open(). It is called between rounds,
    // when no worker is running; without it the next parse could finish before sourcesRead is
    // checked. The lock is needed because workers read the flag.
    const auto hold = [&] {
        std::lock_guard<std::mutex> held(bed.parser.lock);
        bed.parser.opened = false;
    };
    const auto fileItem = [&](const std::string& relative) {
        return dynamic_cast<AdmFile*>(bed.project.getSourceRoots().front()->findChild(bed.folder(relative)));
    };
    hold();
    bed.writeFile("src/B.java", "// written later\n");
    ASSERT_NE(fileItem("src/B.java"), nullptr);
    // Queues this one file instead of starting a walk, so the single entry waited for next is
    // B.java.
    ASSERT_TRUE(fileItem("src/B.java")->queueParse());
    bed.parser.waitForParses(1);
    EXPECT_TRUE(bed.project.sourcesRead()) << "a changed file keeps its classes while it is parsed again";
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    // Clears the names recorded so far. Otherwise waitForParses(1) in the next round would be
    // satisfied by this round's parse and return too early.
    bed.parser.taken();

    hold();
    bed.project.parseProjectFiles(); // as after a class-path change
    bed.parser.waitForParses(1);
    EXPECT_TRUE(bed.project.sourcesRead()) << "every file parsed again";
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    bed.parser.taken();

    hold();
    bed.writeFile("src/C.java", "class C {}\n");
    // The handler asks this function for the open projects, so it holds no list of its own that
    // would have to be kept in step.
    CZemitDirectoryChangeHandler handler([&] { return std::vector<AdmProject*>{&bed.project}; });
    handler.onFileAdded(bed.folder("src/C.java"));
    ASSERT_NE(fileItem("src/C.java"), nullptr);
    EXPECT_FALSE(bed.project.sourcesRead()) << "a new file waits";
    bed.parser.waitForParses(1);
    EXPECT_FALSE(bed.project.sourcesRead()) << "its parse holds";
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_TRUE(bed.project.sourcesRead());
    EXPECT_EQ(bed.parser.taken(), std::vector<std::string>{"C.java"});

    // A new file that goes before its parse is not waited for.
    hold();
    bed.writeFile("src/D.java", "class D {}\n");
    bed.writeFile("src/E.java", "class E {}\n");
    handler.onFileAdded(bed.folder("src/D.java"));
    handler.onFileAdded(bed.folder("src/E.java"));
    bed.parser.waitForParses(1); // D.java held, E.java queued
    std::filesystem::remove(bed.folder("src/E.java"));
    handler.onFileRemoved(bed.folder("src/E.java"));
    // By now E.java has left both the disk and the project, so D.java's parse is the last one the
    // sources wait for. If the removed file were still counted as unread, sourcesRead would stay
    // false after the queue has run dry.
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_TRUE(bed.project.sourcesRead());
}

TEST(BackgroundParseTest, WatcherReportedFilesQueueForOneWorkerWhichSkipsWhatWentMeanwhile) {
    ParseProject bed({"src/w/Seed.java"});
    bed.parser.mode = RecordingParser::Mode::BlockUntilOpened; // a parse on the reporting thread would hang
    CZemitDirectoryChangeHandler handler([&] { return std::vector<AdmProject*>{&bed.project}; });
    const std::vector<std::string> names = numberedFiles("F", 40);
    for (const std::string& name : names)
        bed.writeFile("src/w/" + name, "class F {}\n");
    withWatchdog([&] {
        for (const std::string& name : names)
            handler.onFileAdded(bed.folder("src/w/" + name));
    });
    bed.parser.waitForParses(1);
    EXPECT_EQ(bed.project.getParseThreads().workerCount(), 1u) << "forty reports, one thread";
    // Of the 40 reported files the worker holds F0.java inside the parser, which leaves 39 in the
    // queue.
    EXPECT_EQ(bed.project.getParseThreads().queuedCount(), 39u);

    // Before their parses run: one file goes, one is renamed, a folder comes with a file.
    std::filesystem::remove(bed.folder("src/w/F5.java"));
    handler.onFileRemoved(bed.folder("src/w/F5.java"));
    std::filesystem::rename(bed.folder("src/w/F7.java"), bed.folder("src/w/G7.java"));
    handler.onFileNameChanged(bed.folder("src/w/F7.java"), bed.folder("src/w/G7.java"));
    bed.writeFile("src/w/sub/H.java", "class H {}\n");
    handler.onFileAdded(bed.folder("src/w/sub"));
    EXPECT_EQ(bed.project.getParseThreads().workerCount(), 1u);

    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    // F5.java drops out, G7.java keeps the place of F7.java between F6.java and F8.java, and
    // H.java comes last: 40 - 1 + 1 = 40 names. Seed.java was listed but never reported, so it is
    // not among them.
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        if (name != "F5.java")
            expected.push_back(name == "F7.java" ? "G7.java" : name);
    }
    expected.push_back("H.java");
    EXPECT_EQ(bed.parser.taken(), expected) << "in report order, the renamed file under its new name";
    EXPECT_EQ(bed.project.getParseThreads().queuedCount(), 0u);

    // Once the worker ended, the next report starts another. A file written after its parse is
    // parsed again; one reported unchanged is not.
    bed.writeFile("src/w/Late.java", "class Late {}\n");
    handler.onFileAdded(bed.folder("src/w/Late.java"));
    bed.writeFile("src/w/F1.java", "// written later\n");
    handler.onFileModified(bed.folder("src/w/F1.java"));
    // F2.java has not changed since its parse, so this report must add nothing. F1.java just grew
    // by the appended line and is taken again.
    handler.onFileModified(bed.folder("src/w/F2.java"));
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_EQ(bed.parser.taken(), (std::vector<std::string>{"Late.java", "F1.java"}));
    EXPECT_TRUE(noWorkerCounted(bed.project.getStopSync()));
}

TEST(BackgroundParseTest, AReportedFilesClassesAreInTheDatabaseOnceItsBackgroundParseRan) {
    testsupport::ProjectTestBed bed;
    AdmAppProject project(bed.services); // the models' own parse
    project.setFullPath(bed.folder("demo.cpj"));
    bed.folderRoot.write("src/p/Seed.java", "package p; class Seed {}");
    project.addSourceRoot(bed.folder("src"));
    ASSERT_TRUE(project.listRootFolders());
    project.getPackageManager().getCorePackagesReady().set(); // no JDK classes here
    CZemitDirectoryChangeHandler handler([&] { return std::vector<AdmProject*>{&project}; });
    const std::vector<std::pair<std::string, std::string>> files = {
        {"src/p/Alpha.java", "package p; class Alpha { int a; }"},
        {"src/p/q/Beta.java", "package p.q; class Beta {} class BetaHelper {}"},
    };
    for (const auto& [path, text] : files)
        bed.folderRoot.write(path, text);
    handler.onFileAdded(bed.folder("src/p/Alpha.java"));
    // Only the folder is reported. Beta.java declares two top-level classes, and both must be
    // found in its model and filed under p.q.
    handler.onFileAdded(bed.folder("src/p/q")); // a folder: its file comes with it
    project.getParseThreads().waitUntilDone();

    AdmSource& root = *project.getSourceRoots().front();
    auto* alpha = dynamic_cast<AdmFile*>(root.findChild(bed.folder("src/p/Alpha.java")));
    auto* beta = dynamic_cast<AdmFile*>(root.findChild(bed.folder("src/p/q/Beta.java")));
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(classNames(*alpha->getSourceModel()), std::vector<std::string>{"Alpha"});
    std::vector<std::string> betas = classNames(*beta->getSourceModel());
    std::sort(betas.begin(), betas.end());
    EXPECT_EQ(betas, (std::vector<std::string>{"Beta", "BetaHelper"}));
    // Taken after the classNames calls, which lock the same mutex, and held while the package
    // tables are looked through.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    auto p = project.getPackageManager().getPackage(String("p"));
    auto q = project.getPackageManager().getPackage(String("p.q"));
    ASSERT_TRUE(p);
    ASSERT_TRUE(q);
    EXPECT_TRUE(p->findClass(String("Alpha"))) << "filed in its package";
    EXPECT_TRUE(q->findClass(String("BetaHelper")));
    // Alpha.java and Beta.java. Seed.java came in with the listing, and no walk was asked for.
    EXPECT_EQ(project.getParseThreads().counts().parsed, 2u);
}

// A file made anew while a walk still has its old model to parse (a checkout, an editor that saves
// by renaming over it), queued or already being parsed: its classes stay with the new item's model;
// the walk leaves the old one, or parses it without filing its classes.
TEST(BackgroundParseTest, AFileMadeAnewDuringAWalkKeepsItsClassesWithItsNewModel) {
    // Three orders of events: the walk has not yet come to the old model; its parse is under way
    // and ends after the new file's parse; or it is under way and ends before it.
    enum class OldModel { Queued, RunningFiledLast, RunningFiledFirst };
    for (const OldModel old : {OldModel::Queued, OldModel::RunningFiledLast, OldModel::RunningFiledFirst}) {
        SCOPED_TRACE(static_cast<int>(old));
        const bool running = old != OldModel::Queued;
        testsupport::ProjectTestBed bed;
        // Declared between bed and project, so the project and its workers go before the parser
        // they use.
        GatedParser parser;
        bed.services.backgroundParser = &parser;
        AdmAppProject project(bed.services);
        project.setFullPath(bed.folder("demo.cpj"));
        for (const char* name : {"A", "B", "C"})
            bed.folderRoot.write(std::string("src/p/") + name + ".java",
                                 std::string("package p; class ") + name + " {}");
        project.addSourceRoot(bed.folder("src"));
        ASSERT_TRUE(project.listRootFolders());
        project.getPackageManager().getCorePackagesReady().set(); // no JDK classes here
        AdmSource& root = *project.getSourceRoots().front();
        const auto modelOf = [&](const char* name) {
            auto* file =
                dynamic_cast<AdmFile*>(root.findChild(bed.folder(std::string("src/p/") + name + ".java")));
            return file != nullptr ? file->getSourceModel() : antlr_improved::RefCount<SourceFileInfo>();
        };
        // Kept for comparing addresses and not as an owner: the reference returned by modelOf ends
        // with this statement, so the pointer must not be followed later.
        const SourceFileInfo* oldB = modelOf("B").get();
        ASSERT_NE(oldB, nullptr);
        // Gate 1 holds the walk before A.java, gate 3 before C.java, gate 4 inside the parse of B.java's
        // old model, gate 2 the new B.java's own parse.
        parser.gateOf = [&](const SourceFileInfo& model) {
            // Both B.java models have the same path, so the address decides: the old one goes to
            // gate 4, any other to gate 2. The mapping is set before the walk starts because
            // workers read it.
            const std::string path = model.getPath().toStdString();
            if (path.ends_with("/A.java"))
                return 1;
            if (path.ends_with("/C.java"))
                return 3;
            if (path.ends_with("/B.java"))
                return &model != oldB ? 2 : 4;
            return 0;
        };
        CZemitDirectoryChangeHandler handler([&] { return std::vector<AdmProject*>{&project}; });
        ASSERT_TRUE(project.createThreadForParsingChildFiles());
        // When running, gate 1 is opened so that the walk parses A.java and is then held with the
        // old B.java at gate 4. Otherwise the walk stays at A.java, and gate 4 is opened early so
        // that it cannot hold the walk later.
        if (running) {
            parser.open(1);
            parser.waitUntilReached(4);
        } else {
            parser.open(4);
        }

        std::filesystem::remove(bed.folder("src/p/B.java"));
        handler.onFileRemoved(bed.folder("src/p/B.java"));
        bed.folderRoot.write("src/p/B.java", "package p; class B { int made; }");
        handler.onFileAdded(bed.folder("src/p/B.java"));
        const antlr_improved::RefCount<SourceFileInfo> newB = modelOf("B");
        ASSERT_TRUE(newB);
        // If both were the same model, gateOf would send the new file to gate 4 as well and the
        // order set up below would mean nothing.
        ASSERT_NE(newB.get(), oldB);

        parser.open(1); // the walk takes A.java and what it holds for B.java
        // Reaching gate 3 means that the walk is done with the old B.java, so its parse ended
        // before the new one is let through gate 2.
        if (old == OldModel::RunningFiledFirst) {
            parser.open(4);
            parser.waitUntilReached(3);
        }
        // In RunningFiledLast A.java alone is finished, so 1 is noted and the new B.java makes 2.
        // In RunningFiledFirst the old B.java is finished as well, so the wait is for 3. The walk
        // itself stands at gate 4 or gate 3 in these cases and adds nothing meanwhile.
        const int walked = parser.finishedCount();
        parser.open(2); // the new file's parse, while the walk still holds B.java's old model
        parser.waitForFinished(walked + 1);
        // In RunningFiledLast the old parse ends here, after the new class was filed, and must not
        // take its place. In the other two cases the gate is already open and this changes
        // nothing.
        parser.open(4);
        parser.waitUntilReached(3);
        parser.open(3);
        project.getParseThreads().waitUntilDone();
        EXPECT_EQ(classNames(*newB), std::vector<std::string>{"B"});
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        auto p = project.getPackageManager().getPackage(String("p"));
        ASSERT_TRUE(p);
        auto cls = p->findClass(String("B"));
        ASSERT_TRUE(cls) << "the class went with the file's old model";
        // Both texts declare p.B, so finding the class is not enough: it must point at the new
        // model, not at the replaced one.
        EXPECT_EQ(cls->sourceFile, newB.get());
    }
}

TEST(BackgroundParseTest, RemovingTheProjectDuringAQueuedParseStopsAndJoinsIt) {
    ParseProject bed({"src/w/Seed.java"});
    bed.parser.mode = RecordingParser::Mode::BlockUntilStop;
    AdmWorkspace workspace(bed.services);
    auto project = std::make_unique<AdmAppProject>(bed.services);
    AdmAppProject& closing = *project;
    closing.setFullPath(bed.folder("second/second.cpj"));
    closing.addSourceRoot(bed.folder("second/src"));
    std::filesystem::create_directories(bed.folder("second/src"));
    ASSERT_TRUE(closing.listRootFolders());
    std::unique_ptr<AdmProject> added = std::move(project);
    ASSERT_TRUE(workspace.addProject(added, true));
    CZemitDirectoryChangeHandler handler([&] {
        std::vector<AdmProject*> open;
        // The list is built afresh from the workspace on each report. After the removal it is
        // empty, so the last report in this test finds no project to go to.
        for (const auto& each : workspace.getProjects())
            open.push_back(each.get());
        return open;
    });
    const std::vector<std::string> names = numberedFiles("C", 30);
    for (const std::string& name : names) {
        bed.writeFile("second/src/" + name, "class C {}\n");
        handler.onFileAdded(bed.folder("second/src/" + name));
    }
    // C0.java is now held in the parser until a stop comes, and the other 29 files wait behind it.
    bed.parser.waitForParses(1);
    // One queued file goes first: its item is freed while the queue still names its model.
    std::filesystem::remove(bed.folder("second/src/C3.java"));
    handler.onFileRemoved(bed.folder("second/src/C3.java"));

    // The removal has to stop and join the worker by itself, since nothing else here ends the
    // blocked parse. Under the watchdog, a removal that waits without stopping fails instead of
    // hanging.
    withWatchdog([&] { EXPECT_TRUE(workspace.removeProject(closing)); });
    EXPECT_EQ(bed.parser.taken(), std::vector<std::string>{"C0.java"}) << "the stop ended the queue";
    EXPECT_TRUE(workspace.getProjects().empty());
    handler.onFileAdded(bed.folder("second/src/C9.java")); // no project left to take it
}

} // namespace talvor
