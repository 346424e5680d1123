// The class view's tree over sources parsed by the real driver: the visibility rules, the view
// options, the item-by-item changes, and re-parses applied as change sets against a fresh fill.

#include "panes/ClassTreeModel.h"
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageManager.h"
#include "panes/MemoryTreePort.h"
#include "panes/OutlineCommands.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/DeltaQueue.h"
#include "symbols/EnumInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace talvor {
namespace {

constexpr const char* kPlaceholder = "(No valid document selected)";

class ClassTreeModelTest : public ::testing::Test {
protected:
    void SetUp() override { file->setPath(String("/src/demo/Unit.java")); }

    // A parse takes the serialize lock, which comes before the write lock the test holds.
    bool parse(const std::string& text) {
        std::istringstream in(text);
        writing.unlock();
        const bool parsed = file->parseStream(in, "Unit.java", 4, nullptr, 0, 0);
        return writing.lock() && parsed;
    }

    // A model over its own tree, filled from the file with the options given.
    struct View {
        explicit View(SourceFileInfo* source) : model(tree, kPlaceholder) {
            model.fillFromSourceFile(source);
        }
        MemoryTreePort tree;
        ClassTreeModel model;
    };

    ClassInfo* type(const std::string& name) {
        for (const auto& symbol : file->classes.symbols()) {
            if (symbol && symbol->name.toStdString() == name)
                return dynamic_cast<ClassInfo*>(symbol.get());
        }
        return nullptr;
    }

    static LSymbol* member(SymbolsTable& table, const std::string& name) {
        for (const auto& symbol : table.symbols()) {
            if (symbol && symbol->name.toStdString() == name)
                return symbol.get();
        }
        return nullptr;
    }

    // A package index ends after the batch in progress: held here, it ends once the write lock is let go.
    std::unique_ptr<PackageManager> manager;
    antlr_improved::RefCount<JavaSourceFile> file{new JavaSourceFile()};
    platform::SingleLock writing{SymbolsLockState::global().writeMutex, true};
};

// Texts and images of constructors, methods and fields by access; the filters keep package-private
// members and drop protected ones; static members follow their filter.
TEST_F(ClassTreeModelTest, ItemsTakeTheirTextsImagesAndFilters) {
    ASSERT_TRUE(parse("class A {\n"
                      "  A(int count, String name) {}\n"
                      "  private void f(int[] values) {}\n"
                      "  protected int p;\n"
                      "  int q;\n"
                      "  public static String s;\n"
                      "  static class N { private long x; }\n"
                      "}\n"));
    View view(file.get());
    EXPECT_EQ(view.model.dump(), "0 A\n"
                                 "  3 A(int, String)\n"
                                 "  0 N\n"
                                 "    4 x\n"
                                 "  1 f(int[])\n"
                                 "  5 p\n"
                                 "  6 q\n"
                                 "  6 s\n");
    const std::string full = view.model.dump();
    struct Case {
        bool onlyPublic;
        bool statics;
        std::string shown;
    } const cases[] = {
        {true, true, "0 A\n  3 A(int, String)\n  0 N\n  6 q\n  6 s\n"},
        {false, false, "0 A\n  3 A(int, String)\n  1 f(int[])\n  5 p\n  6 q\n"},
        {true, false, "0 A\n  3 A(int, String)\n  6 q\n"},
        {false, true, full},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shown);
        view.model.setShowOnlyPublic(test.onlyPublic);
        view.model.setShowStatic(test.statics);
        EXPECT_EQ(view.model.dump(), test.shown);
        // What the filters leave equals a fill made with them on.
        MemoryTreePort tree;
        ClassTreeModel fresh(tree, kPlaceholder);
        fresh.setShowOnlyPublic(test.onlyPublic);
        fresh.setShowStatic(test.statics);
        fresh.fillFromSourceFile(file.get());
        EXPECT_EQ(fresh.dump(), view.model.dump());
    }
}

