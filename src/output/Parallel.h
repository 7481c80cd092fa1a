#pragma once

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace orvex {

// How many threads a writer uses: every core unless told otherwise.
inline int writerThreads(int requested = 0)
{
    return requested > 0 ? requested : int(std::max(1u, std::thread::hardware_concurrency()));
}

// Runs work(part) for part = 0 .. parts - 1, each on its own thread (part 0
// on the calling one), waits for all of them and passes on the first
// exception any of them threw.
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

} // namespace orvex
