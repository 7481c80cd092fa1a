#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace orvex {

// How many threads a piece of work may use: every core unless told
// otherwise.
inline int workerThreads(int requested = 0)
{
    return requested > 0 ? requested : int(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs work(part) for part = 0 .. parts - 1, each on its own thread (part 0
// on the calling one), waits for all of them and passes on the first
// exception any of them threw.  A part whose thread cannot be started runs
// on the calling thread instead.
template <typename Work>
void runParts(int parts, Work &&work)
{
    std::vector<std::exception_ptr> errors(std::size_t(std::max(1, parts)));
    auto guarded = [&](int p) {
        try {
            work(p);
        } catch (...) {
            errors[std::size_t(p)] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (int p = 1; p < parts; ++p) {
        try {
            helpers.emplace_back(guarded, p);
        } catch (const std::system_error &) {
            guarded(p); // no thread to be had: do that part here
        }
    }
    guarded(0);
    for (std::thread &t : helpers)
        t.join();
    for (const std::exception_ptr &e : errors)
        if (e)
            std::rethrow_exception(e);
}

// Runs work(from, to) over [begin, end) cut into `parts` consecutive ranges
// of nearly equal length, as runParts runs its parts.  Empty ranges are
// skipped.
template <typename Work>
void runRanges(std::int64_t begin, std::int64_t end, int parts, Work &&work)
{
    const std::int64_t count = end - begin;
    if (count <= 0)
        return;
    parts = int(std::clamp<std::int64_t>(parts, 1, count));
    runParts(parts, [&](int p) {
        const std::int64_t from = begin + count * p / parts, to = begin + count * (p + 1) / parts;
        if (from < to)
            work(from, to);
    });
}

} // namespace orvex
