#include "effects/EffectRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace orvex;

// A band that fails (a picture too large for a scratch buffer, say) must not
// end the program from a worker thread: the effect's caller gets the
// exception, once every other band has ended.
TEST(EffectRows, AFailingBandReachesTheCaller)
{
    constexpr int rows = 2048, width = 2048; // enough pixels for every core
    std::atomic<int> done{0};
    EXPECT_THROW(forEachRowBand(0, rows, width,
                                [&](int a, int b) {
                                    if (b == rows)
                                        throw std::bad_alloc();
                                    done += b - a;
                                }),
                 std::bad_alloc);
    int last = 0;
    forEachRowBand(0, rows, width, [&](int a, int b) {
        if (b == rows)
            last = a;
    });
    EXPECT_EQ(done, last) << "every band but the last one ran to its end";
}
