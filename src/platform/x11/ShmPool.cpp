#include "platform/x11/ShmPool.h"

#include <algorithm>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace orvex::x11 {

namespace {
// While a capture runs: one segment for the next copy and one for an image
// just given back.  Once it has ended: the largest one alone.
constexpr std::size_t kKeepFree = 2;
constexpr std::size_t kKeepIdle = 1;
} // namespace

ShmPool::ShmPool(std::shared_ptr<XConnection> x) : m_x(std::move(x)) {}

ShmPool::~ShmPool()
{
    for (Segment *s : m_free)
        destroy(s);
}

int ShmPool::leased() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_leased;
}

int ShmPool::idle() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return int(m_free.size());
}

std::size_t ShmPool::idleBytes() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::size_t total = 0;
    for (const Segment *s : m_free)
        total += s->size;
    return total;
}

ShmPool::Segment *ShmPool::acquire(std::size_t bytes)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The smallest free segment that fits; the list is kept largest first.
    for (auto it = m_free.rbegin(); it != m_free.rend(); ++it) {
        if ((*it)->size >= bytes) {
            Segment *s = *it;
            m_free.erase(std::next(it).base());
            ++m_leased;
            return s;
        }
    }
    Segment *s = create(bytes);
    if (s)
        ++m_leased;
    return s;
}

void ShmPool::release(Segment *s)
{
    if (!s)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    --m_leased;
    if (!m_x->usable()) {
        destroy(s);
        return;
    }
    m_free.push_back(s);
    // The largest free segments are the ones worth keeping: a capture of
    // the whole screen needs one of that size.
    std::sort(m_free.begin(), m_free.end(), [](const Segment *a, const Segment *b) { return a->size > b->size; });
    const std::size_t keep = m_leased == 0 ? kKeepIdle : kKeepFree;
    while (m_free.size() > keep) {
        destroy(m_free.back());
        m_free.pop_back();
    }
    if (m_leased == 0 && m_idleHook)
        m_idleHook();
}

void ShmPool::setIdleHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_idleHook = std::move(hook);
}

void ShmPool::trimIdle()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_leased != 0)
        return;
    for (Segment *s : m_free)
        destroy(s);
    m_free.clear();
}

ShmPool::Segment *ShmPool::create(std::size_t bytes)
{
    if (!m_x->usable())
        return nullptr;
    xcb_connection_t *c = m_x->get();
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(c, &xcb_shm_id);
    if (!ext || !ext->present)
        return nullptr;
    // Private to this user: it holds the screen's contents.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void *addr = shmat(id, nullptr, 0);
    if (addr == reinterpret_cast<void *>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    xcb_generic_error_t *err = xcb_request_check(c, xcb_shm_attach_checked(c, seg, std::uint32_t(id), 0));
    // Marked for removal now that both sides hold it: the kernel frees it
    // once both have detached, also when either side dies.
    shmctl(id, IPC_RMID, nullptr);
    if (err) {
        std::free(err);
        shmdt(addr);
        return nullptr;
    }
    return new Segment{seg, addr, bytes};
}

void ShmPool::destroy(Segment *s)
{
    if (m_x->usable()) {
        xcb_shm_detach(m_x->get(), s->id);
        xcb_flush(m_x->get());
    }
    shmdt(s->addr);
    delete s;
}

} // namespace orvex::x11
