/*
 * Exercises the project model against real files in a temporary folder: path lookups, the active
 * project of a workspace, the package index, folder watching, tag libraries and parsing. A test
 * writes its files first, then sets up a project in code or loads a small project file, and
 * compares what the project answers with paths built from the same folder. Order matters, because
 * the model works from what it listed or scanned earlier and files written afterwards can stay
 * unseen. Index and source model data is read under the global symbols write lock.
 */
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "classpath/TaglibRegistry.h"
#include "core/FileUtils.h"
#include "platform/SingleLock.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmSource.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/FolderWatcher.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsLockState.h"

#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace talvor {
namespace {

// Records what the model asks of the folder watcher, one line a call.
struct RecordingWatcher : FolderWatcher {
    // The entry is the verb, one space and the folder exactly as passed, so expectations must
    // spell paths the way the project does.
    void watch(const std::string& folder) override { calls.push_back("watch " + folder); }
    void unwatch(const std::string& folder) override { calls.push_back("unwatch " + folder); }
    // Has no folder to name, so a project that used this instead of single unwatch calls would
    // fail the exact list comparisons.
    void unwatchAll() override { calls.push_back("unwatch all"); }
    std::vector<std::string> calls;
};

// demo/src and shared as roots; demo/src/gen a root nested in the first; a/A.java in both src and
// shared; an output folder with classes/p.
struct FinderBed {
    FinderBed() {
        demo = bed.folder("demo");
        shared = bed.folder("shared");
        bed.folderRoot.write("demo/src/a/A.java", "package a; class A {}\n");
        bed.folderRoot.write("demo/src/a/b/B.java", "package a.b; class B {}\n");
        bed.folderRoot.write("demo/src/gen/g/G.java", "package g; class G {}\n");
        bed.folderRoot.write("shared/a/A.java", "package a; class A {}\n");
        bed.folderRoot.write("shared/s/S.java", "package s; class S {}\n");
        // Lies in the project folder but under none of the source roots, for the lookups that must
        // find nothing.
        bed.folderRoot.write("demo/Top.java", "class Top {}\n");
        bed.folderRoot.write("demo/output/classes/p/P.class", "P");
        project.setFullPath(demo + "/demo.cpj");
        // The order of these calls is the search order: demo/src gets index 0, shared 1 and
        // demo/src/gen 2, so demo/src wins for a/A.java, which shared has too.
        project.addSourceRoot(demo + "/src");
        project.addSourceRoot(shared);
        project.addSourceRoot(demo + "/src/gen");
        project.setOutputPath(demo + "/output");
        project.addClasspathEntry("./lib/util.jar");
        // Comes last, when the files are on disk and the roots are known, so that the listing can
        // take them in.
        project.listRootFolders();
    }

