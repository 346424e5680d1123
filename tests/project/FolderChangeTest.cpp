#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"
#include "platform/PostedCallQueue.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmSource.h"
#include "project/model/AdmWeb.h"
#include "project/model/ItemObserver.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "project/workspace/InotifyFolderWatcher.h"
#include "sourcemodel/SourceModelPicker.h"
#include "symbols/SourceFileInfo.h"

#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace talvor {
namespace {

namespace fs = std::filesystem;

struct TreeRecorder : ItemObserver {
    void inserted(const AdmBase&, const AdmBase& item, const AdmBase*) override {
        events.push_back("+" + item.getFileName());
    }
    void removed(const AdmBase& item) override { events.push_back("-" + item.getFileName()); }
    void renamed(const AdmBase& item) override { events.push_back("~" + item.getFileName()); }
    void childrenReordered(const AdmBase&) override {}
    void select(const AdmBase&) override {}
    // Every folder's node is expanded but those named in `collapsed`.
    bool isExpanded(const AdmBase& folder) const override {
        return collapsed.count(folder.getFileName()) == 0;
    }
    void gotFirstChild(const AdmBase& folder) override { events.push_back("*" + folder.getFileName()); }
    std::vector<std::string> events;
    std::set<std::string> collapsed;
};

// A web project on disk: src/p/A.java, web/index.jsp, web/WEB-INF, out/; its items listed.
struct WebProjectOnDisk : testsupport::ProjectTestBed {
    WebProjectOnDisk() : project(services) {
        folderRoot.write("src/p/A.java", "package p; class A {}");
        folderRoot.write("web/index.jsp", "<p/>");
        folderRoot.write("web/WEB-INF/web.xml", "<web-app/>");
        fs::create_directories(folder("out"));
        services.observer = &tree;
        project.setFullPath(folder("demo.cpj"));
        project.addSourceRoot(folder("src"));
        project.setOutputPath(folder("out"));
        project.setWebRootPath(folder("web"));
        source().loadFromDisk();
        project.getOutput().loadFromDisk();
        project.getWebRoot().loadFromDisk();
        tree.events.clear();
    }
    AdmSource& source() { return *project.getSourceRoots().front(); }
    bool hasItem(const std::string& relative) { return itemAt(relative) != nullptr; }
    AdmCustomFile* itemAt(const std::string& relative) {
        const std::string path = folder(relative);
        for (AdmFolder* root :
             {static_cast<AdmFolder*>(&source()), static_cast<AdmFolder*>(&project.getWebRoot()),
              static_cast<AdmFolder*>(&project.getOutput())}) {
            if (AdmCustomFile* item = root->findChild(path))
                return item;
        }
        return nullptr;
    }
    CZemitDirectoryChangeHandler handler() {
        return CZemitDirectoryChangeHandler([this] { return std::vector<AdmProject*>{&project}; });
    }
    TaglibRegistry& taglibs() { return *project.getPackageManager().getTaglibRegistry(); }

    TreeRecorder tree;
    AdmJspProject project;
};

TEST(FolderChangeTest, EventsUpdateTheItemsOfEveryContainer) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();

    bed.folderRoot.write("src/p/B.java", "package p; class B {}");
    handler.onFileAdded(bed.folder("src/p/B.java"));
    EXPECT_TRUE(bed.hasItem("src/p/B.java"));
    handler.onFileAdded(bed.folder("src/p/B.java")); // already shown: nothing more
    EXPECT_EQ(bed.tree.events, std::vector<std::string>{"+B.java"});

    fs::rename(bed.folder("src/p/B.java"), bed.folder("src/p/C.java"));
    handler.onFileNameChanged(bed.folder("src/p/B.java"), bed.folder("src/p/C.java"));
    EXPECT_FALSE(bed.hasItem("src/p/B.java"));
    ASSERT_TRUE(bed.hasItem("src/p/C.java"));
    EXPECT_EQ(bed.itemAt("src/p/C.java")->getFileName(), "C.java");