// An enum's methods without a source position are its implicit ones and stay out; a class's
// method without a position is shown.
TEST_F(ClassTreeModelTest, EnumMethodsWithoutPositionStayOut) {
    ASSERT_TRUE(parse("enum E { ON; void m() {} }\nclass C { void m() {} }\n"));
    ClassInfo* e = type("E");
    ClassInfo* c = type("C");
    ASSERT_NE(dynamic_cast<EnumInfo*>(e), nullptr);
    ASSERT_NE(c, nullptr);
    for (ClassInfo* owner : {e, c}) {
        antlr_improved::RefCount<MethodInfo> implicit(new MethodInfo(String("values"), JavaModifiers()));
        implicit->line = -1;
        implicit->column = -1;
        owner->addMethod(implicit);
    }
    View view(file.get());
    EXPECT_EQ(view.model.dump(), "0 C\n  3 m()\n  3 values()\n0 E\n  6 ON\n  3 m()\n");
}

// The classified view's groups: Fields goes and comes back with its filter in nested classes too,
// equal to a fresh fill; sorting by source moves members, never groups.
TEST_F(ClassTreeModelTest, ClassifiedViewGroupsFollowFieldsAndSort) {
    ASSERT_TRUE(parse("class Outer {\n"
                      "  int zebra;\n"
                      "  Outer() {}\n"
                      "  void beta() {}\n"
                      "  void alpha() {}\n"
                      "  class Inner {\n"
                      "    int y;\n"
                      "    int b;\n"
                      "  }\n"
                      "  int apple;\n"
                      "}\n"));
    View view(file.get());
    view.model.setClassifiedView(true);
    const std::string classified = view.model.dump();
    EXPECT_EQ(classified, "0 Outer\n"
                          "  7 Inner Classes\n"
                          "    0 Inner\n"
                          "      7 Inner Classes\n"
                          "      7 Constructors\n"
                          "      7 Methods\n"
                          "      7 Fields\n"
                          "        6 b\n"
                          "        6 y\n"
                          "  7 Constructors\n"
                          "    3 Outer()\n"
                          "  7 Methods\n"
                          "    3 alpha()\n"
                          "    3 beta()\n"
                          "  7 Fields\n"
                          "    6 apple\n"
                          "    6 zebra\n");
    view.model.setShowFields(false);
    EXPECT_EQ(view.model.dump().find("Fields"), std::string::npos) << view.model.dump();
    view.model.setShowFields(true);
    EXPECT_EQ(view.model.dump(), classified);

    view.model.setSortMode(ClassTreeModel::kBySource);
    EXPECT_EQ(view.model.dump(), "0 Outer\n"
                                 "  7 Inner Classes\n"
                                 "    0 Inner\n"
                                 "      7 Inner Classes\n"
                                 "      7 Constructors\n"
                                 "      7 Methods\n"
                                 "      7 Fields\n"
                                 "        6 y\n"
                                 "        6 b\n"
                                 "  7 Constructors\n"
                                 "    3 Outer()\n"
                                 "  7 Methods\n"
                                 "    3 beta()\n"
                                 "    3 alpha()\n"
                                 "  7 Fields\n"
                                 "    6 zebra\n"
                                 "    6 apple\n");
    // Items that come later take their place in the order shown.
    view.model.setShowFields(false);
    view.model.setShowFields(true);
    EXPECT_NE(view.model.dump().find("        6 y\n        6 b\n"), std::string::npos) << view.model.dump();
}

