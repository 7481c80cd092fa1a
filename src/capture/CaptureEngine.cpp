/*
 * Turns a raw screen copy into the two bitmaps of a desktop capture, and supplies the small pure
 * helpers around it. prepareDesktopCapture converts the copy to RGB32, mirrors it with flipImage,
 * then draws the pointer with drawCursorIntoCapture; because of that order the pointer itself is
 * never mirrored. countdownTick and countdownIconPicture drive the tray countdown one second at a
 * time. sendPartRect and sendCopiedArea turn settings into rectangles for Send to file. No
 * function keeps state between calls; the countdown's state lives in the caller's CountdownValue.
 */
#include "capture/CaptureEngine.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvex {

void flipImage(QImage &image, int FlipMode)
{
    if (image.isNull() || FlipMode < 1 || FlipMode > 3)
        return;
    const bool horizontal = FlipMode == FlipHorizontal || FlipMode == FlipBoth;
    const bool vertical = FlipMode == FlipVertical || FlipMode == FlipBoth;
    // Pictures that are not 32 bits per pixel go through Qt's mirrored copy; 32-bit ones are
    // flipped in place, word by word, with no second buffer.
    if (image.depth() != 32) {
        image = image.mirrored(horizontal, vertical);
        return;
    }
    const int w = image.width(), h = image.height();
    if (horizontal) {
        for (int y = 0; y < h; ++y) {
            quint32 *row = reinterpret_cast<quint32 *>(image.scanLine(y));
            std::reverse(row, row + w);
        }
    }
    if (vertical) {
        // Rows are swapped in pairs (0 with h-1, 1 with h-2, and so on) for h/2 pairs, so the
        // middle row of an odd height stays put: h = 5 swaps (0,4) and (1,3).
        const qsizetype bytes = qsizetype(w) * 4;
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(image.scanLine(y), image.scanLine(y) + bytes, image.scanLine(h - 1 - y));
    }
}

QRect drawCursorIntoCapture(QImage &capture, QImage &original, const IconImage &cursor, QPoint pointerPos,
                            QPoint hotSpot)
{
    const QPoint at = pointerPos - hotSpot;
    drawIcon(capture, cursor, at);
    const QRect area = QRect(at, cursor.colour.size()) & capture.rect();
    // The copy into `original` needs equal sizes and 32-bit depth on both pictures.
    // prepareDesktopCapture passes an empty scratch picture, so there only the returned rectangle
    // is computed.
    if (area.isEmpty() || original.size() != capture.size() || original.depth() != 32 || capture.depth() != 32)
        return area;
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memcpy(original.scanLine(y) + 4 * area.left(), capture.constScanLine(y) + 4 * area.left(),
                    size_t(area.width()) * 4);
    return area;
}

DesktopCapture prepareDesktopCapture(QImage screen, int FlipMode, const IconImage *cursor, QPoint pointerPos,
                                     QPoint hotSpot)
{
    DesktopCapture c;
    // Moved when already RGB32 and converted otherwise, so flipImage always takes its in-place
    // 32-bit path here.
    c.CaptureImage = screen.format() == QImage::Format_RGB32 ? std::move(screen)
                                                             : screen.convertToFormat(QImage::Format_RGB32);
    flipImage(c.CaptureImage, FlipMode);
    if (cursor) {
        QImage scratch; // the original is taken whole below
        drawCursorIntoCapture(c.CaptureImage, scratch, *cursor, pointerPos, hotSpot);
    }
    // Both pictures start identical; they share one buffer until the first
    // drawing detaches CaptureImage (OriginalImage is never drawn on), so a
    // capture costs no extra copy of the screen.
    c.OriginalImage = c.CaptureImage;
    return c;
}

CountdownStep countdownTick(int &CountdownValue, int CaptureDelay)
{
    CountdownStep s;
    // With CaptureDelay 3 and CountdownValue 3, the ticks show 2, 1, then 0 with finished set, and
    // CountdownValue is back at 3.
    --CountdownValue;
    s.shown = CountdownValue;
    if (CountdownValue == 0) {
        CountdownValue = CaptureDelay;
        s.finished = true;
    }
    return s;
}

