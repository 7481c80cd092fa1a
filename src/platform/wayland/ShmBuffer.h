#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_shm;
struct wl_buffer;

namespace orvex::wayland {

// A wl_buffer over memory we share with the compositor (an anonymous file,
// mapped here and handed to the compositor once).
struct ShmBuffer {
    static std::unique_ptr<ShmBuffer> create(wl_shm *shm, std::uint32_t format, int width, int height, int stride);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer &) = delete;
    ShmBuffer &operator=(const ShmBuffer &) = delete;

    bool matches(std::uint32_t f, int w, int h, int s) const
    {
        return f == format && w == width && h == height && s == stride;
    }

    wl_buffer *buffer = nullptr;
    void *data = nullptr;
    std::size_t size = 0;
    std::uint32_t format = 0;
    int width = 0;
    int height = 0;
    int stride = 0;

private:
    ShmBuffer() = default;
};

} // namespace orvex::wayland
