/*
 * Checks runParts and runRanges. An exception thrown in one part must reach the caller only after
 * the other parts finish, with part 0 running on the calling thread. The ranges handed out must
 * tile [begin, end) without gaps, overlaps or empty pieces.
 */
#include "base/Parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace orvex;

TEST(Parallel, AWorkersExceptionReachesTheCallerAfterEveryPartEnded)
{
    for (int thrower : {0, 1, 3}) {
        SCOPED_TRACE(thrower);
        std::atomic<int> finished{0};
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> thrownElsewhere{false};
        try {
            runParts(4, [&](int p) {
                if (p == thrower) {
                    // Records whether the throwing part ran away from the caller; for part 0 it
                    // must not have.
                    thrownElsewhere = std::this_thread::get_id() != caller;
                    throw std::runtime_error("part " + std::to_string(p));
                }
                finished++;
            });
            FAIL() << "the exception was lost";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()), "part " + std::to_string(thrower));
        }
        // Three of the four parts do not throw, and all three must have counted before runParts
        // returned.
        EXPECT_EQ(finished, 3) << "the other parts ran to their end";
        EXPECT_EQ(thrownElsewhere, thrower != 0) << "part 0 runs on the calling thread, the others on their own";
    }
}

TEST(Parallel, RangesCoverEveryIndexOnceInOrder)
{
    struct Case {
        std::int64_t begin, end;
        int parts;
    };
    for (const Case c :
         {Case{0, 100, 4}, Case{5, 8, 16}, Case{-3, 4, 3}, Case{7, 7, 4}, Case{0, 1000, 1}, Case{0, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end << " in " << c.parts);
        std::mutex m;
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        runRanges(c.begin, c.end, c.parts, [&](std::int64_t from, std::int64_t to) {
            std::lock_guard<std::mutex> lock(m);
            ranges.emplace_back(from, to);
        });
        // Callbacks arrive in any order, so the ranges are sorted before checking that they chain.
        std::sort(ranges.begin(), ranges.end());
        std::int64_t next = c.begin;
        for (const auto &[from, to] : ranges) {
            EXPECT_EQ(from, next);
            EXPECT_LT(from, to) << "no empty range";
            next = to;
        }
        EXPECT_EQ(next, c.end);
        EXPECT_LE(int(ranges.size()), std::max(1, c.parts));
    }
}
