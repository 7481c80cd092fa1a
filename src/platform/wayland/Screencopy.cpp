#include "platform/wayland/Screencopy.h"

#include "platform/wayland/ShmBuffer.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <QTransform>

#include <cstring>

namespace orvex::wayland {

namespace {

// How long a copy may take before we give up on the compositor.
constexpr int kCopyTimeoutMs = 2000;
// Buffers kept for reuse; the oldest go first.
constexpr std::size_t kKeptBuffers = 6;

bool supportedFormat(std::uint32_t f)
{
    return f == WL_SHM_FORMAT_XRGB8888 || f == WL_SHM_FORMAT_ARGB8888 || f == WL_SHM_FORMAT_XBGR8888 ||
           f == WL_SHM_FORMAT_ABGR8888;
}

bool redBlueSwapped(std::uint32_t f)
{
    return f == WL_SHM_FORMAT_XBGR8888 || f == WL_SHM_FORMAT_ABGR8888;
}

// One row of a buffer into one row of a Format_RGB32 picture.
void copyRow(const std::uint32_t *from, std::uint32_t *to, int count, bool swap)
{
    if (!swap) {
        std::memcpy(to, from, std::size_t(count) * 4);
        return;
    }
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = from[x];
        to[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    }
}

// The picture of a whole output as it is shown, from its buffer: the
// output's transform turns and mirrors what the buffer holds.
QImage shownPicture(const QImage &buffer, int transform)
{
    if (transform == WL_OUTPUT_TRANSFORM_NORMAL)
        return buffer;
    // The buffer is the output's own orientation; the picture turns it a
    // quarter clockwise per step of the transform, then mirrors it.
    QImage img = buffer;
    if (const int quarter = transform % 4) {
        QTransform t;
        t.rotate(90.0 * quarter);
        img = img.transformed(t);
    }
    if (transform >= WL_OUTPUT_TRANSFORM_FLIPPED)
        img = img.mirrored(true, false);
    return img;
}

} // namespace

struct Screencopy::Frame {
    Screencopy *owner = nullptr;
    zwlr_screencopy_frame_v1 *frame = nullptr;
    int output = -1; // index in the layout
    QRect wanted;    // output-relative picture pixels this frame must give
    QRect region;    // logical region asked for (empty: the whole output)
    std::uint32_t format = 0;
    int width = 0, height = 0, stride = 0;
    bool offered = false;
    ShmBuffer *buffer = nullptr;
    std::uint32_t flags = 0;
    bool ready = false;
    bool failed = false;

    bool ended() const { return ready || failed; }
    void copyNow()
    {
        if (buffer || failed)
            return;
        if (!offered || !supportedFormat(format)) {
            failed = true;
            return;
        }
        buffer = owner->bufferFor(format, width, height, stride);
        if (!buffer) {
            failed = true;
            return;
        }
        zwlr_screencopy_frame_v1_copy(frame, buffer->buffer);
    }
};

namespace {

using Frame = Screencopy::Frame;

void frameBuffer(void *data, zwlr_screencopy_frame_v1 *, uint32_t format, uint32_t width, uint32_t height,
                 uint32_t stride)
{
    auto *f = static_cast<Frame *>(data);
    // Only the first offer of a kind we read is taken.
    if (f->offered && supportedFormat(f->format))
        return;
    f->format = format;
    f->width = int(width);
    f->height = int(height);
    f->stride = int(stride);
    f->offered = true;
    // Before version 3 this one offer is all there is.
    if (zwlr_screencopy_frame_v1_get_version(f->frame) < 3)
        f->copyNow();
}

void frameFlags(void *data, zwlr_screencopy_frame_v1 *, uint32_t flags)
{
    static_cast<Frame *>(data)->flags = flags;
}

void frameReady(void *data, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t)
{
    static_cast<Frame *>(data)->ready = true;
}

void frameFailed(void *data, zwlr_screencopy_frame_v1 *)
{
    static_cast<Frame *>(data)->failed = true;
}

void frameDamage(void *, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t, uint32_t) {}
void frameDmabuf(void *, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t) {}

void frameBufferDone(void *data, zwlr_screencopy_frame_v1 *)
{
    static_cast<Frame *>(data)->copyNow();
}

const zwlr_screencopy_frame_v1_listener kFrameListener = {frameBuffer, frameFlags,  frameReady,     frameFailed,
                                                          frameDamage, frameDmabuf, frameBufferDone};

} // namespace

Screencopy::Screencopy(std::shared_ptr<WaylandDisplay> display) : m_display(std::move(display)) {}

Screencopy::~Screencopy() = default;

bool Screencopy::available() const
{
    return m_display && m_display->screencopy() && m_display->shm();
}

std::size_t Screencopy::keptBytes() const
{
    std::size_t n = 0;
    for (const auto &b : m_buffers)
        n += b->size;
    return n;
}

OutputLayout Screencopy::layout()
{
    if (!m_display)
        return {};
    m_display->sync(kCopyTimeoutMs);
    return m_display->layout();
}

ShmBuffer *Screencopy::bufferFor(std::uint32_t format, int width, int height, int stride)
{
    for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it)
        if ((*it)->matches(format, width, height, stride)) {
            // The most recently used last.
            std::unique_ptr<ShmBuffer> b = std::move(*it);
            m_buffers.erase(it);
            m_buffers.push_back(std::move(b));
            return m_buffers.back().get();
        }
    std::unique_ptr<ShmBuffer> b = ShmBuffer::create(m_display->shm(), format, width, height, stride);
    if (!b)
        return nullptr;
    if (m_buffers.size() >= kKeptBuffers)
        m_buffers.erase(m_buffers.begin());
    m_buffers.push_back(std::move(b));
    return m_buffers.back().get();
}

