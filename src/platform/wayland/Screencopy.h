#pragma once

#include "platform/wayland/WaylandDisplay.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

namespace orvex::wayland {

struct ShmBuffer;

// Copies of the outputs through wlr-screencopy into shared-memory buffers of
// our own.  The buffers are kept for the next copy of the same size, so that
// copying a small part again and again (a magnifier's live picture) costs
// the compositor's copy and ours, not fresh memory each time.
class Screencopy {
public:
    explicit Screencopy(std::shared_ptr<WaylandDisplay> display);
    ~Screencopy();
    Screencopy(const Screencopy &) = delete;
    Screencopy &operator=(const Screencopy &) = delete;

    // Whether the compositor offers the protocol at all.
    bool available() const;
    // Whether the compositor draws its pointer into the copies that follow.
    void setWithPointer(bool on) { m_withPointer = on; }

    // The outputs as one picture, as of the last copy or size query.
    OutputLayout layout();
    // Copies the rectangle of the picture into target (made rect's size and
    // Format_RGB32 when it is not).  Parts where no output lies are black
    // with a zero fourth byte.  False when the compositor could not or would
    // not copy within the time limit.
    bool copy(const QRect &rect, QImage &target);

    // Shared-memory buffers kept for reuse, and their bytes.
    int keptBuffers() const { return int(m_buffers.size()); }
    std::size_t keptBytes() const;

    struct Frame;
    // A buffer for a frame (called while its events are handled).
    ShmBuffer *bufferFor(std::uint32_t format, int width, int height, int stride);

private:
    bool finish(Frame &f, const OutputLayout &layout, const QRect &rect, QImage &target);

    std::shared_ptr<WaylandDisplay> m_display;
    std::vector<std::unique_ptr<ShmBuffer>> m_buffers;
    bool m_withPointer = false;
};

} // namespace orvex::wayland