    // Must stay above project, whose initializer uses bed.services. Members are destroyed in
    // reverse order, so the project also goes before the services and the temporary folder.
    testsupport::ProjectTestBed bed;
    std::string demo;
    std::string shared;
    AdmAppProject project{bed.services};
};

// Turns a missing item into a text no real path here equals, so found and not found can share one
// string comparison and a failure prints readably.
std::string pathOf(const AdmBase* item) {
    return item != nullptr ? item->getPath() : "(none)";
}

TEST(ProjectFindersTest, FindersAnswerTheFirstRootAndOnlyTheirKindOfItem) {
    FinderBed b;
    const AdmProject& p = b.project;
    const std::string src = b.demo + "/src";
    const std::string none = "(none)";
    // Holds one lookup a row. With the default second argument findSourceFile resolves against the
    // roots, so a/b/B.java gives demo/src/a/b/B.java; with false it starts at the project folder,
    // so the same kind of file is asked for as src/a/A.java.
    struct Case {
        const char* name;
        // The finders return different item types; their pointers convert to the common base here.
        // The lookup runs when the loop calls it, and the lambdas capture by reference, so they
        // are valid in this test's scope alone.
        std::function<const AdmBase*()> find;
        std::string expected;
    } cases[] = {
        {"root found", [&] { return p.findSourceRoot(b.shared); }, b.shared},
        {"root with a trailing slash", [&] { return p.findSourceRoot(src + "/"); }, src},
        {"root in other letter case", [&] { return p.findSourceRoot(b.demo + "/SRC"); }, none},
        {"a folder below a root is no root", [&] { return p.findSourceRoot(src + "/a"); }, none},
        {"entry as written", [&] { return p.findClasspathEntry("./lib/util.jar"); }, "./lib/util.jar"},
        {"entry in other letter case", [&] { return p.findClasspathEntry("./LIB/util.jar"); }, none},
        {"file by full path", [&] { return p.findFileByPath(b.shared + "/s/S.java"); },
         b.shared + "/s/S.java"},
        {"file in other letter case", [&] { return p.findFileByPath(src + "/a/a.java"); }, none},
        {"a folder is no file", [&] { return p.findFileByPath(src + "/a"); }, none},
        {"missing file", [&] { return p.findFileByPath(src + "/a/Z.java"); }, none},
        {"file outside every root", [&] { return p.findFileByPath(b.demo + "/Top.java"); }, none},
        {"a file in two roots: the first root's", [&] { return p.findSourceFile("/a/A.java"); },
         src + "/a/A.java"},
        {"relative without a leading slash", [&] { return p.findSourceFile("a/b/B.java"); },
         src + "/a/b/B.java"},
        {"relative to the project folder", [&] { return p.findSourceFile("src/a/A.java", false); },
         src + "/a/A.java"},
        {"relative to the project folder, outside the roots",
         [&] { return p.findSourceFile("Top.java", false); }, none},
        {"climbing out of the root", [&] { return p.findSourceFile("../shared/s/S.java"); }, none},
        {"only in the second root", [&] { return p.findSourceFile("s/S.java"); }, b.shared + "/s/S.java"},
        {"nested root: the outer root holds it", [&] { return p.findFileByPath(src + "/gen/g/G.java"); },
         src + "/gen/g/G.java"},
        {"source folder", [&] { return p.findSourceFolder("a/b"); }, src + "/a/b"},
        {"source folder of the second root", [&] { return p.findSourceFolder("/s"); }, b.shared + "/s"},
        {"a file is no source folder", [&] { return p.findSourceFolder("a/A.java"); }, none},
        {"empty source folder path", [&] { return p.findSourceFolder(""); }, none},
        {"output folder", [&] { return p.findOutputFolder("classes/p"); }, b.demo + "/output/classes/p"},
        {"empty output folder path", [&] { return p.findOutputFolder(""); }, none},
        {"missing output folder", [&] { return p.findOutputFolder("classes/q"); }, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathOf(c.find()), c.expected) << c.name;

    // The nested root's item is the outer root's, not the nested root's own.
    const AdmFile* nested = p.findFileByPath(src + "/gen/g/G.java");
    ASSERT_NE(nested, nullptr);
    // The path would read the same whichever root held the file, so the root pointer is compared:
    // index 0 is demo/src, while demo/src/gen is index 2.
    EXPECT_EQ(nested->getSourceRoot(), p.getSourceRoots()[0].get());
}

TEST(ProjectFindersTest, ActiveProjectIsTheWorkspacesActiveOne) {
    testsupport::ProjectTestBed bed;
    AdmWorkspace workspace(bed.services);
    auto first = std::make_unique<AdmAppProject>(bed.services);
    // Just a path: no project file is written and load is not called, since being active depends
    // on the workspace alone.
    first->setFullPath(bed.folder("one/one.cpj"));
    auto second = std::make_unique<AdmAppProject>(bed.services);
    second->setFullPath(bed.folder("two/two.cpj"));
    // Plain pointers are kept because ownership moves out of first and second below, which leaves
    // both null.
    AdmProject* one = first.get();
    AdmProject* two = second.get();
    EXPECT_FALSE(one->isActiveProject()) << "outside a workspace";
    // addProject takes the pointer by reference, and a reference to a base class pointer cannot
    // bind to one of the derived type, hence this variable. The second argument asks for the
    // project to become active.
    std::unique_ptr<AdmProject> held = std::move(first);
    ASSERT_TRUE(workspace.addProject(held, true));
    held = std::move(second);
    ASSERT_TRUE(workspace.addProject(held, false));
    EXPECT_TRUE(one->isActiveProject());
    EXPECT_FALSE(two->isActiveProject());
    // Moving the mark to two must also take it from one; both sides are checked.
    workspace.setActiveProject(two);
    EXPECT_FALSE(one->isActiveProject());
    EXPECT_TRUE(two->isActiveProject());
}

// Where the package index reads the class of that package from; empty when it has none.
std::string classLocation(AdmProject& project, const std::string& package, const std::string& name) {
    // Held until the function returns, so the entry is still guarded while its location is copied
    // into the result. The found reference stays in scope for the same stretch.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const PackageManager::PackageRef found = project.getPackageManager().findPackage(String(package));
    ClassFileNameToInfoMap* entry = found ? found->findEntry(String(name)) : nullptr;
    // An unknown package and a known package without the class both give an empty string; callers
    // cannot tell them apart.
    return entry != nullptr ? entry->getLocation().toStdString() : std::string();
}

TEST(ProjectFindersTest, ANewOutputFolderIsWhereClassesAreLookedUp) {
    FinderBed b;
    const std::string oldClasses = b.demo + "/output/classes";
    const std::string newClasses = b.demo + "/built/classes";
    // Has to exist before setOutputPath, which is when the new folder is scanned. The one letter
    // of content is no class file, so the lookup here rests on the file's name and folder.
    b.bed.folderRoot.write("demo/built/classes/p/Q.class", "Q");
    // The location is the folder that package paths start from, not the package's own: p/P.class
    // under output/classes gives output/classes.
    EXPECT_EQ(classLocation(b.project, "p", "P"), oldClasses);

    b.project.setOutputPath(b.demo + "/built");
    EXPECT_EQ(b.project.getOutput().getPath(), b.demo + "/built");
    EXPECT_EQ(b.project.getOutput().getFileName(), "built");
    EXPECT_EQ(classLocation(b.project, "p", "Q"), newClasses);
    EXPECT_EQ(classLocation(b.project, "p", "P"), "") << "the old folder's class is gone";

    // The same path again changes nothing: no rescan sees the class written meanwhile.
    b.bed.folderRoot.write("demo/built/classes/p/R.class", "R");
    b.project.setOutputPath(b.demo + "/built");
    EXPECT_EQ(classLocation(b.project, "p", "R"), "");
}

TEST(ProjectFindersTest, ReleaseForgetsThePackagesAndStopsTheWorkers) {
    FinderBed b;
    // Shows that the index held something before the release, so the count of zero below is the
    // release's doing.
    ASSERT_FALSE(classLocation(b.project, "p", "P").empty());
    b.project.release();
    EXPECT_EQ(b.project.getPackageManager().getPackages().count(), 0);
    EXPECT_TRUE(b.project.getPackageManager().isStopping());
    EXPECT_TRUE(b.project.getStopSync().stopRequested());
    EXPECT_FALSE(b.project.createThreadForParsingChildFiles()) << "a released project starts no parse";
    b.project.release(); // a second release does no harm
    EXPECT_EQ(b.project.getPackageManager().getPackages().count(), 0);
}

// The javac text starts inside the opening tag: the caller passes the attributes, closes that tag
// itself and adds child elements, and the end tag is written here. The callers pass type 0 for an
// AdmAppProject and 2 for an AdmJspProject, and the compiler name matches the profile the test bed
// registers.
void writeProjectFile(const std::string& path, int type, const std::string& javac) {
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before a load reads it.
    std::ofstream(path)
        << "<project version=\"010100\" type=\"" << type << "\"><target name=\"compile_project\"><javac "
        << javac << "</javac></target><target name=\"proj\"><compiler name=\"jdk17\"/></target></project>";
}

TEST(ProjectFindersTest, LoadWatchesTheRootsReleaseAndRemovalLetThemGo) {
    testsupport::ProjectTestBed bed;
    // Declared before the project, so it outlives it and can still take calls while the project is
    // being destroyed.
    RecordingWatcher watcher;
    bed.services.folderWatcher = &watcher;
    const std::string demo = bed.folder("demo");
    bed.folderRoot.write("demo/src/A.java", "class A {}\n");
    bed.folderRoot.write("demo/more/B.java", "class B {}\n");
    // These two files make both output folders exist on disk; the folder gone is named in the
    // project file but not created.
    bed.folderRoot.write("demo/out/x.txt", "x");
    bed.folderRoot.write("demo/out2/y.txt", "y");
    writeProjectFile(demo + "/demo.cpj", 0,
                     "outputpath=\"" + demo + "/out\"><src path=\"" + demo + "/src\"/><src path=\"" + demo +
                         "/more\"/><src path=\"" + demo + "/gone\"/>");
    AdmAppProject project(bed.services);
    project.setFullPath(demo + "/demo.cpj");
    ASSERT_TRUE(project.load());
    // The whole list is compared, so order counts too: the roots as the project file lists them,
    // then the output folder.
    EXPECT_EQ(watcher.calls, (std::vector<std::string>{"watch " + demo + "/src", "watch " + demo + "/more",
                                                       "watch " + demo + "/out"}))
        << "a missing root is not watched";

    watcher.calls.clear();
    // Index 1 is demo/more, the second src element of the project file.
    ASSERT_TRUE(project.removeSourceRoot(*project.getSourceRoots()[1]));
    project.setOutputPath(demo + "/out2");
    // The old output folder is let go before the new one is watched.
    EXPECT_EQ(watcher.calls,
              (std::vector<std::string>{"unwatch " + demo + "/more", "unwatch " + demo + "/out",
                                        "watch " + demo + "/out2"}));

    watcher.calls.clear();
    project.release();
    // Four folders were watched in all; more and out were let go above, so src and out2 are what
    // remains for the release.
    EXPECT_EQ(watcher.calls,
              (std::vector<std::string>{"unwatch " + demo + "/src", "unwatch " + demo + "/out2"}));
    watcher.calls.clear();
    project.release();
    EXPECT_TRUE(watcher.calls.empty()) << "let go once";
}

TEST(ProjectFindersTest, AWebProjectsLoadRegistersItsTagLibraries) {
    testsupport::ProjectTestBed bed;
    RecordingWatcher watcher;
    bed.services.folderWatcher = &watcher;
    const std::string site = bed.folder("site");
    const std::string web = site + "/web";
    // This library is found by the uri in its own descriptor, whereas urn:mapped is known through
    // web.xml alone: its tld file is not written, so its location must come from the mapping.
    bed.folderRoot.write("site/web/WEB-INF/tlds/mine.tld",
                         "<taglib><tlib-version>1.0</tlib-version><uri>urn:mine</uri></taglib>");
    bed.folderRoot.write(
        "site/web/WEB-INF/web.xml",
        "<web-app><jsp-config><taglib><taglib-uri>urn:mapped</taglib-uri>"
        "<taglib-location>/tags/mapped.tld</taglib-location></taglib></jsp-config></web-app>");
    bed.folderRoot.write("site/web/pages/index.jsp", "<html/>");
    writeProjectFile(site + "/site.cpj", 2,
                     "outputpath=\"" + site + "/out\"><webpages path=\"" + web + "\"/>");
    AdmJspProject project(bed.services);
    project.setFullPath(site + "/site.cpj");
    ASSERT_TRUE(project.load());
    // Looks for the one entry wherever it stands, leaving the rest of the list open.
    EXPECT_NE(std::find(watcher.calls.begin(), watcher.calls.end(), "watch " + web), watcher.calls.end());

    TaglibRegistry* taglibs = project.getPackageManager().getTaglibRegistry();
    ASSERT_NE(taglibs, nullptr);
    EXPECT_EQ(taglibs->findTaglibLocation("urn:mine"), web + "/WEB-INF/tlds/mine.tld");
    // The location in web.xml starts with a slash but counts from the web root, so
    // /tags/mapped.tld becomes web/tags/mapped.tld.
    EXPECT_EQ(taglibs->findTaglibLocation("urn:mapped"), web + "/tags/mapped.tld");
    const std::string standard = AdmJspProject::standardTaglibArchive();
    // The archive belongs to the machine, not to the test. Its absence is reported as a failure
    // that names the setup script, and since ADD_FAILURE does not return, the folder checks below
    // still run.
    if (fileExists(standard))
        EXPECT_EQ(taglibs->findTaglibLocation("http://java.sun.com/jsp/jstl/core"),
                  standard + "/META-INF/c.tld");
    else
        ADD_FAILURE() << standard << " is missing: scripts/setup.sh installs libtaglibs-standard-impl-java";

    project.listRootFolders();
    EXPECT_EQ(pathOf(project.findWebFolder("pages")), web + "/pages");
    EXPECT_EQ(pathOf(project.findWebFolder("/WEB-INF/tlds")), web + "/WEB-INF/tlds");
    EXPECT_EQ(pathOf(project.findWebFolder("pages/index.jsp")), "(none)") << "a file is no folder";
    EXPECT_EQ(pathOf(project.findWebFolder("")), "(none)");
    EXPECT_EQ(pathOf(project.findWebFolder("../out")), "(none)");
}

TEST(ProjectFindersTest, AFoldersOwnFilesAreParsedNotThoseBelowIt) {
    FinderBed b;
    b.project.getPackageManager().getCorePackagesReady().set(); // no JDK classes here
    AdmFolder* folder = b.project.findSourceFolder("a");
    ASSERT_NE(folder, nullptr);
    const auto classCount = [&b](const std::string& path) {
        AdmFile* file = b.project.findFileByPath(path);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        // Gives -1 when there is no file or no source model, which keeps that apart from 0, a
        // model that holds no classes.
        return file != nullptr && file->getSourceModel() ? file->getSourceModel()->classes.count() : -1;
    };
    EXPECT_TRUE(folder->parseJavaFiles());
    EXPECT_EQ(classCount(b.demo + "/src/a/A.java"), 1);
    // B.java declares one class, so 0 rather than 1 shows that it was left unparsed, and 0 rather
    // than -1 that the file was listed with a model.
    EXPECT_EQ(classCount(b.demo + "/src/a/b/B.java"), 0);
}

} // namespace
} // namespace talvor