    // Moved into another folder: the item leaves its old parent for the new one.
    fs::rename(bed.folder("src/p/C.java"), bed.folder("src/C.java"));
    handler.onFileNameChanged(bed.folder("src/p/C.java"), bed.folder("src/C.java"));
    EXPECT_FALSE(bed.hasItem("src/p/C.java"));
    ASSERT_TRUE(bed.hasItem("src/C.java"));
    EXPECT_EQ(bed.itemAt("src/C.java")->getParentFolder(), &bed.source());

    // Renamed before its addition was handled: the new name still gets its item.
    bed.folderRoot.write("src/p/Late.java", "package p; class Late {}");
    handler.onFileNameChanged(bed.folder("src/p/Early.java"), bed.folder("src/p/Late.java"));
    EXPECT_TRUE(bed.hasItem("src/p/Late.java"));

    bed.folderRoot.write("src/q/D.java", "package q; class D {}");
    handler.onFileAdded(bed.folder("src/q"));
    EXPECT_TRUE(bed.hasItem("src/q/D.java")); // a new folder comes with what it holds
    fs::remove_all(bed.folder("src/q"));
    handler.onFileRemoved(bed.folder("src/q"));
    EXPECT_FALSE(bed.hasItem("src/q"));
    EXPECT_FALSE(bed.hasItem("src/q/D.java"));

    // A file written in place changes no item.
    bed.tree.events.clear();
    bed.folderRoot.write("src/p/A.java", "package p; class A { int x; }");
    handler.onFileModified(bed.folder("src/p/A.java"));
    EXPECT_TRUE(bed.tree.events.empty());
    // A path of no project changes nothing.
    handler.onFileRemoved("/nowhere/x.java");
    EXPECT_TRUE(bed.tree.events.empty());
}

// A folder listed while it held nothing has no expand button: its first entry gives it one, whether
// it arrives by a copy or by a move out of another folder; entries after the first change nothing.
TEST(FolderChangeTest, AFolderThatHeldNothingGetsItsButtonWithItsFirstEntry) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();
    bed.tree.collapsed = {"out", "empty"};

    bed.folderRoot.write("out/A.class", "x");
    handler.onFileAdded(bed.folder("out/A.class"));
    bed.folderRoot.write("out/B.class", "x");
    handler.onFileAdded(bed.folder("out/B.class"));
    EXPECT_EQ(bed.tree.events, std::vector<std::string>{"*out"});

    // A new empty folder in an expanded one gets its node; a file moved into it, its button.
    bed.tree.events.clear();
    fs::create_directories(bed.folder("src/empty"));
    handler.onFileAdded(bed.folder("src/empty"));
    fs::rename(bed.folder("src/p/A.java"), bed.folder("src/empty/A.java"));
    handler.onFileNameChanged(bed.folder("src/p/A.java"), bed.folder("src/empty/A.java"));
    EXPECT_EQ(bed.tree.events, (std::vector<std::string>{"+empty", "-A.java", "*empty"}));
    EXPECT_TRUE(bed.hasItem("src/empty/A.java"));
}

// A folder that was listed (with its parent, say) before its own watch was in place: entries made
// in it meanwhile raised no report, so its own late report lists it again. Nothing is lost when a
// large folder is copied in.
TEST(FolderChangeTest, AFolderReportedAfterItWasListedIsListedAgain) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();
    bed.folderRoot.write("src/q/D.java", "package q; class D {}");
    handler.onFileAdded(bed.folder("src/q"));
    ASSERT_TRUE(bed.hasItem("src/q/D.java"));
    AdmCustomFile* kept = bed.itemAt("src/q/D.java");
    bed.folderRoot.write("src/q/E.java", "package q; class E {}");
    bed.folderRoot.write("src/q/r/F.java", "package q.r; class F {}");
    handler.onFileAdded(bed.folder("src/q"));
    EXPECT_TRUE(bed.hasItem("src/q/E.java"));
    EXPECT_TRUE(bed.hasItem("src/q/r/F.java"));
    EXPECT_EQ(bed.itemAt("src/q/D.java"), kept);
}

