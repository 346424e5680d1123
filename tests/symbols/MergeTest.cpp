/*
 * Checks how re-read members are merged into a class and how the resulting changes reach
 * listeners. Members pass through addSymbolToTable, which records additions and changes in the
 * current Delta; when a batch ends, DeltaSlot hands a non-empty Delta to its listeners, among them
 * DeltaQueue, which folds several into one pending set. A re-read has a fixed order: mark the
 * members stale, add what the source now holds, then remove what stayed stale. The later tests
 * cover change sets voided by dropEarlierChanges and the lifetime of what a Delta holds.
 */
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/Delta.h"
#include "symbols/DeltaListener.h"
#include "symbols/DeltaQueue.h"
#include "symbols/DeltaSlot.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/SymbolsTable.h"

#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using SymbolRef = SymbolsTable::SymbolRef;
using symboltest::TestClass;

// Holds a counted reference to each Delta, so the tests can still inspect it after the slot has
// let go of it.
class RecordingListener : public DeltaListener {
public:
    void onDelta(Delta* delta) override { received.push_back(antlr_improved::RefCount<Delta>(delta)); }
    std::vector<antlr_improved::RefCount<Delta>> received;
};

// Reduces the set to addresses, so the checks compare the identity of symbols and not their names
// or types.
std::set<const LSymbol*> members(const Delta::SymbolSet& set) {
    std::set<const LSymbol*> raw;
    for (const SymbolRef& symbol : set)
        raw.insert(symbol.get());
    return raw;
}

SymbolRef field(const char* name, int kind) {
    return SymbolRef(new FieldInfo(String(name), JavaModifiers(), TypeSpec(kind)));
}

// A batch of changes as a parser runs it: the serialize lock for the batch, the write lock inside.
template <typename Body>
void batch(Body body) {
    SymbolsLockState& lock = SymbolsLockState::global();
    ASSERT_TRUE(lock.serializeSemaphore.lock());
    {
        // The inner scope ends the write lock before the serialize lock is released. The Delta
        // depends on the outer lock: with the write lock alone there is no current one, as
        // NoCurrentDeltaRecordsNothing shows.
        platform::SingleLock writing(lock.writeMutex, true);
        ASSERT_TRUE(writing.isLocked());
        body();
    }
    ASSERT_TRUE(lock.serializeSemaphore.unlock());
}

// Runs `body` on a thread of its own. A body still running after `limit` is stuck for good (a
// deadlock): the test program ends at once with a failure, as no thread can be freed from a lock.
template <typename Body>
void runOrEndStuck(std::chrono::seconds limit, Body body) {
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    // The thread uses this function's locals by reference, so the function may only return after
    // the join below.
    std::thread runner([&] {
        body();
        finished.set_value();
    });
    if (done.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "still running after %lld s: deadlocked\n",
                     static_cast<long long>(limit.count()));
        // _Exit doesn't flush streams, so the message has to be flushed first. It also skips
        // destructors, and destroying a std::thread that is still running would terminate the
        // program by itself.
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    runner.join();
}

// The listeners are registered with the process-wide slot by address, so TearDown must remove them
// before the fixture is destroyed, or later tests would call into dead objects.
struct MergeTest : ::testing::Test {
    void SetUp() override {
        DeltaSlot::global().addListener(&listener);
        DeltaSlot::global().addListener(&queue);
        cls.sourceFile = &file;
        cls.mergeState = LSymbol::Current;
    }
    void TearDown() override {
        DeltaSlot::global().removeListener(&listener);
        DeltaSlot::global().removeListener(&queue);
    }

    // This is the fixture's own table, not the process-wide one. It is declared before cls, which
    // takes its address, and is therefore destroyed after it.
    SymbolsTable global;
    SourceFileInfo file;
    TestClass cls{"C", &global};
    RecordingListener listener;
    DeltaQueue queue;
};

