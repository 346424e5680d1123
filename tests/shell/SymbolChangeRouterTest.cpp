/*
 * Checks how symbol changes travel from a delta queue through a router to the views that show
 * them. A test fills a Delta, hands it to the queue with onDelta and calls applyOldest, which
 * returns true when it took a set and delivered it. Source targets are matched by the path they
 * show, the package target by a package pointer. The recording targets note each call as text, so
 * that both the filtering and the order of delivery can be compared.
 */
#include "shell/SymbolChangeRouter.h"

#include "classpath/PackageInfo.h"
#include "symbols/ClassInfo.h"
#include "symbols/Delta.h"
#include "symbols/DeltaQueue.h"
#include "symbols/DeltaSlot.h"
#include "symbols/FieldInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace talvor {
namespace {

using SymbolRef = Delta::SymbolRef;

// The path is fixed at construction, so a test decides by it alone which changes this target
// should get. The calls pile up in the order of delivery.
class RecordingTarget : public SymbolChangeTarget {
public:
    explicit RecordingTarget(std::string path) : path_(std::move(path)) {}
    std::string shownSourcePath() const override { return path_; }
    void symbolChanged(Change change, const Delta::SymbolRef& symbol) override {
        const char* verb = change == Change::Remove ? "remove " : change == Change::Add ? "add " : "update ";
        seen.push_back(verb + utf8OrEmpty(symbol->name));
    }
    void changesDropped() override { seen.push_back("dropped"); }
    std::vector<std::string> seen;

private:
    std::string path_;
};

antlr_improved::RefCount<ClassInfo> classAt(const char* name, const char* path) {
    antlr_improved::RefCount<ClassInfo> cls(new ClassInfo());
    cls->name = String(name);
    cls->sourcePath = String(path);
    return cls;
}

// Only the owner link ties the field to a class, and through it to a source path or a package. The
// field isn't entered in the class's field table, and it carries no path of its own for the router
// to go by.
SymbolRef fieldOf(ClassInfo& owner, const char* name) {
    SymbolRef field(new FieldInfo(String(name), JavaModifiers(), TypeSpec(TypeSpec::Int)));
    field->owner = &owner;
    return field;
}

TEST(SymbolChangeRouterTest, ChangesReachTheTargetsThatShowExactlyTheirClassFile) {
    auto shown = classAt("A", "/w/src/A.java");
    auto other = classAt("B", "/w/src/B.java");
    SymbolRef count = fieldOf(*shown, "count");
    SymbolRef gone = fieldOf(*shown, "gone");
    SymbolRef elsewhere = fieldOf(*other, "elsewhere");

    DeltaQueue queue;
    SymbolChangeRouter router(queue);
    RecordingTarget outline("/w/src/A.java");
    // Differs from the changed file by the case of one letter, so it gets nothing only if paths
    // are compared exactly.
    RecordingTarget otherCase("/w/src/a.java");
    RecordingTarget nothingShown("");
    router.addTarget(outline);
    router.addTarget(otherCase);
    router.addTarget(nothingShown);
    EXPECT_FALSE(router.applyOldest()); // nothing queued

    Delta delta;
    delta.added = {count, elsewhere};
    delta.removed = {gone};
    // A changed class stands for itself: it has no owner here, so the path must come from the
    // class and not from a class around it.
    delta.changed = {SymbolRef(shown.get())};
    queue.onDelta(&delta);
    ASSERT_TRUE(router.applyOldest());
    // Removals are delivered first, then additions, then updates, whatever order the delta's lists
    // were filled in. The field of B.java was in the added list too and must not turn up.
    EXPECT_EQ(outline.seen, (std::vector<std::string>{"remove gone", "add count", "update A"}));
    EXPECT_TRUE(otherCase.seen.empty());
    EXPECT_TRUE(nothingShown.seen.empty());
    EXPECT_FALSE(router.applyOldest()); // taken once

    router.removeTarget(outline);
    // The same set is queued once more. With the target taken out, the router still takes the set
    // and returns true, but the target's count stays at the three calls from before.
    queue.onDelta(&delta);
    ASSERT_TRUE(router.applyOldest());
    EXPECT_EQ(outline.seen.size(), 3u);
}

// The package pane: its class list shows one package.
class RecordingPackagePane : public PackageChangeTarget {
public:
    const LSymbol* shownPackage() const override { return shown; }
    void symbolChanged(SymbolChangeTarget::Change change, const Delta::SymbolRef& symbol) override {
        seen.push_back((change == SymbolChangeTarget::Change::Add ? "add " : "other ") +
                       utf8OrEmpty(symbol->name));
    }
    void packageRemoved(const PackageInfo& package) override {
        seen.push_back("drop " + utf8OrEmpty(package.name));
    }
    void changesDropped() override { seen.push_back("dropped"); }
    // Null while the pane lists no package. The test sets it to the very PackageInfo its classes
    // point to, since the match is by pointer and not by name.
    const LSymbol* shown = nullptr;
    std::vector<std::string> seen;
};

TEST(SymbolChangeRouterTest, ThePackagePaneTakesTheChangesOfItsPackageAndLosesRemovedPackages) {
    antlr_improved::RefCount<PackageInfo> listed(new PackageInfo(nullptr));
    listed->name = String("a.b");
    antlr_improved::RefCount<PackageInfo> other(new PackageInfo(nullptr));
    other->name = String("c");
    auto inListed = classAt("A", "/w/src/a/b/A.java");
    inListed->package = listed.get();
    auto inOther = classAt("C", "/w/src/c/C.java");
    inOther->package = other.get();
    // A class of a class file has no source file: the list takes its changes all the same.
    auto fromClassFile = classAt("L", "");
    fromClassFile->package = listed.get();

    DeltaQueue queue;
    SymbolChangeRouter router(queue);
    RecordingPackagePane pane;
    router.setPackageTarget(&pane);
    Delta delta;
    delta.added = {fieldOf(*inListed, "count"), fieldOf(*inOther, "elsewhere"),
                   fieldOf(*fromClassFile, "loaded")};
    // This is not the package that the pane lists later on, so the removal must get through both
    // with nothing listed and with another package listed.
    delta.removed = {SymbolRef(other.get())};
    queue.onDelta(&delta);
    ASSERT_TRUE(router.applyOldest());
    // Nothing listed: only the removed package reaches the tree.
    EXPECT_EQ(pane.seen, (std::vector<std::string>{"drop c"}));

    pane.seen.clear();
    pane.shown = listed.get();
    queue.onDelta(&delta);
    ASSERT_TRUE(router.applyOldest());
    std::vector<std::string> seen = pane.seen;
    // Sorted because this test checks which changes arrive and leaves their order open.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"add count", "add loaded", "drop c"}));
}

// A reload freed symbols while a set waited: the set is dropped unapplied, and every target, the
// package pane too, is told once to read what it shows afresh.
TEST(SymbolChangeRouterTest, ASetVoidedByAReloadReachesNoTargetButTellsEachToReadAfresh) {
    auto shown = classAt("A", "/w/src/A.java");
    DeltaQueue queue;
    SymbolChangeRouter router(queue);
    RecordingTarget outline("/w/src/A.java");
    RecordingTarget elsewhere("/w/src/B.java");
    RecordingPackagePane pane;
    router.addTarget(outline);
    router.addTarget(elsewhere);
    router.setPackageTarget(&pane);
    Delta delta;
    delta.added = {fieldOf(*shown, "count")};
    queue.onDelta(&delta);
    // The set is already queued when this runs, and that is what voids it. The set queued further
    // down, after this call, is delivered as usual.
    DeltaSlot::global().dropEarlierChanges();
    // False although a set was waiting: nothing was applied, yet the drop notices go out during
    // this very call.
    EXPECT_FALSE(router.applyOldest());
    EXPECT_EQ(outline.seen, std::vector<std::string>{"dropped"});
    EXPECT_EQ(elsewhere.seen, std::vector<std::string>{"dropped"});
    EXPECT_EQ(pane.seen, std::vector<std::string>{"dropped"});
    EXPECT_FALSE(router.applyOldest());
    EXPECT_EQ(outline.seen.size(), 1u) << "told once";

    Delta later; // made after the reload
    later.added = {fieldOf(*shown, "count")};
    queue.onDelta(&later);
    ASSERT_TRUE(router.applyOldest());
    EXPECT_EQ(outline.seen, (std::vector<std::string>{"dropped", "add count"}));
}

} // namespace
} // namespace talvor
