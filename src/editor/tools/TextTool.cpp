/*
 * Lays out confirmed text and draws it onto the picture, and runs the entry box through its open,
 * confirm and cancel steps. layoutText measures through a TextMeasure to choose the frame,
 * background and text rectangles, and drawTextBox draws the frame, then the background, then the
 * clipped text. TextTool keeps the box and its text between uses; enter, commitPending and escape
 * each close the box, but only the first two draw.
 */
#include "editor/tools/TextTool.h"

#include "document/Regions.h"
#include "editor/tools/StrokeMask.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace orvex {

int FontMeasure::lineWidth(const QString &text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

int FontMeasure::lineHeight() const
{
    return QFontMetrics(m_font).height();
}

QSize FontMeasure::wrappedSize(const QString &text, int width) const
{
    const QFontMetrics fm(m_font);
    // A very tall bounding height lets the width alone decide the wrapping, and a width below 1 is
    // raised to 1.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, text);
    return r.size();
}

namespace {

// Turns edges with the right and bottom excluded into a QRect; for example, (2, 3, 10, 8) gives 8
// x 5 at (2, 3).
QRect fromEdges(int l, int t, int r, int b)
{
    return QRect(l, t, r - l, b - t);
}

} // namespace

TextLayout layoutText(const TextStyle &style, const QRect &box, const QString &text, const TextMeasure &measure)
{
    const int L = box.left(), T = box.top(), W = box.width(), H = box.height();
    const int bw = style.borderWidth;
    TextLayout out;
    if (style.multiLine) {
        out.wrapped = true;
        if (style.border) {
            const QSize s = measure.wrappedSize(text, W + bw);
            // For example, L = 10, T = 20, bw = 2 and a measured 100 x 30 give right 117 and
            // bottom 52. The text rectangle is then 107 x 32 at (10, 20), and the frame 111 x 36
            // at (8, 18).
            const int right = L + s.width() + bw + 5, bottom = T + s.height() + bw;
            out.textRect = fromEdges(L, T, right, bottom);
            out.frame = fromEdges(L - bw, T - bw, right + bw, bottom + bw);
        } else {
            const QSize s = measure.wrappedSize(text, W);
            out.textRect = QRect(L, T, s.width(), s.height());
            if (!style.transparent)
                out.background = out.textRect;
        }
        return out;
    }
    const int tw = measure.lineWidth(text);
    if (style.border) {
        out.frame = fromEdges(L - bw, T - bw, L + tw + bw + 5, T + H);
        out.textRect = fromEdges(L - bw - 1, T - bw, L + tw + bw + 6, T + H);
    } else {
        out.textRect = QRect(L, T, tw, H);
        if (!style.transparent) {
            // The platform fills the line's cell behind the glyphs.
            const int lh = measure.lineHeight();
            // The background is centred vertically in the box; for example, H = 24 with a line
            // height of 16 puts its top at T + 4.
            out.background = QRect(L, T + (H - lh) / 2, tw, lh);
        }
    }
    return out;
}

void drawTextFrame(QImage &image, const QRect &frame, int borderWidth, std::optional<QRgb> border,
                   std::optional<QRgb> fill)
{
    const QRect f = frame.normalized();
    const int l = f.left(), t = f.top(), r = f.left() + f.width(), b = f.top() + f.height();
    if (fill) {
        // The fill mask is clipped to the picture, so a frame partly outside it is filled only
        // where it overlaps.
        StrokeMask inside(f & image.rect());
        inside.addArea(rectRegion(l, t, r, b));
        inside.apply(image, *fill, PenMode::Copy);
    }
    if (!border)
        return;
    // The pen lies along the inside of the frame, so that a frame around a
    // text rectangle surrounds it without covering it.
    const int bw = std::max(borderWidth, 1);
    StrokeMask ring(f & image.rect());
    // Each of the four bands is limited to the frame, so a border wider than half the frame just
    // fills it. The bands overlap at the corners, and the mask merges those pixels.
    ring.addArea(rectRegion(l, t, r, std::min(t + bw, b)));
    ring.addArea(rectRegion(l, std::max(b - bw, t), r, b));
    ring.addArea(rectRegion(l, t, std::min(l + bw, r), b));
    ring.addArea(rectRegion(std::max(r - bw, l), t, r, b));
    ring.apply(image, *border, PenMode::Copy);
}

void drawTextBox(QImage &image, const TextStyle &style, const QRect &box, const QString &text)
{
    if (image.isNull())
        return;
    const TextLayout layout = layoutText(style, box, text, FontMeasure(style.font));
    // The frame is filled with the back colour unless "tran." is checked.
    if (layout.frame)
        drawTextFrame(image, *layout.frame, style.borderWidth, style.borderColour,
                      style.transparent ? std::nullopt : std::optional<QRgb>(style.backColour));
    if (layout.background)
        drawTextFrame(image, *layout.background, 0, std::nullopt, style.backColour);
    QPainter p(&image);
    p.setClipRect(layout.textRect);
    p.setFont(style.font);
    p.setPen(QColor::fromRgb(style.textColour));
    const int flags = layout.wrapped ? (Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter)
                                     : (Qt::TextSingleLine | Qt::AlignCenter);
    p.drawText(layout.textRect, flags, text);
}

ToolResult TextTool::open(QPoint at, int cursorHeight, int textWidth, int boxHeight)
{
    // The box top is raised by a quarter of the cursor height; for example, cursor height 20 and y
    // = 100 give top 95.
    m_box = QRect(at.x(), at.y() - cursorHeight / 4, textWidth, boxHeight);
    m_open = true;
    // With completed(false), the step is recorded and the part selection ends, but no repaint is
    // requested.
    return ToolResult::completed(false);
}

QRgb TextTool::boxColour(const TextStyle &style)
{
    // 0xFFFFFFFF is opaque white.
    return style.transparent ? 0xFFFFFFFFu : style.backColour;
}

ToolResult TextTool::escape()
{
    m_open = false;
    return ToolResult{};
}

ToolResult TextTool::enter(QImage &image, const TextStyle &style, int textWidth)
{
    // Enter on a closed box does nothing, and commitPending relies on this.
    if (!m_open)
        return ToolResult{};
    m_open = false;
    if (m_text.isEmpty())
        return ToolResult{};
    // Only the width is reset; a height set through resizeBox is kept.
    m_box.setWidth(textWidth);
    drawTextBox(image, style, m_box, m_text);
    return ToolResult::completed();
}

ToolResult TextTool::commitPending(QImage &image, const TextStyle &style, int textWidth)
{
    return enter(image, style, textWidth);
}

} // namespace orvex
