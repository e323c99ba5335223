/*
 * Checks the handle table with plain pointers as handles and a small object that can report its
 * own release. Add stores a shared object and returns a number, Get looks it up, and Remove gives
 * the table's reference back to the caller. Numbers are not used twice, so an old handle stays
 * invalid instead of reaching a newer object. Objects are made and released while the table is
 * unlocked, which lets their code call back into it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/kernel/basic_handle_table.h"

namespace {

// The virtual destructor runs the hook when the last reference goes. It also makes the type
// polymorphic, so that a Special can be told from a Thing at run time.
struct Thing {
    virtual ~Thing() {
        if (onRelease) onRelease();
    }
    std::function<void()> onRelease;
};
struct Special : Thing {};

using Table = platform::BasicHandleTable<Thing, void*>;

std::uintptr_t Value(void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }
void* Handle(std::uintptr_t value) { return reinterpret_cast<void*>(value); }

TEST(BasicHandleTable, NumbersFromItsFirstValueByItsStepAndNeverTwice) {
    // Three objects get 0x500, 0x504 and 0x508. Removing the second does not free its number, so
    // the fourth gets 0x50C.
    Table table({.first = 0x500, .step = 4});
    std::vector<void*> handles;
    for (int i = 0; i < 3; ++i) handles.push_back(table.Add(std::make_shared<Thing>()));
    EXPECT_EQ(Value(handles[0]), 0x500u);
    EXPECT_EQ(Value(handles[1]), 0x504u);
    EXPECT_EQ(Value(handles[2]), 0x508u);
    ASSERT_TRUE(table.Remove(handles[1]));
    EXPECT_EQ(Value(table.Add(std::make_shared<Thing>())), 0x50Cu) << "a freed number stays unused";
    EXPECT_EQ(table.Count(), 3u);
}

TEST(BasicHandleTable, RefusesStaleForeignAndMadeUpHandles) {
    Table table({.first = 0x100});
    Table other({.first = 0x9000});
    void* handle = table.Add(std::make_shared<Thing>());
    void* foreign = other.Add(std::make_shared<Thing>());
    ASSERT_NE(table.Get(handle), nullptr);

    // These are a handle of the other table, a value between two numbers, one not handed out yet,
    // null and a very large value. Each must be refused without touching the one real entry.
    for (void* refused : {foreign, Handle(0x101), Handle(0x104), Handle(0), Handle(~0u)}) {
        EXPECT_EQ(table.Get(refused), nullptr) << Value(refused);
        EXPECT_EQ(table.Remove(refused), nullptr) << Value(refused);
    }
    EXPECT_EQ(table.Count(), 1u);

    ASSERT_NE(table.Remove(handle), nullptr);
    EXPECT_EQ(table.Get(handle), nullptr) << "stale";
    EXPECT_EQ(table.Remove(handle), nullptr) << "removed twice";
    EXPECT_EQ(table.Count(), 0u);
    // Offering the other table's handle here did not remove it there.
    EXPECT_EQ(other.Count(), 1u);
}

TEST(BasicHandleTable, TheHandleKeepsItsObjectUntilRemovedAndTheCallerReleasesIt) {
    Table table({.first = 0x100});
    auto thing = std::make_shared<Thing>();
    // A weak pointer watches the object without keeping it alive. The shared one is moved into the
    // table, so the table then holds the only reference.
    std::weak_ptr<Thing> watch = thing;
    void* handle = table.Add(std::move(thing));
    EXPECT_FALSE(watch.expired());

    std::shared_ptr<Thing> removed = table.Remove(handle);
    EXPECT_EQ(removed, watch.lock());
    EXPECT_FALSE(watch.expired()) << "the caller holds it";
    // Remove passed on the last reference, so the object dies here and not inside the table.
    removed.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(BasicHandleTable, ObjectsAreMadeAndReleasedOutsideTheLock) {
    // Both would deadlock if the table held its lock meanwhile.
    Table table({.first = 0x100});
    // A count the table cannot have here, so the zero expected below proves that the maker ran.
    std::size_t countSeenByMake = 99;
    void* handle = table.AddMade([&](void* own) {
        countSeenByMake = table.Count();
        auto thing = std::make_shared<Thing>();
        // The hook looks up its own handle during the release and must find nothing, so the entry
        // has to be gone before the object is destroyed.
        thing->onRelease = [&table, own] { EXPECT_EQ(table.Get(own), nullptr); };
        return thing;
    });
    EXPECT_EQ(countSeenByMake, 0u);
    ASSERT_NE(table.Get(handle), nullptr);
    EXPECT_EQ(table.Count(), 1u);
    // The returned reference is a temporary, so the object is released, and its hook runs, at the
    // end of this statement.
    EXPECT_NE(table.Remove(handle), nullptr);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(BasicHandleTable, AddMadeGivesTheObjectTheHandleItWillHave) {
    Table table({.first = 0x7A004});
    void* given = nullptr;
    // The handle is reserved before the object is made, so an object can store its own handle from
    // the start.
    void* handle = table.AddMade([&](void* own) {
        given = own;
        return std::make_shared<Thing>();
    });
    EXPECT_EQ(handle, given);
    EXPECT_EQ(Value(handle), 0x7A004u);

    // A maker that returns nothing gives a null handle and leaves no entry behind.
    EXPECT_EQ(table.AddMade([](void*) { return std::shared_ptr<Thing>(); }), nullptr);
    EXPECT_EQ(table.Add(nullptr), nullptr);
    EXPECT_EQ(table.Count(), 1u) << "nothing made, nothing added";
}

TEST(BasicHandleTable, PermanentEntriesCannotBeRemovedAndAreNotCounted) {
    Table table({.first = 0x40000});
    void* stock = table.AddPermanent(std::make_shared<Thing>());
    void* made = table.Add(std::make_shared<Thing>());
    EXPECT_TRUE(table.IsPermanent(stock));
    EXPECT_FALSE(table.IsPermanent(made));
    EXPECT_FALSE(table.IsPermanent(Handle(0x1234)));
    // Two entries exist but only the ordinary one counts, so objects meant to stay do not look
    // like leaks.
    EXPECT_EQ(table.Count(), 1u);

    EXPECT_EQ(table.Remove(stock), nullptr);
    // The refused removal must leave the entry usable.
    EXPECT_NE(table.Get(stock), nullptr);
    EXPECT_NE(table.Remove(made), nullptr);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(BasicHandleTable, GetAsGivesOnlyObjectsOfThatType) {
    Table table({.first = 0x100});
    void* plain = table.Add(std::make_shared<Thing>());
    void* special = table.Add(std::make_shared<Special>());
    // The wrong type and an unknown handle both give null, so a caller cannot tell them apart.
    // Asking for the base type accepts a derived object.
    EXPECT_EQ(table.GetAs<Special>(plain), nullptr);
    EXPECT_NE(table.GetAs<Special>(special), nullptr);
    EXPECT_NE(table.GetAs<Thing>(special), nullptr);
    EXPECT_EQ(table.GetAs<Special>(Handle(0x999)), nullptr);
}

}  // namespace
