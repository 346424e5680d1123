/*
 * Checks RefCount, the counted reference, and the Object base class whose instances it keeps
 * alive. The tests create Probe objects, pass them between references of different types and
 * threads, and then look at two things: the use count and a log in which a probe enters its name
 * as it dies. An empty log proves that an object is still alive, and the order of names shows the
 * order of destruction. Later tests cover storage that has no count of its own, and the default
 * text, cloning and deletion of an Object.
 */
#include "core/RefCount.h"
#include "core/Object.h"
#include "core/Throwable.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

using antlr_improved::RefCount;

namespace {

// Records its destruction in a shared log, so tests see what died and in which order.
class Probe : public Object {
public:
    // The probe only borrows the log, so the log must outlive it. The tests declare it before
    // their references, which are then destroyed first.
    Probe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // The body runs before the members are destroyed, so a parent enters its name before its child
    // is released.
    ~Probe() override { log_->push_back(name_); }

    RefCount<Probe> child;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Adds nothing but a run-time class of its own, for the checked conversions.
class DerivedProbe : public Probe {
public:
    using Probe::Probe;
};

// Shares only Object with Probe, so a conversion to Probe must fail.
class Unrelated : public Object {};

// A class whose counted part is its second base, so the counted part sits at an offset.
class Payload {
public:
    virtual ~Payload() = default;
    // Reading 7 through a converted reference shows that the pointer was moved back to the start
    // of the whole object.
    long value = 7;
};

class Mixed : public Payload, public Probe {
public:
    using Probe::Probe;
};

TEST(RefCountTest, ReferencesMadeSeparatelyFromOneRawPointerShareOneCount) {
    std::vector<std::string> log;
    auto* raw = new Probe(&log, "p");
    RefCount<Probe> first(raw);
    {
        RefCount<Probe> second(raw);
        RefCount<Object> asObject(raw);
        // The three references are first, second and asObject. Separate counts would each show 1,
        // and the first to reach zero would destroy the object under the others.
        EXPECT_EQ(first.useCount(), 3);
        EXPECT_EQ(second.get(), raw);
    }
    EXPECT_EQ(first.useCount(), 1);
    EXPECT_TRUE(log.empty());
    first.reset();
    EXPECT_EQ(log, std::vector<std::string>{"p"});
}

TEST(RefCountTest, AssigningTheHeldTargetKeepsItAlive) {
    std::vector<std::string> log;
    auto* raw = new Probe(&log, "p");
    RefCount<Probe> ref(raw);
    // If the old target were released before the new one was taken, the count would fall from 1 to
    // 0 and the object would die during its own assignment.
    ref = raw;
    EXPECT_EQ(ref.useCount(), 1);
    RefCount<Probe>& alias = ref;
    ref = alias;
    EXPECT_EQ(ref.useCount(), 1);
    EXPECT_TRUE(log.empty());
    ref = nullptr;
    EXPECT_EQ(log, std::vector<std::string>{"p"});
}

TEST(RefCountTest, ReplacingAReferenceReleasesTheOldTarget) {
    std::vector<std::string> log;
    RefCount<Probe> ref(new Probe(&log, "old"));
    ref = new Probe(&log, "new");
    EXPECT_EQ(log, std::vector<std::string>{"old"});
    RefCount<Probe> other(new Probe(&log, "other"));
    ref = other;
    // Only "new" dies here; "other" is now held by both ref and other.
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(other.useCount(), 2);
}

TEST(RefCountTest, LastReleaseCascadesThroughHeldReferencesParentFirst) {
    std::vector<std::string> log;
    {
        RefCount<Probe> root(new Probe(&log, "root"));
        root->child = new Probe(&log, "child");
        root->child->child = new Probe(&log, "grandchild");
        // Holds the grandchild from outside, so the cascade from root stops after the child until
        // this reference ends with the block.
        RefCount<Probe> keep = root->child->child;
        root.reset();
        EXPECT_EQ(log, (std::vector<std::string>{"root", "child"}));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"root", "child", "grandchild"}));
}