TEST_F(MergeTest, ReReadKeepsIdentityAndPublishesOneDelta) {
    LSymbol* x = nullptr;
    LSymbol* y = nullptr;
    LSymbol* z = nullptr;
    batch([&] {
        // The returned pointer is the symbol the table keeps. On a first read that is the object
        // passed in; on a re-read it is the one already known.
        x = cls.addSymbolToTable(field("x", TypeSpec::Int), cls.fields);
        y = cls.addSymbolToTable(field("y", TypeSpec::Int), cls.fields);
        z = cls.addSymbolToTable(field("z", TypeSpec::Int), cls.fields);
    });
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(members(listener.received[0]->added), (std::set<const LSymbol*>{x, y, z}));
    EXPECT_EQ(x->owner, &cls);
    EXPECT_EQ(x->mergeState, LSymbol::Current);
    // Each member is entered in the class's own table and in the table the class was built with,
    // so both counts must stay in step.
    EXPECT_EQ(global.count(), 3);

    LSymbol* w = nullptr;
    batch([&] {
        cls.markMembersStale();
        EXPECT_EQ(x->mergeState, LSymbol::Stale);
        // The fresh x only serves for comparison: the known object is kept and returned, and as
        // nothing differs it counts as neither added nor changed.
        EXPECT_EQ(cls.addSymbolToTable(field("x", TypeSpec::Int), cls.fields), x);
        EXPECT_EQ(cls.addSymbolToTable(field("y", TypeSpec::Long), cls.fields), y);
        w = cls.addSymbolToTable(field("w", TypeSpec::Int), cls.fields);
        // x, y and w are no longer stale by now, so only z, which was not added again, is removed.
        // This has to come last, or members still to be read would go too.
        cls.removeStaleMembers();
    });
    ASSERT_EQ(listener.received.size(), 2u);
    const Delta& second = *listener.received[1];
    EXPECT_EQ(members(second.added), (std::set<const LSymbol*>{w}));
    EXPECT_EQ(members(second.changed), (std::set<const LSymbol*>{y}));
    EXPECT_EQ(members(second.removed), (std::set<const LSymbol*>{z}));
    EXPECT_EQ(static_cast<FieldInfo*>(y)->type.kind(), TypeSpec::Long)
        << "the known object holds the new type";
    // The class keeps a reference to the removed member, so pointers to z held by others stay
    // valid. The count is 3 plus w minus z, again 3.
    ASSERT_EQ(cls.removedMembers.size(), 1u);
    EXPECT_EQ(cls.removedMembers[0].get(), z);
    EXPECT_EQ(cls.fields.count(), 3);
    EXPECT_EQ(global.count(), 3);
    EXPECT_FALSE(global.find({String("z"), nullptr, 0}));

    // The queue folded both batches into one pending set: z was added and then removed.
    antlr_improved::RefCount<Delta> pending = queue.pop();
    ASSERT_TRUE(pending);
    // z was added in one batch and removed in the next, so only its removal remains. y keeps both
    // its marks, added and changed.
    EXPECT_EQ(members(pending->added), (std::set<const LSymbol*>{x, y, w}));
    EXPECT_EQ(members(pending->removed), (std::set<const LSymbol*>{z}));
    EXPECT_EQ(members(pending->changed), (std::set<const LSymbol*>{y}));
    EXPECT_FALSE(queue.pop());

    // The same source once more changes nothing: nobody is called.
    batch([&] {
        // Members are matched again as before, but no type differs and none stays stale, so the
        // Delta is empty and is not handed out.
        cls.markMembersStale();
        cls.addSymbolToTable(field("x", TypeSpec::Int), cls.fields);
        cls.addSymbolToTable(field("y", TypeSpec::Long), cls.fields);
        cls.addSymbolToTable(field("w", TypeSpec::Int), cls.fields);
        cls.removeStaleMembers();
    });
    EXPECT_EQ(listener.received.size(), 2u);
    EXPECT_FALSE(queue.pop());
}

TEST_F(MergeTest, UnpublishedScopesAreMergedButNeverRecorded) {
    TestClass anonymous{"new Runnable()", &global};
    anonymous.unpublished = true;
    LSymbol* member = nullptr;
    batch([&] { member = anonymous.addSymbolToTable(field("run", TypeSpec::Int), anonymous.fields); });
    ASSERT_NE(member, nullptr);
    // The member takes over the mark from its scope, so changes to it stay out of the Delta as
    // well.
    EXPECT_TRUE(member->unpublished);
    EXPECT_EQ(anonymous.fields.count(), 1);
    EXPECT_TRUE(listener.received.empty());

    batch([&] {
        anonymous.markMembersStale();
        anonymous.removeStaleMembers();
    });
    EXPECT_TRUE(listener.received.empty());
    // Only the recording is left out: the stale member is still removed from the table.
    EXPECT_EQ(anonymous.fields.count(), 0);
}

