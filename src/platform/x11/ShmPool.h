#pragma once

#include "platform/x11/XConnection.h"

#include <xcb/shm.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orvex::x11 {

// MIT-SHM segments attached to the X server, kept for reuse: attaching costs
// a round trip and a fresh segment costs page faults on both sides, so a few
// free ones are kept mapped while a capture runs.  Once no segment is handed
// out any more (the capture has ended), only the largest free one, the size
// of the screen, stays mapped for the next copy, and the owner is told, so
// that it can give that one back too once the copies have stopped for a
// while (trimIdle()).  A segment handed out with acquire() belongs to the
// caller until release(); images that live on a segment hold the pool (and
// so the connection) alive through a shared pointer.
class ShmPool {
public:
    struct Segment {
        xcb_shm_seg_t id = 0;
        void *addr = nullptr;
        std::size_t size = 0;
    };

    explicit ShmPool(std::shared_ptr<XConnection> x);
    ~ShmPool();
    ShmPool(const ShmPool &) = delete;
    ShmPool &operator=(const ShmPool &) = delete;

    // A free segment of at least `bytes`, or a new one; null when the server
    // cannot share memory with us or the system has none left.
    Segment *acquire(std::size_t bytes);
    void release(Segment *s);
    // Called, on the thread that returned it, when the last segment out has
    // come back; it must not call into the pool.
    void setIdleHook(std::function<void()> hook);
    // Unmaps the free segments when none is handed out.
    void trimIdle();
    // Segments handed out and not yet released.
    int leased() const;
    // Free segments kept mapped, and their bytes.
    int idle() const;
    std::size_t idleBytes() const;

private:
    Segment *create(std::size_t bytes);
    void destroy(Segment *s);

    std::shared_ptr<XConnection> m_x;
    mutable std::mutex m_lock;
    std::vector<Segment *> m_free;
    int m_leased = 0;
    std::function<void()> m_idleHook;
};

} // namespace orvex::x11