bool Screencopy::copy(const QRect &rect, QImage &target)
{
    if (!available() || rect.isEmpty())
        return false;
    if (target.size() != rect.size() || target.format() != QImage::Format_RGB32) {
        target = QImage(rect.size(), QImage::Format_RGB32);
        if (target.isNull())
            return false;
    }
    const OutputLayout layout = this->layout();
    if (!m_display->usable() || layout.isEmpty())
        return false;

    std::vector<std::unique_ptr<Frame>> frames;
    QRegion covered;
    for (int i = 0; i < layout.count(); ++i) {
        const QRect place = layout.pixelRect(i);
        const QRect part = place & rect;
        if (part.isEmpty())
            continue;
        covered += part;
        Output *out = nullptr;
        for (const auto &o : m_display->outputs())
            if (o->name == layout.output(i).name)
                out = o.get();
        if (!out)
            return false;
        auto f = std::make_unique<Frame>();
        f->owner = this;
        f->output = i;
        f->wanted = part.translated(-place.topLeft());
        const int pointer = m_withPointer ? 1 : 0;
        // Only the part that is needed, where its pixels map straight onto
        // the output's buffer; otherwise the whole output, turned and scaled
        // afterwards.
        if (layout.exactScale(i) && layout.output(i).transform == WL_OUTPUT_TRANSFORM_NORMAL) {
            f->region = layout.outputPixelsToLogical(i, f->wanted);
            f->frame = zwlr_screencopy_manager_v1_capture_output_region(m_display->screencopy(), pointer, out->output,
                                                                        f->region.x(), f->region.y(), f->region.width(),
                                                                        f->region.height());
        } else {
            f->frame = zwlr_screencopy_manager_v1_capture_output(m_display->screencopy(), pointer, out->output);
        }
        zwlr_screencopy_frame_v1_add_listener(f->frame, &kFrameListener, f.get());
        frames.push_back(std::move(f));
    }
    const bool done = m_display->dispatchUntil(
        [&frames] {
            for (const auto &f : frames)
                if (!f->ended())
                    return false;
            return true;
        },
        kCopyTimeoutMs);
    bool ok = done;
    for (const auto &f : frames)
        ok = ok && f->ready;
    if (ok && covered != QRegion(rect))
        std::memset(target.bits(), 0, std::size_t(target.sizeInBytes()));
    for (auto &f : frames) {
        if (ok)
            ok = finish(*f, layout, rect, target);
        zwlr_screencopy_frame_v1_destroy(f->frame);
    }
    // Events still on their way for a frame given up on are dropped with
    // its proxy.
    return ok;
}

bool Screencopy::finish(Frame &f, const OutputLayout &layout, const QRect &rect, QImage &target)
{
    const ShmBuffer &b = *f.buffer;
    const bool swap = redBlueSwapped(f.format);
    const bool yInvert = f.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
    const QRect place = layout.pixelRect(f.output);
    const QPoint to = place.topLeft() + f.wanted.topLeft() - rect.topLeft();
    const auto *pixels = static_cast<const std::uint8_t *>(b.data);

    if (!f.region.isEmpty()) {
        // The buffer holds the logical region at the output's scale.
        const double s = double(layout.output(f.output).pixels.width()) / layout.output(f.output).logical.width();
        const QPoint origin(int(std::lround(f.region.x() * s)), int(std::lround(f.region.y() * s)));
        const QRect inBuffer = f.wanted.translated(-origin);
        if (!QRect(0, 0, f.width, f.height).contains(inBuffer))
            return false;
        for (int y = 0; y < inBuffer.height(); ++y) {
            const int row = yInvert ? f.height - 1 - (inBuffer.y() + y) : inBuffer.y() + y;
            const auto *from = reinterpret_cast<const std::uint32_t *>(pixels + std::size_t(row) * f.stride) +
                               inBuffer.x();
            auto *dst = reinterpret_cast<std::uint32_t *>(target.scanLine(to.y() + y)) + to.x();
            copyRow(from, dst, inBuffer.width(), swap);
        }
        return true;
    }

    // The whole output: into a picture of its own, shown as the output
    // shows it, at its place's size.
    QImage whole(f.width, f.height, QImage::Format_RGB32);
    if (whole.isNull())
        return false;
    for (int y = 0; y < f.height; ++y) {
        const int row = yInvert ? f.height - 1 - y : y;
        copyRow(reinterpret_cast<const std::uint32_t *>(pixels + std::size_t(row) * f.stride),
                reinterpret_cast<std::uint32_t *>(whole.scanLine(y)), f.width, swap);
    }
    whole = shownPicture(whole, layout.output(f.output).transform);
    if (whole.size() != place.size())
        whole = whole.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!QRect(QPoint(0, 0), whole.size()).contains(f.wanted))
        return false;
    for (int y = 0; y < f.wanted.height(); ++y)
        std::memcpy(reinterpret_cast<std::uint32_t *>(target.scanLine(to.y() + y)) + to.x(),
                    reinterpret_cast<const std::uint32_t *>(whole.constScanLine(f.wanted.y() + y)) + f.wanted.x(),
                    std::size_t(f.wanted.width()) * 4);
    return true;
}

} // namespace orvex::wayland