TEST_F(MergeTest, DuplicatedFieldsAreReportedAndKept) {
    batch([&] {
        cls.addSymbolToTable(field("q", TypeSpec::Int), cls.fields);
        SymbolRef second = field("q", TypeSpec::Long);
        static_cast<FieldInfo*>(second.get())->line = 7;
        cls.addSymbolToTable(second, cls.fields);
    });
    EXPECT_EQ(cls.fields.count(), 2);
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.errors.front().message, "duplicated declaration: q");
    EXPECT_EQ(file.errors.front().getLine(), 7);

    // Re-read pairs the two declarations one to one, in order.
    const std::vector<SymbolRef> before = cls.fields.symbols();
    // Both symbols have the same name, so the first added must meet the first known one and the
    // second the other. Pairing them crosswise would change both types and publish a Delta that
    // isn't needed.
    batch([&] {
        cls.markMembersStale();
        EXPECT_EQ(cls.addSymbolToTable(field("q", TypeSpec::Int), cls.fields), before[0].get());
        EXPECT_EQ(cls.addSymbolToTable(field("q", TypeSpec::Long), cls.fields), before[1].get());
        cls.removeStaleMembers();
    });
    EXPECT_EQ(cls.fields.count(), 2);
    EXPECT_EQ(listener.received.size(), 1u) << "only the first batch added anything";
}

TEST_F(MergeTest, NoCurrentDeltaRecordsNothing) {
    {
        // Taking the write lock without the serialize lock starts no Delta. The member is still
        // merged into the table, but the change is lost to listeners.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        EXPECT_FALSE(DeltaSlot::global().hasCurrentDelta());
        cls.addSymbolToTable(field("v", TypeSpec::Int), cls.fields);
    }
    EXPECT_EQ(cls.fields.count(), 1);
    EXPECT_TRUE(listener.received.empty());
}

TEST(DeltaQueueTest, MergesBatchesAndDropsMembersOfUnsettledClasses) {
    TestClass settled("S");
    settled.mergeState = LSymbol::Current;
    TestClass rereading("R");
    rereading.mergeState = LSymbol::Current;
    SymbolRef kept = field("kept", TypeSpec::Int);
    // The owner decides what survives in the queue: a member is kept while its class is Current
    // and dropped when the class is being re-read.
    kept->owner = &settled;
    SymbolRef dropped = field("dropped", TypeSpec::Int);
    dropped->owner = &rereading;
    SymbolRef goneAgain = field("gone", TypeSpec::Int);
    goneAgain->owner = &settled;

    Delta first;
    first.added = {kept, dropped, goneAgain};
    first.changed = {kept};
    DeltaQueue queue;
    queue.onDelta(&first);
    first.added.clear(); // the queue keeps a copy, not the argument

    // The class turns stale only after its member was queued, so an entry that was accepted
    // earlier must still be dropped before the set is handed out.
    rereading.mergeState = LSymbol::Stale;
    Delta second;
    second.removed = {goneAgain};
    second.added = {goneAgain};
    queue.onDelta(&second);

    antlr_improved::RefCount<Delta> pending = queue.pop();
    ASSERT_TRUE(pending);
    EXPECT_EQ(members(pending->added), (std::set<const LSymbol*>{kept.get(), goneAgain.get()}));
    // The second set holds the symbol as both removed and added, and both marks survive. This
    // differs from an addition followed by a removal in a later set, where only the removal is
    // left.
    EXPECT_EQ(members(pending->removed), (std::set<const LSymbol*>{goneAgain.get()}));
    EXPECT_EQ(members(pending->changed), (std::set<const LSymbol*>{kept.get()}));
    EXPECT_FALSE(queue.pop());

    queue.onDelta(&second);
    queue.clear();
    EXPECT_FALSE(queue.pop());
}

// Symbols freed wholesale void every set begun before: the one waiting, one arriving late, and
// the batch that was running; a batch begun after goes through.
TEST(DeltaQueueTest, SetsBegunBeforeSymbolsAreFreedAreDroppedUnapplied) {
    // A slot of its own keeps the drops away from the process-wide one. The queue needs the slot
    // twice: it is built with it and must also be registered as its listener.
    DeltaSlot slot;
    DeltaQueue queue(slot);
    slot.addListener(&queue);
    SymbolRef symbol(new LSymbol());
    symbol->name = String("s");
    // The callback runs after the symbol is recorded and before the Delta is published, which lets
    // a test place a drop in the middle of a batch.
    const auto publish = [&](auto during) {
        slot.startNewDelta();
        slot.recordAdded(symbol.get());
        during();
        slot.publishCurrentDelta();
    };
    const auto nothing = [] {};

    publish(nothing);
    slot.dropEarlierChanges();
    EXPECT_FALSE(queue.pop()) << "waiting";
    // takeDropped reports that a set was lost and resets the mark, so a caller has to act on the
    // first true.
    EXPECT_TRUE(queue.takeDropped());
    EXPECT_FALSE(queue.takeDropped()) << "told once";

    publish(nothing);
    Delta late; // a set made before the drop
    // A set is tied to the slot's generation at the time it was made. The drop below moves the
    // slot on, and this set then counts as void even though it is delivered later.
    late.generation = slot.generation();
    slot.dropEarlierChanges();
    publish(nothing);
    queue.onDelta(&late);
    antlr_improved::RefCount<Delta> pending = queue.pop();
    ASSERT_TRUE(pending) << "the fresh set replaces the void one and ignores the late one";
    EXPECT_EQ(pending->generation, slot.generation());
    EXPECT_TRUE(queue.takeDropped());

    // The batch began under the old generation, so its set is void although it is published after
    // the drop.
    publish([&] { slot.dropEarlierChanges(); });
    EXPECT_FALSE(queue.pop()) << "the batch that ran over the drop";
    publish(nothing);
    EXPECT_TRUE(queue.pop());
    EXPECT_TRUE(slot.removeListener(&queue));
}

