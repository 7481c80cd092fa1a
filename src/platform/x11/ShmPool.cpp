#include "platform/x11/ShmPool.h"

#include <sys/ipc.h>
#include <sys/shm.h>

namespace orvex::x11 {

namespace {
// One segment for the next copy and one for an image just given back.
constexpr std::size_t kKeepFree = 2;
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

ShmPool::Segment *ShmPool::acquire(std::size_t bytes)
{
    std::lock_guard<std::mutex> hold(m_lock);
    while (!m_free.empty()) {
        Segment *s = m_free.back();
        m_free.pop_back();
        if (s->size >= bytes) {
            ++m_leased;
            return s;
        }
        destroy(s); // made for a smaller screen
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
    if (m_free.size() < kKeepFree && m_x->usable())
        m_free.push_back(s);
    else
        destroy(s);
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
