#include "shell/SymbolChangeRouter.h"

#include "symbols/ClassInfo.h"
#include "symbols/Delta.h"
#include "symbols/DeltaQueue.h"
#include "symbols/FieldInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {
namespace {

using SymbolRef = Delta::SymbolRef;

class RecordingTarget : public SymbolChangeTarget {
public:
    explicit RecordingTarget(std::string path) : path_(std::move(path)) {}
    std::string shownSourcePath() const override { return path_; }
    void symbolChanged(Change change, const Delta::SymbolRef& symbol) override {
        const char* verb = change == Change::Remove ? "remove " : change == Change::Add ? "add " : "update ";
        seen.push_back(verb + utf8OrEmpty(symbol->name));
    }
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
    RecordingTarget otherCase("/w/src/a.java");
    RecordingTarget nothingShown("");
    router.addTarget(outline);
    router.addTarget(otherCase);
    router.addTarget(nothingShown);
    EXPECT_FALSE(router.applyOldest()); // nothing queued

    Delta delta;
    delta.added = {count, elsewhere};
    delta.removed = {gone};
    delta.changed = {SymbolRef(shown.get())};
    queue.onDelta(&delta);
    ASSERT_TRUE(router.applyOldest());
    EXPECT_EQ(outline.seen, (std::vector<std::string>{"remove gone", "add count", "update A"}));
    EXPECT_TRUE(otherCase.seen.empty());
    EXPECT_TRUE(nothingShown.seen.empty());
    EXPECT_FALSE(router.applyOldest()); // taken once

    router.removeTarget(outline);
    queue.onDelta(&delta);
    ASSERT_TRUE(router.applyOldest());
    EXPECT_EQ(outline.seen.size(), 3u);
}

} // namespace
} // namespace talvor
