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