// A reload voids the queued change set that holds the last reference to a removed class with
// initializer bodies; the next batch's publication lets go of that set, which frees the class, and
// its bodies are recorded as detached into the very slot that publishes.
TEST(DeltaSlotTest, PublishingOverAVoidedSetThatFreesClassBodiesCompletes) {
    DeltaQueue queue;
    ASSERT_TRUE(DeltaSlot::global().addListener(&queue));
    // The test keeps its own references to both bodies, so they outlive the class and can be
    // inspected after it is freed.
    JavaStatementBlock::BlockRef staticBody = newStatementBlock(1);
    JavaStatementBlock::BlockRef instanceBody = newStatementBlock(1);
    SymbolRef added = field("added", TypeSpec::Int);
    // The class is freed during a publication and calls back into the same slot. If the slot held
    // its lock at that point the call would never return, so the body runs under a time limit.
    runOrEndStuck(std::chrono::seconds(60), [&] {
        antlr_improved::RefCount<ClassInfo> removed(new ClassInfo());
        removed->addStaticInitializer(antlr_improved::RefCount<CodeUnit>(staticBody));
        removed->addInstanceInitializer(antlr_improved::RefCount<CodeUnit>(instanceBody));
        batch([&] { DeltaSlot::global().recordRemoved(removed.get()); });
        removed.reset(); // the queued set holds it now
        // Voiding doesn't free the set at once: the queue still holds it, and with it the class,
        // until the next set replaces it.
        DeltaSlot::global().dropEarlierChanges();
        batch([&] { DeltaSlot::global().recordAdded(added.get()); });
    });
    EXPECT_TRUE(queue.takeDropped());
    antlr_improved::RefCount<Delta> pending = queue.pop();
    ASSERT_TRUE(pending);
    EXPECT_EQ(members(pending->added), (std::set<const LSymbol*>{added.get()}));
    // The voided set is replaced and not merged, so the removal it held doesn't show up here.
    EXPECT_TRUE(pending->removed.empty());
    for (const JavaStatementBlock::BlockRef* body : {&staticBody, &instanceBody}) {
        EXPECT_EQ((*body)->owner, nullptr) << "detached when its class went";
        // A count of 1 is the test's own reference, which shows that neither the freed class nor a
        // Delta still holds the body.
        EXPECT_EQ(body->useCount(), 1) << "and held by nothing else";
    }
    EXPECT_TRUE(DeltaSlot::global().removeListener(&queue));
}

TEST(DeltaSlotTest, ListenersAreRegisteredOnceAndKeptDeltasStayAlive) {
    DeltaSlot slot;
    RecordingListener listener;
    EXPECT_TRUE(slot.addListener(&listener));
    // A second registration is refused, as otherwise the listener would receive each Delta twice.
    EXPECT_FALSE(slot.addListener(&listener));

    SymbolRef symbol(new LSymbol());
    symbol->name = String("s");
    slot.recordAdded(symbol.get()); // no current Delta: dropped
    slot.startNewDelta();
    slot.recordAdded(symbol.get());
    slot.recordDetachedBlock(antlr_improved::RefCount<Object>(new Object()));
    slot.publishCurrentDelta();
    ASSERT_EQ(listener.received.size(), 1u);
    EXPECT_EQ(listener.received[0]->added.size(), 1u);
    EXPECT_EQ(listener.received[0]->detachedBlocks.size(), 1u);
    // After publishing, the slot keeps no reference of its own, so a listener that wants the Delta
    // later must hold one.
    EXPECT_EQ(listener.received[0].useCount(), 1) << "the listener's reference is the only one left";
    EXPECT_FALSE(slot.hasCurrentDelta());

    slot.startNewDelta();
    slot.publishCurrentDelta();
    EXPECT_EQ(listener.received.size(), 1u) << "an empty batch is not published";
    EXPECT_TRUE(slot.removeListener(&listener));
    // Removing a listener that is no longer registered is harmless and answers false.
    EXPECT_FALSE(slot.removeListener(&listener));
    listener.received.clear();
}

} // namespace

} // namespace talvor