// A folder renamed outside the program takes the models below it along, wherever its new name
// sorts among its siblings and also while the project is stopping (a release pumps the UI's events).
TEST(FolderChangeTest, ModelsBelowARenamedFolderFollowIt) {
    struct Case {
        const char* from;
        const char* to;
        bool stopping;
    };
    const Case cases[] = {
        {"src/n", "src/o", false}, // keeps its place
        {"src/z", "src/b", false}, // moves before its siblings
        {"src/b", "src/y", false}, // moves after them
        {"src/z", "src/b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + (c.stopping ? " while stopping" : ""));
        WebProjectOnDisk bed;
        bed.folderRoot.write("src/m/M.java", "package m; class M {}");
        bed.folderRoot.write(std::string(c.from) + "/Two.java", "class Two {}");
        bed.folderRoot.write(std::string(c.from) + "/inner/One.java", "class One {}");
        bed.source().clearChildren();
        ASSERT_TRUE(bed.source().loadFromDisk());
        if (c.stopping) {
            ASSERT_TRUE(bed.project.getStopSync().stopThreading(0));
        }
        CZemitDirectoryChangeHandler handler = bed.handler();
        fs::rename(bed.folder(c.from), bed.folder(c.to));
        EXPECT_NO_THROW(handler.onFileNameChanged(bed.folder(c.from), bed.folder(c.to)));
        for (const char* below : {"/Two.java", "/inner/One.java"}) {
            const auto* file = dynamic_cast<AdmFile*>(bed.itemAt(c.to + std::string(below)));
            ASSERT_NE(file, nullptr) << below;
            ASSERT_TRUE(file->getSourceModel()) << below;
            EXPECT_EQ(file->getSourceModel()->getPath().toStdString(), file->getPath());
        }
        // The siblings the rename passed keep their own models' paths.
        for (const char* sibling : {"src/m/M.java", "src/p/A.java"}) {
            const auto* file = dynamic_cast<AdmFile*>(bed.itemAt(sibling));
            ASSERT_NE(file, nullptr) << sibling;
            EXPECT_EQ(file->getSourceModel()->getPath().toStdString(), file->getPath());
        }
    }
}

// A folder renamed before the report of its addition is handled: the addition finds nothing and
// adds nothing, the rename then brings the folder under its new name with what it holds.
TEST(FolderChangeTest, AFolderRenamedBeforeItsAdditionWasHandledComesUnderItsNewName) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();
    bed.folderRoot.write("src/q/D.java", "package q; class D {}");
    fs::rename(bed.folder("src/q"), bed.folder("src/w"));
    handler.onFileAdded(bed.folder("src/q"));
    EXPECT_FALSE(bed.hasItem("src/q"));
    handler.onFileNameChanged(bed.folder("src/q"), bed.folder("src/w"));
    EXPECT_NE(dynamic_cast<AdmFolder*>(bed.itemAt("src/w")), nullptr);
    const auto* file = dynamic_cast<AdmFile*>(bed.itemAt("src/w/D.java"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->getSourceModel());
    EXPECT_EQ(file->getSourceModel()->getPath().toStdString(), file->getPath());
}

TEST(FolderChangeTest, PagesOfTheWebRootGetTheMarkupModelAndNothingElseThere) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();
    const auto kindOf = [&](const char* path) {
        const auto* file = dynamic_cast<AdmFile*>(bed.itemAt(path));
        return file != nullptr && file->getSourceModel()
                   ? SourceModelPicker::kindOfModel(*file->getSourceModel())
                   : SourceModelPicker::Kind::None;
    };
    EXPECT_EQ(kindOf("web/index.jsp"), SourceModelPicker::Kind::Markup);
    EXPECT_EQ(kindOf("web/WEB-INF/web.xml"), SourceModelPicker::Kind::Markup);
    EXPECT_EQ(kindOf("src/p/A.java"), SourceModelPicker::Kind::Java);
    for (const char* added : {"web/Stray.java", "web/about.HTML", "web/style.css"}) {
        bed.folderRoot.write(added, "x");
        handler.onFileAdded(bed.folder(added));
        ASSERT_TRUE(bed.hasItem(added)) << added;
    }
    EXPECT_EQ(kindOf("web/Stray.java"), SourceModelPicker::Kind::None);
    EXPECT_EQ(kindOf("web/about.HTML"), SourceModelPicker::Kind::Markup);
    EXPECT_EQ(kindOf("web/style.css"), SourceModelPicker::Kind::None);
}

