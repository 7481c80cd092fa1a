#include "platform/x11/ShmPool.h"
#include "platform/x11/XConnection.h"

#include <gtest/gtest.h>

using namespace orvex;

// While segments are out, two free ones stay mapped for the next copies;
// when the last one comes back, only the largest (screen-sized) one stays,
// and it serves the next request of that size without a new segment.
TEST(ShmPool, KeepsOneScreenSizedSegmentOnceACaptureHasEnded)
{
    auto x = x11::XConnection::fromApplication();
    ASSERT_TRUE(x);
    x11::ShmPool pool(x);
    constexpr std::size_t screen = 8 << 20, part = 1 << 20, other = 2 << 20;
    x11::ShmPool::Segment *a = pool.acquire(screen);
    x11::ShmPool::Segment *b = pool.acquire(part);
    x11::ShmPool::Segment *c = pool.acquire(other);
    x11::ShmPool::Segment *d = pool.acquire(part);
    if (!a || !b || !c || !d)
        GTEST_SKIP() << "the X server shares no memory here";
    ASSERT_EQ(pool.leased(), 4);

    pool.release(b);
    pool.release(a);
    pool.release(c);
    EXPECT_EQ(pool.leased(), 1);
    EXPECT_EQ(pool.idle(), 2); // a capture still runs
    EXPECT_EQ(pool.idleBytes(), screen + other);

    pool.release(d);
    EXPECT_EQ(pool.leased(), 0);
    EXPECT_EQ(pool.idle(), 1);
    EXPECT_EQ(pool.idleBytes(), screen);

    void *kept = a->addr;
    x11::ShmPool::Segment *again = pool.acquire(part); // the kept one fits smaller copies too
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->addr, kept);
    EXPECT_EQ(pool.idle(), 0);
    pool.release(again);
    EXPECT_EQ(pool.idle(), 1);
}

// The owner hears when the last segment comes back, and can then give the
// kept one back too; with a segment still out nothing is unmapped.
TEST(ShmPool, TellsWhenIdleAndTrimsOnlyThen)
{
    auto x = x11::XConnection::fromApplication();
    ASSERT_TRUE(x);
    x11::ShmPool pool(x);
    int told = 0;
    pool.setIdleHook([&] { ++told; });
    x11::ShmPool::Segment *a = pool.acquire(1 << 20);
    x11::ShmPool::Segment *b = pool.acquire(1 << 20);
    if (!a || !b)
        GTEST_SKIP() << "the X server shares no memory here";
    pool.release(a);
    EXPECT_EQ(told, 0);
    pool.trimIdle();
    EXPECT_EQ(pool.idle(), 1); // b is still out
    pool.release(b);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(pool.idle(), 1);
    pool.trimIdle();
    EXPECT_EQ(pool.idle(), 0);
    EXPECT_EQ(pool.idleBytes(), 0u);
    x11::ShmPool::Segment *c = pool.acquire(1 << 20); // a fresh one still works
    ASSERT_NE(c, nullptr);
    pool.release(c);
    EXPECT_EQ(told, 2);
}
