// The tag view's tree of a page parsed by the real driver, and the package pane's tree of a
// project made at test time.

#include "panes/PackageTreeModel.h"
#include "panes/PanesTestBed.h"
#include "panes/TagTreeModel.h"
#include "platform/SingleLock.h"
#include "project/model/ProjectModelRoot.h"
#include "sourcemodel/HtmlSource.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace talvor {
namespace {

constexpr const char* kOutlinePlaceholder = "(No valid document selected)";

// Tags nest as the page nests them, each jumping to its start (line and column from 0); a page
// without tags and no page at all show the placeholder.
TEST(TagTreeModelTest, TagsNestAndJumpToTheirStart) {
    antlr_improved::RefCount<HtmlSource> page(new HtmlSource());
    page->setPath(String("/web/page.jsp"));
    std::istringstream in("<html>\n<body>\n\t<table><tr><td>1</td></tr></table>\n"
                          "    <p>Done<br>\n</body>\n</html>\n");
    ASSERT_TRUE(page->parseStream(in, "page.jsp", 4, nullptr, 0, 0));
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    MemoryTreePort tree;
    TagTreeModel model(tree, kOutlinePlaceholder);
    model.fill(page->getTagTree());
    EXPECT_EQ(model.dump(), "0 <html>  1:0\n"
                            "  0 <body>  2:0\n"
                            "    0 <table>  3:4\n"
                            "      0 <tr>  3:11\n"
                            "        0 <td>  3:15\n"
                            "    0 <p>  4:4\n"
                            "    0 <br>  4:11\n");
    struct Case {
        const char* text;
        int line;
        int column;
    } const cases[] = {{"<html>", 0, 0}, {"<table>", 2, 4}, {"<p>", 3, 4}, {"<br>", 3, 11}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        TreePort::Node found = TreePort::kNone;
        for (std::vector<TreePort::Node> open = tree.children(TreePort::kNone); !open.empty() && !found;) {
            const TreePort::Node node = open.back();
            open.pop_back();
            if (tree.text(node) == test.text)
                found = node;
            for (TreePort::Node child : tree.children(node))
                open.push_back(child);
        }
        int line = -1;
        int column = -1;
        ASSERT_TRUE(model.jumpTarget(found, line, column));
        EXPECT_EQ(line, test.line);
        EXPECT_EQ(column, test.column);
        EXPECT_TRUE(tree.isExpanded(found) || tree.children(found).empty());
    }

    model.fill(nullptr);
    EXPECT_EQ(model.dump(), std::string("- ") + kOutlinePlaceholder + "\n");
    int line = 0;
    int column = 0;
    EXPECT_FALSE(model.jumpTarget(tree.children(TreePort::kNone).front(), line, column));
    std::istringstream plain("no tags here\n");
    writing.unlock(); // a parse takes the serialize lock, which comes before the write lock
    ASSERT_TRUE(page->parseStream(plain, "page.jsp", 4, nullptr, 0, 0));
    ASSERT_TRUE(writing.lock());
    model.fill(page->getTagTree());
    EXPECT_EQ(model.dump(), std::string("- ") + kOutlinePlaceholder + "\n");
}

// The runtime library's packages for the test: named and unnamed, from an archive and a folder.
class FakeLibrary : public PackageLayer {
public:
    FakeLibrary() {
        for (const auto& [name, kind] : {std::pair<const char*, int>{"java.util", PackageInfo::kArchive},
                                         {"", PackageInfo::kArchive},
                                         {"java.lang", PackageInfo::kArchive},
                                         {"from.folder", PackageInfo::kFolder}}) {
            antlr_improved::RefCount<PackageInfo> package(new PackageInfo(nullptr));
            package->name = String(std::string(name));
            package->setPath(String("/jdk/lib/" + std::string(name)), kind);
            packages_.add(package);
        }
    }
    SymbolsTable& packageTable() override { return packages_; }
    bool ownsPackage(const LSymbol&) const override { return true; }
    SymbolRef findType(const LSymbol&, const String&) override { return {}; }
    SymbolRef makePackage(const String&) override { return {}; }
    void addCorePackages() override {}
    void corePackagesOutdated() override {}
    void stop() override {}
    void joinWorkers() override {}

private:
    SymbolsTable packages_;
};

class PackageTreeModelTest : public ::testing::Test {
protected:
    PackageTreeModelTest() {
        bed.folderRoot.write("ws/alpha/src/com/acme/Stray.java", "package com.elsewhere; class Stray {}");
        bed.folderRoot.write("ws/alpha/more/com/acme/Extra.java", "package com.acme; class Extra {}");
        bed.alpha->addSourceRoot(bed.folder("ws/alpha/more"));
        bed.alpha->listRootFolders(); // the root "missing" is not on disk
        for (const auto& root : bed.alpha->getSourceRoots())
            root->walkFiles(AdmFolder::kWalkParse, std::string(), false, false);
        // After the parses: they take the serialize lock, which comes before the write lock.
        writing.lock();
    }