TEST(FolderChangeTest, ChangesUnderWebInfReachTheTagLibrariesWholeComponentsOnly) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();
    const std::string tld = "<taglib><uri>http://example.com/tags</uri></taglib>";

    bed.folderRoot.write("web/WEB-INF/tags/x.tld", tld);
    handler.onFileAdded(bed.folder("web/WEB-INF/tags"));
    handler.onFileAdded(bed.folder("web/WEB-INF/tags/x.tld"));
    EXPECT_TRUE(bed.hasItem("web/WEB-INF/tags/x.tld"));
    EXPECT_EQ(bed.taglibs().getTldUris().count("http://example.com/tags"), 1u);

    bed.folderRoot.write("web/WEB-INF2/y.tld", "<taglib><uri>http://example.com/other</uri></taglib>");
    handler.onFileAdded(bed.folder("web/WEB-INF2"));
    EXPECT_TRUE(bed.hasItem("web/WEB-INF2/y.tld"));
    EXPECT_EQ(bed.taglibs().getTldUris().count("http://example.com/other"), 0u);

    // Renamed inside WEB-INF: the library keeps its URI under the new name.
    fs::rename(bed.folder("web/WEB-INF/tags/x.tld"), bed.folder("web/WEB-INF/tags/z.tld"));
    handler.onFileNameChanged(bed.folder("web/WEB-INF/tags/x.tld"), bed.folder("web/WEB-INF/tags/z.tld"));
    ASSERT_EQ(bed.taglibs().getTldUris().count("http://example.com/tags"), 1u);
    EXPECT_EQ(bed.taglibs().getTldUris().at("http://example.com/tags"), bed.folder("web/WEB-INF/tags/z.tld"));

    fs::remove(bed.folder("web/WEB-INF/tags/z.tld"));
    handler.onFileRemoved(bed.folder("web/WEB-INF/tags/z.tld"));
    EXPECT_EQ(bed.taglibs().getTldUris().count("http://example.com/tags"), 0u);
    EXPECT_FALSE(bed.hasItem("web/WEB-INF/tags/z.tld"));
}

TEST(FolderChangeTest, LostEventsAreMadeUpForByListingAgain) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();
    AdmCustomFile* kept = bed.itemAt("src/p/A.java");
    fs::remove(bed.folder("web/index.jsp"));
    bed.folderRoot.write("web/new.html", "<p/>");
    bed.folderRoot.write("src/p/sub/E.java", "package p.sub; class E {}");
    handler.handle({platform::FolderChange::Kind::Overflow, {}, {}});
    EXPECT_FALSE(bed.hasItem("web/index.jsp"));
    EXPECT_TRUE(bed.hasItem("web/new.html"));
    EXPECT_TRUE(bed.hasItem("src/p/sub/E.java"));
    EXPECT_EQ(bed.itemAt("src/p/A.java"), kept); // what is still there keeps its item
}