TEST(RefCountTest, CheckedConversionsShareTheTargetOnlyForTheRightClass) {
    std::vector<std::string> log;
    RefCount<Object> derived(new DerivedProbe(&log, "d"));
    RefCount<Object> unrelated(new Unrelated());
    RefCount<Object> empty;

    RefCount<Probe> down(derived);
    EXPECT_EQ(down.get(), derived.get());
    EXPECT_EQ(derived.useCount(), 2);

    RefCount<Probe> wrong(unrelated);
    EXPECT_FALSE(wrong);
    // A failed conversion must not leave a count behind, or the object would never be freed.
    EXPECT_EQ(unrelated.useCount(), 1);

    RefCount<Probe> none(empty);
    EXPECT_FALSE(none);

    RefCount<DerivedProbe> further(down);
    EXPECT_EQ(further.get(), derived.get());
    // The holders are derived, down and further; the assignment to held below makes it 4.
    EXPECT_EQ(derived.useCount(), 3);

    // A failed converting assignment empties the target and releases what it held.
    RefCount<Probe> held(new Probe(&log, "held"));
    held = unrelated;
    EXPECT_FALSE(held);
    EXPECT_EQ(log, std::vector<std::string>{"held"});
    held = derived;
    EXPECT_EQ(held.get(), derived.get());
    EXPECT_EQ(derived.useCount(), 4);
}

TEST(RefCountTest, IsKindOfTestsTheRunTimeClass) {
    std::vector<std::string> log;
    RefCount<Object> derived(new DerivedProbe(&log, "d"));
    RefCount<Object> plain(new Probe(&log, "p"));
    EXPECT_TRUE(derived.isKindOf<Probe>());
    EXPECT_TRUE(derived.isKindOf<DerivedProbe>());
    EXPECT_TRUE(plain.isKindOf<Probe>());
    EXPECT_FALSE(plain.isKindOf<DerivedProbe>());
    EXPECT_FALSE(plain.isKindOf<Unrelated>());
    // An empty reference has no run-time class, so it is not even an Object.
    EXPECT_FALSE(RefCount<Object>().isKindOf<Object>());
}

TEST(RefCountTest, CountsStayExactWhenReferencesAreCopiedOnManyThreads) {
    std::vector<std::string> log;
    RefCount<Probe> shared(new Probe(&log, "shared"));
    // The raw pointer stays valid in the threads because shared holds the object until after the
    // joins.
    Probe* raw = shared.get();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared, raw] {
            for (int i = 0; i < 20000; ++i) {
                // Each pass takes three counts, by copy, from the raw pointer and by checked
                // conversion, and gives them back at its end. One lost update in the 4 x 20000
                // passes would leave a final count other than 1 or destroy the object early.
                RefCount<Probe> copy = shared;
                RefCount<Object> fromRaw(raw);
                RefCount<Probe> back(fromRaw);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(shared.useCount(), 1);
    EXPECT_TRUE(log.empty());
    shared.reset();
    EXPECT_EQ(log, std::vector<std::string>{"shared"});
}

TEST(RefCountTest, ACopyOfAnObjectIsANewObjectWithItsOwnCount) {
    std::vector<std::string> log;
    RefCount<Probe> original(new Probe(&log, "original"));
    RefCount<Probe> second = original;
    // The copy takes over the name and the log but not the count: taking the original's 2 as well
    // would keep it from ever being freed.
    RefCount<Probe> copy(new Probe(*original));
    EXPECT_EQ(copy.useCount(), 1);
    EXPECT_EQ(original.useCount(), 2);
    *copy = *original;
    EXPECT_EQ(copy.useCount(), 1);
    EXPECT_EQ(original.useCount(), 2);
    copy.reset();
    EXPECT_EQ(log, std::vector<std::string>{"original"}) << "the copy died alone";
    EXPECT_EQ(original.useCount(), 2);
    original.reset();
    second.reset();
    // Both entries read "original" because the copy has the same name.
    EXPECT_EQ(log, (std::vector<std::string>{"original", "original"}));
}

TEST(RefCountTest, ConversionsAcrossASecondBaseKeepTheObjectAndItsCount) {
    std::vector<std::string> log;
    auto* raw = new Mixed(&log, "m");
    RefCount<Object> asObject(raw);
    RefCount<Mixed> back(asObject);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(back->value, 7);
    EXPECT_EQ(asObject.get(), static_cast<Object*>(raw));
    // Compared as void pointers, since comparing the typed ones would convert them first and hide
    // the offset.
    EXPECT_NE(static_cast<void*>(asObject.get()), static_cast<void*>(raw)) << "the counted part is not first";

    RefCount<Mixed> fromRaw(raw);
    RefCount<Probe> asProbe(fromRaw);
    // asObject, back, fromRaw and asProbe all count on the one object, whatever address they hold.
    EXPECT_EQ(asObject.useCount(), 4);
    EXPECT_TRUE(back == fromRaw) << "separate references to one object are equal";
    EXPECT_TRUE(RefCount<Object>(asProbe) == asObject);
    // The plain probe is no Mixed, so the result is empty, and the temporary that held the probe
    // destroys it at the end of this statement.
    EXPECT_FALSE(RefCount<Mixed>(RefCount<Object>(new Probe(&log, "plain"))));
    EXPECT_EQ(log, std::vector<std::string>{"plain"});
    // Null must stay null in both lines; shifting it by the offset of the second base would give a
    // false address.
    EXPECT_EQ(RefCount<Mixed>().get(), nullptr);
    EXPECT_FALSE(RefCount<Mixed>(RefCount<Object>()));

    asObject.reset();
    back.reset();
    fromRaw.reset();
    EXPECT_EQ(log, std::vector<std::string>{"plain"});
    // The last reference sees only the Probe part, yet the whole Mixed object must be destroyed.
    asProbe.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"plain", "m"}));
}

