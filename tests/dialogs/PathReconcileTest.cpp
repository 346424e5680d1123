/*
 * Checks how a list of stored paths is reconciled with lines a user typed: a planner turns the two
 * into remove, keep, move and insert steps, and an apply function runs those steps on a list of
 * owned objects. The first test compares the steps, in short text, and the resulting absolute
 * paths for a table of inputs. The second runs a plan on heap objects and compares addresses, so
 * that an entry replaced by an equal copy would fail. Each step's indexes refer to the list as the
 * steps before it have left it, so the steps must run in order.
 */
#include "dialogs/PathReconcile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace talvor {
namespace {

// The steps in a short form: "R1" remove entry 1, "K0" keep at 0, "M2>0" move 2 to 0, "I1" insert at 1.
std::string stepText(const PathReconcilePlan& plan) {
    std::string text;
    for (const PathReconcileStep& step : plan.steps) {
        // The separator goes before every step but the first, so the text has no trailing blank
        // and can be compared as a whole.
        if (!text.empty())
            text += ' ';
        switch (step.kind) {
        case PathReconcileStep::Kind::Remove:
            text += "R" + std::to_string(step.from);
            break;
        case PathReconcileStep::Kind::Keep:
            text += "K" + std::to_string(step.to);
            break;
        case PathReconcileStep::Kind::Move:
            // A move is the one step that needs both indexes. In "moved down", a b c becomes b a c
            // after M1>0 and b c a after M2>1, so K2 finds a.jar already in place.
            text += "M" + std::to_string(step.from) + ">" + std::to_string(step.to);
            break;
        case PathReconcileStep::Kind::Insert:
            text += "I" + std::to_string(step.to);
            break;
        }
    }
    return text;
}

TEST(PathReconcileTest, PlansKeepMoveInsertAndRemove) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::vector<std::string> lines;
        std::string steps;
        std::vector<std::string> paths;
    };
    // Relative lines and relative stored entries are resolved against this folder: "../opt/x.jar"
    // becomes "/opt/x.jar" and so matches the stored absolute entry.
    const std::string base = "/jdk";
    // Removals come first and from the highest index down, so that one removal does not shift the
    // index of the next: R2 R0 on a b c leaves b, which is then kept at 0, not at 1.
    const Case cases[] = {
        {"unchanged, relative lines",
         {"/jdk/lib/a.jar", "/jdk/lib/b.jar"},
         {"./lib/a.jar", "./lib/b.jar"},
         "K0 K1",
         {"/jdk/lib/a.jar", "/jdk/lib/b.jar"}},
        {"moved down",
         {"/jdk/a.jar", "/jdk/b.jar", "/jdk/c.jar"},
         {"./b.jar", "./c.jar", "./a.jar"},
         "M1>0 M2>1 K2",
         {"/jdk/b.jar", "/jdk/c.jar", "/jdk/a.jar"}},
        {"moved up",
         {"/jdk/a.jar", "/jdk/b.jar", "/jdk/c.jar"},
         {"./c.jar", "./a.jar", "./b.jar"},
         "M2>0 K1 K2",
         {"/jdk/c.jar", "/jdk/a.jar", "/jdk/b.jar"}},
        {"new in the middle, absolute line",
         {"/jdk/a.jar", "/jdk/c.jar"},
         {"./a.jar", "/opt/x.jar", "./c.jar"},
         "K0 I1 K2",
         {"/jdk/a.jar", "/opt/x.jar", "/jdk/c.jar"}},
        {"removed ones from the highest index down",
         {"/jdk/a.jar", "/jdk/b.jar", "/jdk/c.jar"},
         {"./b.jar"},
         "R2 R0 K0",
         {"/jdk/b.jar"}},
        {"everything removed", {"/jdk/a.jar", "/jdk/b.jar"}, {}, "R1 R0", {}},
        {"case-only difference is another file", {"/jdk/Lib.jar"}, {"./lib.jar"}, "R0 I0", {"/jdk/lib.jar"}},
        {"trailing separators and dot components ignored",
         {"/opt/classes/", "/jdk/lib"},
         {"/opt/./classes", "lib/"},
         "K0 K1",
         {"/opt/classes", "/jdk/lib"}},
        {"whole components: a longer name is not the same",
         {"/jdk/lib"},
         {"/jdk/lib2"},
         "R0 I0",
         {"/jdk/lib2"}},
        {"stored relative entry becomes absolute",
         {"./jre/lib/rt.jar"},
         {"/jdk/jre/lib/rt.jar"},
         "K0",
         {"/jdk/jre/lib/rt.jar"}},
        {"written on Windows", {".\\jre\\lib\\rt.jar"}, {"./jre/lib/rt.jar"}, "K0", {"/jdk/jre/lib/rt.jar"}},
        {"dot-dot folded", {"/opt/x.jar"}, {"../opt/x.jar"}, "K0", {"/opt/x.jar"}},
        {"blank and repeated lines skipped",
         {"/jdk/a.jar"},
         {"  ", "./a.jar", "/jdk/a.jar/", " ./b.jar "},
         "K0 I1",
         {"/jdk/a.jar", "/jdk/b.jar"}},
        {"two entries with one path: the first stays",
         {"/jdk/a.jar", "/jdk/b.jar", "/jdk/a.jar"},
         {"./a.jar", "./b.jar"},
         "R2 K0 K1",
         {"/jdk/a.jar", "/jdk/b.jar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PathReconcilePlan plan = reconcilePaths(c.entries, c.lines, base);
        EXPECT_EQ(stepText(plan), c.steps);
        // The paths are compared apart from the steps because a kept entry can still change its
        // text: "./jre/lib/rt.jar" gives K0, yet its path becomes absolute.
        EXPECT_EQ(plan.paths, c.paths);
    }
}

struct Entry {
    std::string path;
};

TEST(PathReconcileTest, ApplyingThePlanKeepsTheEntryObjectsAndFollowsTheLines) {
    std::vector<std::unique_ptr<Entry>> entries;
    for (const char* path : {"/base/a", "/base/b", "/base/c", "/base/d"})
        entries.push_back(std::make_unique<Entry>(Entry{path}));
    // The raw pointers stay valid while the list is rearranged, since the unique_ptrs move and the
    // objects do not. They may be read afterwards because b and d are both named by the lines
    // below.
    const Entry* const b = entries[1].get();
    const Entry* const d = entries[3].get();
    std::vector<std::string> paths;
    for (const auto& entry : entries)
        paths.push_back(entry->path);

    // No line names a or c, so they go; "./new" matches no entry and is inserted; "b/" finds
    // /base/b despite its trailing separator.
    const PathReconcilePlan plan = reconcilePaths(paths, {"./d", "./new", "b/"}, "/base");
    // The first callback creates the object for an inserted path, the second writes a path into an
    // object that stays.
    applyPathPlan(
        entries, plan, [](const std::string& path) { return std::make_unique<Entry>(Entry{path}); },
        [](Entry& entry, const std::string& path) { entry.path = path; });

    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].get(), d);
    EXPECT_EQ(entries[2].get(), b);
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry->path);
    EXPECT_EQ(result, (std::vector<std::string>{"/base/d", "/base/new", "/base/b"}));
    EXPECT_EQ(result, plan.paths);
}

} // namespace
} // namespace talvor
