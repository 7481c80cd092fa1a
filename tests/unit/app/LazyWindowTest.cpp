/*
 * Checks LazyWindow: one bound to a unique_ptr slot builds its window on first get and stores it
 * in the slot, so copies share that single window; one given a pointer, or nothing, never builds.
 */
#include "app/LazyWindow.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
    // Counts constructions across tests; each test resets it first.
    static inline int built = 0;
    Counted() { ++built; }
};

} // namespace

TEST(LazyWindow, BuiltOnceOnFirstUseAndSharedByCopies)
{
    Counted::built = 0;
    std::unique_ptr<Counted> slot;
    const orvex::LazyWindow<Counted> first(slot);
    const orvex::LazyWindow<Counted> copy = first;
    EXPECT_EQ(first.created(), nullptr);
    EXPECT_EQ(Counted::built, 0);

    Counted *window = copy.get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Counted::built, 1);
    EXPECT_EQ(first.created(), window);
    EXPECT_EQ(static_cast<Counted *>(first), window);
    EXPECT_EQ(first.operator->(), window);
    EXPECT_EQ(Counted::built, 1);
    EXPECT_EQ(slot.get(), window);
}

TEST(LazyWindow, ReadyOrMissingWindowsAreNeverBuilt)
{
    Counted::built = 0;
    Counted ready;
    const orvex::LazyWindow<Counted> given(&ready);
    EXPECT_EQ(given.get(), &ready);
    EXPECT_EQ(given.created(), &ready);
    const orvex::LazyWindow<Counted> none;
    EXPECT_EQ(none.get(), nullptr);
    EXPECT_EQ(none.created(), nullptr);
    // The single construction is `ready` itself; neither LazyWindow built anything.
    EXPECT_EQ(Counted::built, 1);
}