TEST(RefCountTest, FirstReferencesMadeOnManyThreadsAtOnceShareOneCount) {
    constexpr int kThreads = 8;
    std::vector<std::string> log;
    auto* raw = new Probe(&log, "p");
    std::vector<RefCount<Probe>> held(kThreads);
    // Holds the threads back until all 8 have arrived, so that their first references to the still
    // uncounted object overlap as much as possible.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            held[t] = raw;
            RefCount<Object> another(raw);
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // One for each slot in held; the additional Object references ended with their threads.
    EXPECT_EQ(held[0].useCount(), kThreads);
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_TRUE(held[t] == held[0]);
        held[t].reset();
    }
    EXPECT_TRUE(log.empty());
    held[0].reset();
    EXPECT_EQ(log, std::vector<std::string>{"p"});
}

TEST(RefCountTest, AdoptedStorageIsFreedWithItsLastReference) {
    using Storage = std::vector<RefCount<Probe>>;
    using StorageRef = RefCount<Storage, antlr_improved::Ref<Storage>>;
    std::vector<std::string> log;
    // A std::vector has no count inside it, so adopt() puts the count in a separate holder. From
    // then on, share it by copying the reference.
    StorageRef storage = StorageRef::adopt(new Storage());
    storage->push_back(RefCount<Probe>(new Probe(&log, "element")));
    StorageRef copy = storage;
    EXPECT_EQ(storage.useCount(), 2);
    storage.reset();
    EXPECT_TRUE(log.empty());
    copy.reset();
    EXPECT_EQ(log, std::vector<std::string>{"element"});
    EXPECT_FALSE(StorageRef::adopt(nullptr));
}

TEST(ObjectTest, ToStringNamesTheClassAndTheWholeObjectsAddress) {
    std::vector<std::string> log;
    RefCount<Object> object(new DerivedProbe(&log, "d"));
    char address[32];
    // The number is written as 16 upper-case hex digits with leading zeros, which fits pointers of
    // 8 bytes; the size check below fails on other platforms.
    std::snprintf(address, sizeof address, "%016" PRIXPTR, reinterpret_cast<std::uintptr_t>(object.get()));
    EXPECT_EQ(stringToStdString(object->toString()),
              "class (anonymous namespace)::DerivedProbe<" + std::string(address) + ">");
    EXPECT_EQ(std::string(address).size(), 2 * sizeof(void*));
    EXPECT_FALSE(object->toString().isNull());
}

TEST(ObjectTest, DefaultCloneThrowsAnExceptionNamingTheClass) {
    RefCount<Object> object(new Unrelated());
    try {
        object->clone();
        FAIL() << "clone did not throw";
    } catch (Exception* e) {
        // The exception is thrown as a pointer, so the handler must own it. Taking the reference
        // first frees it once the check is done.
        RefCount<Exception> owned(e);
        EXPECT_EQ(stringToStdString(e->getMessage()),
                  "clone not support for class (anonymous namespace)::Unrelated");
    }
}

TEST(ObjectTest, DeleteObjectDestroysAnUncountedObjectAndIgnoresNull) {
    std::vector<std::string> log;
    // No reference ever held this probe, so there is no count to bring to zero and it is destroyed
    // at once.
    deleteObject(new Probe(&log, "loose"));
    deleteObject(nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"loose"});
}

} // namespace

} // namespace talvor