namespace {

// 5 x 7 digits, one row per byte, bit 4 the leftmost column.
constexpr unsigned char kDigits[11][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, // 9
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, // minus
};
constexpr int kGlyphW = 5, kGlyphH = 7, kGap = 1;

} // namespace

QImage countdownIconPicture(const QImage &icon, int n)
{
    QImage out = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    const QString text = QString::number(n);
    const int glyphs = int(text.size());
    // Unscaled text width: one digit is 5 pixels wide, and "10" is 5 + 1 + 5 = 11.
    const int textW = glyphs * kGlyphW + (glyphs - 1) * kGap;
    // Whole-pixel scale that leaves room for the one-pixel outline.
    const int scale = std::max(1, std::min((out.width() - 2) / textW, (out.height() - 2) / kGlyphH));
    const int w = textW * scale, h = kGlyphH * scale;
    // For a 16x16 icon and n = 3, scale = min(14/5, 14/7) = 2, giving 10x14 text at (3, 1). For n
    // = 10 the width limits the scale to 1, giving 11x7 text at (2, 4).
    const int left = (out.width() - w) / 2, top = (out.height() - h) / 2;

    // Ink mask of the text, with a margin of one for the outline.
    const int mw = w + 2, mh = h + 2;
    std::vector<unsigned char> ink(size_t(mw) * mh, 0);
    for (int g = 0; g < glyphs; ++g) {
        const QChar c = text[g];
        // A minus sign takes the last glyph; any other character without a digit value stays
        // blank.
        const int index = c == QLatin1Char('-') ? 10 : c.digitValue();
        if (index < 0)
            continue;
        const int gx = g * (kGlyphW + kGap) * scale;
        for (int row = 0; row < kGlyphH; ++row) {
            for (int col = 0; col < kGlyphW; ++col) {
                if (!((kDigits[index][row] >> (kGlyphW - 1 - col)) & 1))
                    continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx)
                        ink[size_t(1 + row * scale + sy) * mw + 1 + gx + col * scale + sx] = 1;
            }
        }
    }
    // The mask, with its margin, starts at (left-1, top-1); cells outside the icon are skipped,
    // which is how wide numbers get clipped.
    for (int y = 0; y < mh; ++y) {
        const int ty = top - 1 + y;
        if (ty < 0 || ty >= out.height())
            continue;
        quint32 *dst = reinterpret_cast<quint32 *>(out.scanLine(ty));
        for (int x = 0; x < mw; ++x) {
            const int tx = left - 1 + x;
            if (tx < 0 || tx >= out.width())
                continue;
            if (ink[size_t(y) * mw + x]) {
                dst[tx] = 0xFFFFFFFFu;
                continue;
            }
            // An uninked cell next to ink in any of its eight neighbours turns opaque black and
            // forms the outline; other pixels keep the icon.
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    edge = nx >= 0 && ny >= 0 && nx < mw && ny < mh && ink[size_t(ny) * mw + nx];
                }
            if (edge)
                dst[tx] = 0xFF000000u;
        }
    }
    return out;
}

QRect sendPartRect(const Settings &settings)
{
    // Right and bottom are exclusive: PartLeft 10 and PartRight 110 give a width of 100.
    return QRect(settings.PartLeft, settings.PartTop, settings.PartRight - settings.PartLeft,
                 settings.PartBottom - settings.PartTop);
}

QRect sendCopiedArea(QSize screen, int workAreaHeight, bool activeWindow, bool withTaskBar)
{
    // A 1920x1080 screen with a work-area height of 1040 copies 1920x1040, or 1920x1080 when a
    // window is sent or the taskbar is wanted.
    return QRect(0, 0, screen.width(), activeWindow || withTaskBar ? screen.height() : workAreaHeight);
}

} // namespace orvex
