#include "platform/wayland/ShmBuffer.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <limits>

namespace orvex::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm *shm, std::uint32_t format, int width, int height, int stride)
{
    // The sizes come from the compositor: a buffer is at most what a 16K
    // screen needs, and each row holds its pixels.
    constexpr int kMaxSide = 16384;
    if (!shm || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || stride < width * 4 ||
        stride > width * 4 + 4096)
        return {};
    const std::size_t size = std::size_t(stride) * std::size_t(height);
    if (size > std::size_t(std::numeric_limits<std::int32_t>::max()))
        return {};
    const int fd = memfd_create("orvex-screencopy", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return {};
    if (ftruncate(fd, off_t(size)) != 0) {
        close(fd);
        return {};
    }
    void *data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return {};
    }
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, std::int32_t(size));
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    wl_shm_pool_destroy(pool);
    // The compositor has its own copy of the descriptor now.
    close(fd);
    std::unique_ptr<ShmBuffer> b(new ShmBuffer);
    b->buffer = buffer;
    b->data = data;
    b->size = size;
    b->format = format;
    b->width = width;
    b->height = height;
    b->stride = stride;
    return b;
}

ShmBuffer::~ShmBuffer()
{
    if (buffer)
        wl_buffer_destroy(buffer);
    if (data)
        munmap(data, size);
}

} // namespace orvex::wayland