// The kernel's reports, through the UI thread's queue, into the tree; only the roots are named,
// the folders below them (and those made later) are followed.
TEST(FolderChangeTest, RealFolderEventsReachTheTree) {
    WebProjectOnDisk bed;
    CZemitDirectoryChangeHandler handler = bed.handler();
    platform::PostedCallQueue uiThread;
    InotifyFolderWatcher watcher(uiThread,
                                 [&](const platform::FolderChange& change) { handler.handle(change); });
    watcher.watch(bed.folder("src"));
    watcher.watch(bed.folder("web"));
    ASSERT_TRUE(watcher.isWatching(bed.folder("src/p")));
    ASSERT_TRUE(watcher.isWatching(bed.folder("web/WEB-INF")));

    auto waitFor = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
            uiThread.waitAndRunPending(100);
        return done();
    };
    auto childNames = [&](const std::string& relative) {
        std::vector<std::string> names;
        for (const auto& child : dynamic_cast<AdmFolder*>(bed.itemAt(relative))->getChildren())
            names.push_back(child->getFileName());
        return names;
    };
    bed.folderRoot.write("src/p/F.java", "package p; class F {}");
    EXPECT_TRUE(waitFor([&] { return bed.hasItem("src/p/F.java"); }));
    // Renamed to sort first: the item moves to its new place.
    fs::rename(bed.folder("src/p/F.java"), bed.folder("src/p/0.java"));
    EXPECT_TRUE(waitFor([&] { return bed.hasItem("src/p/0.java") && !bed.hasItem("src/p/F.java"); }));
    EXPECT_EQ(childNames("src/p"), (std::vector<std::string>{"0.java", "A.java"}));

    // A file written in place changes no item.
    bed.tree.events.clear();
    bed.folderRoot.write("src/p/A.java", "package p; class A { int x; }");
    bed.folderRoot.write("src/p/marker.txt", "");
    EXPECT_TRUE(waitFor([&] { return bed.hasItem("src/p/marker.txt"); }));
    EXPECT_EQ(bed.tree.events, std::vector<std::string>{"+marker.txt"});

    // A folder made now is watched at once: what is written into it later arrives too.
    fs::create_directories(bed.folder("src/r"));
    EXPECT_TRUE(waitFor([&] { return bed.hasItem("src/r") && watcher.isWatching(bed.folder("src/r")); }));
    bed.folderRoot.write("src/r/s/H.java", "package r.s; class H {}");
    EXPECT_TRUE(waitFor([&] { return bed.hasItem("src/r/s/H.java"); }));
    fs::remove_all(bed.folder("src/r"));
    EXPECT_TRUE(waitFor([&] { return !bed.hasItem("src/r"); }));
    EXPECT_FALSE(watcher.isWatching(bed.folder("src/r/s")));

    // Tag libraries: below WEB-INF they count, below WEB-INF2 they are only files.
    bed.folderRoot.write("web/WEB-INF/x.tld", "<taglib><uri>http://example.com/tags</uri></taglib>");
    bed.folderRoot.write("web/WEB-INF2/y.tld", "<taglib><uri>http://example.com/other</uri></taglib>");
    EXPECT_TRUE(
        waitFor([&] { return bed.hasItem("web/WEB-INF/x.tld") && bed.hasItem("web/WEB-INF2/y.tld"); }));
    EXPECT_TRUE(waitFor([&] { return bed.taglibs().getTldUris().count("http://example.com/tags") == 1; }));
    EXPECT_EQ(bed.taglibs().getTldUris().count("http://example.com/other"), 0u);

    watcher.unwatchAll();
    EXPECT_FALSE(watcher.isWatching(bed.folder("src/p")));
}