// addSymbol of a member whose class has no item builds the class with its subtree and answers the
// member's item; removeSymbol takes the subtree; findItem follows.
TEST_F(ClassTreeModelTest, AddingAMemberOfAnAbsentClassBuildsTheClass) {
    ASSERT_TRUE(parse("class K { int f; void m(long x) {} class In { void deep() {} } }\n"));
    View view(file.get());
    const std::string full = view.model.dump();
    ClassInfo* k = type("K");
    ASSERT_NE(k, nullptr);
    auto* in = dynamic_cast<ClassInfo*>(member(k->nestedClassTable, "In"));
    ASSERT_NE(in, nullptr);
    LSymbol* deep = member(in->methodTable, "deep");
    ASSERT_NE(deep, nullptr);

    EXPECT_TRUE(view.model.removeSymbol(*k));
    EXPECT_EQ(view.model.findItem(*deep), TreePort::kNone);
    EXPECT_FALSE(view.model.removeSymbol(*deep));
    const TreePort::Node item = view.model.addSymbol(ClassTreeModel::SymbolRef(deep));
    ASSERT_NE(item, TreePort::kNone);
    EXPECT_EQ(view.model.findItem(*deep), item);
    EXPECT_EQ(view.tree.text(item), "deep()");
    EXPECT_EQ(view.model.dump(), full);
    // A parameter is no member: it gets no item.
    auto* m = dynamic_cast<MethodInfo*>(member(k->methodTable, "m"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(view.model.addSymbol(ClassTreeModel::SymbolRef(m->getParameter(0).get())), TreePort::kNone);
    EXPECT_EQ(view.model.dump(), full);
}

// A member made private while only public members show goes; made public again it comes back.
// A private field's accessors are generated for the class above its item, in the classified view
// the class above the Fields group.
TEST_F(ClassTreeModelTest, UpdateReappliesTheFiltersAndFieldsFindTheirClass) {
    ASSERT_TRUE(parse("class U { void open() {} private int secret; }\n"));
    View view(file.get());
    auto* open = dynamic_cast<CommonInfo*>(member(type("U")->methodTable, "open"));
    ASSERT_NE(open, nullptr);
    view.model.setShowOnlyPublic(true);
    ASSERT_NE(view.model.findItem(*open), TreePort::kNone);

    open->modifiers.set(JavaModifiers::Private);
    view.model.updateSymbol(ClassTreeModel::SymbolRef(open));
    EXPECT_EQ(view.model.findItem(*open), TreePort::kNone);
    open->modifiers.clear(JavaModifiers::Private);
    open->modifiers.set(JavaModifiers::Public);
    view.model.updateSymbol(ClassTreeModel::SymbolRef(open));
    EXPECT_NE(view.model.findItem(*open), TreePort::kNone);
    view.model.setShowOnlyPublic(false);
    open->modifiers.clear(JavaModifiers::Public);
    open->modifiers.set(JavaModifiers::Protected);
    view.model.updateSymbol(ClassTreeModel::SymbolRef(open));
    EXPECT_EQ(view.tree.image(view.model.findItem(*open)), ClassTreeModel::kProtectedMethodImage);

    LSymbol* secret = member(type("U")->fieldTable, "secret");
    ASSERT_NE(secret, nullptr);
    for (bool classified : {false, true}) {
        SCOPED_TRACE(classified);
        view.model.setClassifiedView(classified);
        EXPECT_EQ(view.model.classOf(view.model.findItem(*secret)), type("U"));
    }
    EXPECT_EQ(view.model.classOf(view.model.findItem(*type("U"))), nullptr) << "a class is no member";
}

// The context menu of each kind of item in the main outline and in the package pane, and the
// states of the view's commands; accessors are offered for private fields only, in both views.
TEST_F(ClassTreeModelTest, MenusAndCommandStatesFollowTheItem) {
    ASSERT_TRUE(parse("class M { private int hidden; public int open; void run() {} }\n"));
    View view(file.get());
    ClassInfo* m = type("M");
    const TreePort::Node classItem = view.model.findItem(*m);
    const TreePort::Node method = view.model.findItem(*member(m->methodTable, "run"));
    const TreePort::Node hidden = view.model.findItem(*member(m->fieldTable, "hidden"));
    using C = OutlineCommands;
    const auto commands = [](const std::vector<C::MenuEntry>& menu) {
        std::vector<unsigned> ids;
        for (const C::MenuEntry& entry : menu)
            ids.push_back(entry.command);
        return ids;
    };
    struct Case {
        TreePort::Node item;
        bool inPackagePane;
        std::vector<unsigned> menu;
    } const cases[] = {
        {classItem, false, {33273, 0, 33271, 33339, 33338, 33342, 0, 33340, 33341, 0, 33335, 33337}},
        {classItem, true, {33273, 0, 33271, 33339, 33338, 33342, 0, 33340, 33341, 0, 33335, 33336}},
        {method, false, {33273, 0, 33274, 33275, 0, 33340, 33341}},
        {method, true, {33273, 0, 33340, 33341, 0, 33336}},
        {hidden, false, {33273, 0, 33269, 0, 33340, 33341}},
        {hidden, true, {33273, 0, 33340, 33341, 0, 33336}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(view.tree.text(test.item) + (test.inPackagePane ? " in the package pane" : ""));
        const auto menu = C::classViewMenu(C::kindOf(view.model, test.item), test.inPackagePane);
        EXPECT_EQ(commands(menu), test.menu);
        ASSERT_FALSE(menu.empty());
        EXPECT_TRUE(menu.front().isDefault);
    }

    view.model.setClassifiedView(true);
    const TreePort::Node group = view.tree.children(view.tree.children(TreePort::kNone).front()).front();
    ASSERT_TRUE(view.model.isGroup(group));
    EXPECT_TRUE(C::classViewMenu(C::kindOf(view.model, group), false).empty());
    MemoryTreePort emptyTree;
    ClassTreeModel empty(emptyTree, kPlaceholder);
    EXPECT_TRUE(
        C::classViewMenu(C::kindOf(empty, emptyTree.children(TreePort::kNone).front()), false).empty());

    for (bool classified : {false, true}) {
        SCOPED_TRACE(classified ? "classified" : "plain");
        view.model.setClassifiedView(classified);
        const auto enabled = [&](const char* field) {
            return C::classViewState(C::kGenerateAccessors, view.model,
                                     view.model.findItem(*member(m->fieldTable, field)))
                .enabled;
        };
        EXPECT_TRUE(enabled("hidden"));
        EXPECT_FALSE(enabled("open"));
        EXPECT_EQ(C::classViewState(C::kClassifiedView, view.model, TreePort::kNone).checked, classified);
    }
    view.model.setSortMode(ClassTreeModel::kBySource);
    EXPECT_FALSE(C::classViewState(C::kSortByName, view.model, TreePort::kNone).checked);
    EXPECT_TRUE(C::classViewState(C::kSortBySource, view.model, TreePort::kNone).checked);
    view.model.setShowFields(false);
    EXPECT_FALSE(C::classViewState(C::kShowFields, view.model, TreePort::kNone).checked);
    EXPECT_TRUE(C::classViewState(C::kShowStatic, view.model, TreePort::kNone).checked);

    EXPECT_EQ(commands(C::packagePaneMenu(C::PackageItemKind::Project)),
              (std::vector<unsigned>{33037, 33038, 0, 32790, 0, 33335}));
    EXPECT_EQ(commands(C::packagePaneMenu(C::PackageItemKind::PackageWithFolder)),
              (std::vector<unsigned>{33037, 33038, 0, 33335}));
    EXPECT_EQ(commands(C::packagePaneMenu(C::PackageItemKind::Package)), (std::vector<unsigned>{33335}));
    EXPECT_TRUE(C::packagePaneMenu(C::PackageItemKind::Other).empty());

    // The keypad keys act only with Num Lock on.
    const struct {
        C::Key key;
        bool numLock;
        unsigned command;
    } keys[] = {{C::Key::KeypadMultiply, true, C::kExpandAll},
                {C::Key::KeypadMinus, true, C::kCollapseAll},
                {C::Key::KeypadMultiply, false, 0},
                {C::Key::KeypadMinus, false, 0},
                {C::Key::Other, true, 0}};
    for (const auto& k : keys)
        EXPECT_EQ(C::keypadCommand(k.key, k.numLock), k.command);
}

// Two views of one file keep their own items: a change to one leaves the other as it was.
TEST_F(ClassTreeModelTest, TwoViewsOfOneFileAreIndependent) {
    ASSERT_TRUE(parse("class T { int a; int b; }\n"));
    View first(file.get());
    View second(file.get());
    LSymbol* a = member(type("T")->fieldTable, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(first.model.removeSymbol(*a));
    EXPECT_EQ(first.model.findItem(*a), TreePort::kNone);
    const TreePort::Node kept = second.model.findItem(*a);
    ASSERT_NE(kept, TreePort::kNone);
    EXPECT_EQ(second.tree.text(kept), "a");
    EXPECT_EQ(second.model.dump(), "0 T\n  6 a\n  6 b\n");
}

// A package fill skips the generated servlet entries (a package of nothing else shows the
// placeholder) and shows the classes of its source files; no file and no package show the
// placeholder.
TEST_F(ClassTreeModelTest, PackageFillsSkipServletEntries) {
    manager = std::make_unique<PackageManager>();
    manager->getCorePackagesReady().set();
    auto package = manager->getPackage(String("web"));
    ASSERT_TRUE(package);
    package->addClassFile(String("/nowhere/web"), String("/nowhere/web/index_jsp<JspServlet>.class"));
    MemoryTreePort tree;
    ClassTreeModel model(tree, kPlaceholder);
    EXPECT_EQ(model.dump(), std::string("- ") + kPlaceholder + "\n");
    model.fillFromPackage(package);
    EXPECT_EQ(model.dump(), std::string("- ") + kPlaceholder + "\n");

    file->setPackageManager(manager.get());
    file->setPath(String("/src/web/Page.java"));
    ASSERT_TRUE(parse("package web;\npublic class Page { public void render() {} }\n"));
    model.fillFromPackage(package);
    EXPECT_EQ(model.dump(), "0 Page\n  3 render()\n");
    model.fillFromSourceFile(nullptr);
    EXPECT_EQ(model.dump(), std::string("- ") + kPlaceholder + "\n");
    file->setPackageManager(nullptr);
}

// Each edit re-parsed, its change set applied to the view, gives the tree a fresh fill gives,
// in both views.
TEST_F(ClassTreeModelTest, ChangeSetsBringTheTreeToAFreshFill) {
    const std::string before = "class Shop {\n"
                               "  int stock;\n"
                               "  private String name;\n"
                               "  void sell(int count) {}\n"
                               "  class Cart { int items; }\n"
                               "}\n"
                               "class Other { void run() {} }\n";
    struct Case {
        const char* what;
        std::string after;
        bool shown = true; // the edit changes what the tree shows
    } const cases[] = {
        {"add a method",
         "class Shop {\n  int stock;\n  private String name;\n  void sell(int count) {}\n"
         "  void buy(long id) {}\n  class Cart { int items; }\n}\nclass Other { void run() {} }\n"},
        {"delete a field", "class Shop {\n  private String name;\n  void sell(int count) {}\n"
                           "  class Cart { int items; }\n}\nclass Other { void run() {} }\n"},
        {"make a method private", "class Shop {\n  int stock;\n  private String name;\n"
                                  "  private void sell(int count) {}\n  class Cart { int items; }\n}\n"
                                  "class Other { void run() {} }\n"},
        {"rename a class", "class Store {\n  int stock;\n  private String name;\n  void sell(int count) {}\n"
                           "  class Cart { int items; }\n}\nclass Other { void run() {} }\n"},
        {"add a nested class",
         "class Shop {\n  int stock;\n  private String name;\n  void sell(int count) {}\n"
         "  class Cart { int items; class Line { double price; } }\n}\n"
         "class Other { void run() {} }\n"},
        {"a local and an anonymous class",
         "class Shop {\n  int stock;\n  private String name;\n  void sell(int count) {\n"
         "    class Audit { int seen; }\n    Runnable r = new Runnable() { public void run() {} };\n  }\n"
         "  class Cart { int items; }\n}\nclass Other { void run() {} }\n",
         false},
        {"change a parameter type", "class Shop {\n  int stock;\n  private String name;\n"
                                    "  void sell(long count) {}\n  class Cart { int items; }\n}\n"
                                    "class Other { void run() {} }\n"},
    };
    DeltaQueue deltas;
    ASSERT_TRUE(SymbolsDatabase::global().addDeltaListener(&deltas));
    for (const Case& test : cases) {
        for (bool classified : {false, true}) {
            SCOPED_TRACE(std::string(test.what) + (classified ? ", classified" : ", plain"));
            ASSERT_TRUE(parse(before));
            View view(file.get());
            view.model.setShowOnlyPublic(true);
            view.model.setShowOnlyPublic(false);
            view.model.setClassifiedView(classified);
            deltas.clear();
            ASSERT_TRUE(parse(test.after));
            const DeltaQueue::DeltaRef delta = deltas.pop();
            ASSERT_TRUE(delta);
            View fresh(file.get());
            fresh.model.setClassifiedView(classified);
            EXPECT_EQ(view.model.dump() != fresh.model.dump(), test.shown);
            view.model.applyDelta(*delta);
            EXPECT_EQ(view.model.dump(), fresh.model.dump());
        }
    }
    ASSERT_TRUE(SymbolsDatabase::global().removeDeltaListener(&deltas));
}

// A reload frees the sources' models and packages while a change set of the old sources still
// waits for the view: that set is dropped unapplied (its classes would lead into the freed
// packages), and the sets of the sources parsed afresh reach the view as before.
TEST_F(ClassTreeModelTest, ChangeSetsQueuedBeforeAReloadAreDroppedUnapplied) {
    const std::string before = "package demo;\nclass Shop { int stock; }\n";
    const std::string after = "package demo;\nclass Shop { int stock; void sell() {} }\nclass Till {}\n";
    using FileRef = antlr_improved::RefCount<JavaSourceFile>;
    const auto freshFile = [this] {
        file = FileRef(new JavaSourceFile());
        file->setPath(String("/src/demo/Unit.java"));
    };
    DeltaQueue deltas;
    ASSERT_TRUE(SymbolsDatabase::global().addDeltaListener(&deltas));
    manager = std::make_unique<PackageManager>();
    manager->getCorePackagesReady().set();
    file->setPackageManager(manager.get());
    ASSERT_TRUE(parse(before));
    View view(file.get());
    deltas.clear(); // the view shows that parse
    ASSERT_TRUE(parse(after));

    // The reload: the file's model goes, then its package index.
    freshFile();
    // A package index ends after the batch in progress: outside the write lock.
    writing.unlock();
    manager.reset();
    ASSERT_TRUE(writing.lock());
    const DeltaQueue::DeltaRef stale = deltas.pop();
    if (stale)
        view.model.applyDelta(*stale); // what the view did with it
    EXPECT_FALSE(stale);
    EXPECT_TRUE(deltas.takeDropped());

    manager = std::make_unique<PackageManager>(); // the reloaded index
    manager->getCorePackagesReady().set();
    file->setPackageManager(manager.get());
    ASSERT_TRUE(parse(before));
    view.model.fillFromSourceFile(file.get());
    deltas.clear();
    ASSERT_TRUE(parse(after));
    const DeltaQueue::DeltaRef delta = deltas.pop();
    ASSERT_TRUE(delta);
    view.model.applyDelta(*delta);
    EXPECT_EQ(view.model.dump(), View(file.get()).model.dump());
    EXPECT_EQ(view.model.dump(), "0 Shop\n  3 sell()\n  6 stock\n0 Till\n");
    freshFile(); // let go while its index is there
    ASSERT_TRUE(SymbolsDatabase::global().removeDeltaListener(&deltas));
}

} // namespace
} // namespace talvor