    TreePort::Node item(const std::string& text) const {
        for (TreePort::Node child : tree.children(model.projectItem())) {
            if (tree.text(child) == text)
                return child;
        }
        return TreePort::kNone;
    }

    testsupport::PanesTestBed bed;
    MemoryTreePort tree;
    PackageTreeModel model{tree, kDefaultPackageText, "(No valid package selected)", "(No Active Project)"};
    platform::SingleLock writing{SymbolsLockState::global().writeMutex};
};

// One item per package whatever the roots holding it, the library last; a folder holding a file
// of another package takes the warning image and shows that package; a clean one keeps image 1.
TEST_F(PackageTreeModelTest, PackagesOfTheRootsAndTheWarningRule) {
    EXPECT_EQ(model.dump(), "- (No valid package selected)\n");
    model.showProject(bed.alpha);
    EXPECT_EQ(model.dump(), "0 alpha\n"
                            "  1 (Default package)\n"
                            "  1 com\n"
                            "  1 com.acme\n"
                            "  1 empty\n"
                            "  2 JRE Run Time Library\n");
    EXPECT_EQ(model.sourceFoldersOf(*model.packageOf(item("com.acme"))).size(), 2u);
    EXPECT_EQ(model.checkPackage(item("com.acme")), PackageTreeModel::kWarningImage);
    EXPECT_EQ(tree.image(item("com.acme")), PackageTreeModel::kWarningImage);
    ASSERT_NE(item("com.elsewhere"), TreePort::kNone);
    EXPECT_EQ(tree.children(model.projectItem()).back(), model.libraryItem());
    EXPECT_EQ(model.checkPackage(item("com")), PackageTreeModel::kPackageImage);

    // Found again, a package's item only takes image 1 back.
    model.addFolderPackages(*bed.alpha->getSourceRoots().front());
    EXPECT_EQ(tree.image(item("com.acme")), PackageTreeModel::kPackageImage);
    EXPECT_EQ(tree.children(model.projectItem()).size(), 6u);

    // A package no folder holds any more goes on refresh; the others stay.
    const PackageTreeModel::PackageRef com(model.packageOf(item("com")));
    EXPECT_TRUE(model.removePackage(*com));
    EXPECT_FALSE(model.removePackage(*com));
    model.refreshPackages();
    EXPECT_NE(item("com"), TreePort::kNone);
    EXPECT_EQ(item("com.elsewhere"), TreePort::kNone);

    model.showProject(nullptr);
    EXPECT_EQ(model.dump(), "- (No Active Project)\n");
}

// Switch to Package View finds a folder's package: a source root its unnamed package (only when it
// holds Java files), a folder of two roots the one shared item, another project's folder nothing.
TEST_F(PackageTreeModelTest, AFoldersItemIsItsPackagesItem) {
    const auto& roots = bed.alpha->getSourceRoots();
    auto* src = roots[0].get();
    auto* more = roots[2].get();
    model.showProject(nullptr);
    EXPECT_EQ(model.findFolderItem(*src), TreePort::kNone);
    model.showProject(bed.alpha);
    EXPECT_EQ(model.findFolderItem(*src), item("(Default package)"));
    EXPECT_EQ(model.findFolderItem(*more), TreePort::kNone); // no Java file of its own
    const auto* acme = dynamic_cast<AdmFolder*>(src->findChild(bed.folder("ws/alpha/src/com/acme")));
    const auto* acmeToo = dynamic_cast<AdmFolder*>(more->findChild(bed.folder("ws/alpha/more/com/acme")));
    ASSERT_NE(acme, nullptr);
    ASSERT_NE(acmeToo, nullptr);
    EXPECT_EQ(model.findFolderItem(*acme), item("com.acme"));
    EXPECT_EQ(model.findFolderItem(*acmeToo), item("com.acme"));
    model.showProject(bed.beta);
    EXPECT_EQ(model.findFolderItem(*acme), TreePort::kNone);
}

// The library lists its named archive packages once per project shown.
TEST_F(PackageTreeModelTest, TheLibraryIsFilledOnce) {
    FakeLibrary library;
    model.showProject(bed.alpha);
    EXPECT_EQ(model.fillLibrary(library), 2);
    EXPECT_EQ(model.fillLibrary(library), 0);
    std::vector<std::string> names;
    for (TreePort::Node child : tree.children(model.libraryItem()))
        names.push_back(tree.text(child) + " " + std::to_string(tree.image(child)));
    EXPECT_EQ(names, (std::vector<std::string>{"java.lang 1", "java.util 1"}));
    model.showProject(bed.alpha);
    EXPECT_EQ(model.fillLibrary(library), 2);
}

} // namespace
} // namespace talvor