// An output folder before the first build: awaited from its parent, watched (with what is below
// it) once it is made, and awaited again once it goes.
TEST(FolderChangeTest, AFolderNotThereYetIsWatchedOnceItIsMade) {
    WebProjectOnDisk bed;
    platform::PostedCallQueue uiThread;
    std::vector<std::string> heard;
    InotifyFolderWatcher watcher(uiThread,
                                 [&](const platform::FolderChange& change) { heard.push_back(change.path); });
    const std::string output = bed.folder("build/output");
    ASSERT_FALSE(fs::exists(output));
    watcher.watch(output);
    EXPECT_FALSE(watcher.isWatching(output));

    auto waitFor = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end)
            uiThread.waitAndRunPending(100);
        return done();
    };
    fs::create_directories(output + "/p");
    EXPECT_TRUE(waitFor([&] { return watcher.isWatching(output) && watcher.isWatching(output + "/p"); }));
    bed.folderRoot.write("build/output/p/A.class", "x");
    EXPECT_TRUE(waitFor([&] { return !heard.empty() && heard.back() == output + "/p/A.class"; }));
    // Nothing else of the folders it was awaited from reaches the handler.
    bed.folderRoot.write("build/notes.txt", "x");
    fs::remove_all(output);
    EXPECT_TRUE(waitFor([&] { return !watcher.isWatching(output); }));
    fs::create_directories(output);
    EXPECT_TRUE(waitFor([&] { return watcher.isWatching(output); }));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), bed.folder("build/notes.txt")), 0);
    watcher.unwatchAll();
}

// A root that was there when it was first watched, removed outside the program (deleted, or moved
// away as a file manager's trash does) and made again: its items go with it, and what the new folder
// holds comes, also what is written into it later.
TEST(FolderChangeTest, ARootRemovedAndMadeAgainIsFollowedAgain) {
    for (const bool movedAway : {false, true}) {
        WebProjectOnDisk bed;
        bed.folderRoot.write("out/classes/p/A.class", "x");
        fs::create_directories(bed.folder("out/lib"));
        bed.project.getOutput().clearChildren();
        bed.project.getOutput().loadFromDisk();
        CZemitDirectoryChangeHandler handler = bed.handler();
        platform::PostedCallQueue uiThread;
        InotifyFolderWatcher watcher(uiThread,
                                     [&](const platform::FolderChange& change) { handler.handle(change); });
        watcher.watch(bed.folder("out"));
        watcher.watch(bed.folder("src"));
        auto waitFor = [&](const std::function<bool()>& done) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!done() && std::chrono::steady_clock::now() < end)
                uiThread.waitAndRunPending(100);
            return done();
        };
        ASSERT_TRUE(bed.hasItem("out/classes/p/A.class")) << movedAway;
        if (movedAway)
            fs::rename(bed.folder("out"), bed.folder("trash-out"));
        else
            fs::remove_all(bed.folder("out"));
        EXPECT_TRUE(waitFor([&] { return bed.project.getOutput().getChildren().empty(); })) << movedAway;
        bed.folderRoot.write("out/fresh.txt", "made again");
        EXPECT_TRUE(waitFor([&] { return bed.hasItem("out/fresh.txt"); })) << movedAway;
        bed.folderRoot.write("out/classes/p/B.class", "x");
        EXPECT_TRUE(waitFor([&] { return bed.hasItem("out/classes/p/B.class"); })) << movedAway;
        EXPECT_FALSE(bed.hasItem("out/classes/p/A.class")) << movedAway;
        EXPECT_FALSE(bed.hasItem("out/lib")) << movedAway;
        // The moved folder is no longer watched under either name; the other root is untouched.
        if (movedAway) {
            bed.folderRoot.write("trash-out/late.txt", "x");
            bed.folderRoot.write("src/p/Late.java", "package p; class Late {}");
            EXPECT_TRUE(waitFor([&] { return bed.hasItem("src/p/Late.java"); }));
            EXPECT_FALSE(bed.hasItem("out/late.txt"));
            EXPECT_FALSE(watcher.isWatching(bed.folder("trash-out")));
        }
        watcher.unwatchAll();
    }
}

} // namespace
} // namespace talvor
