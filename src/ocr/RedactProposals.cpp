/*
 * Keeps a chosen flag beside each proposal, finds the proposal under a clicked pixel and fills the
 * chosen boxes into a picture. toggleAt goes through proposalAt and toggle; applyTo takes
 * chosenBoxes clipped to the picture, then writes the pixels.
 */
#include "ocr/RedactProposals.h"

#include <algorithm>

namespace orvex {

// Both vectors start at the same length and neither is resized afterwards, so an index into items
// also indexes m_chosen.
RedactProposals::RedactProposals(QVector<SensitiveProposal> proposals)
    : m_items(std::move(proposals)), m_chosen(m_items.size(), true)
{}

int RedactProposals::chosenCount() const
{
    return int(std::count(m_chosen.begin(), m_chosen.end(), true));
}

int RedactProposals::proposalAt(QPoint pixel) const
{
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < count(); ++i) {
        const QRect &box = m_items[i].box;
        const qint64 area = qint64(box.width()) * box.height();
        // The strict "<" keeps the earlier of two boxes of equal area.
        if (box.contains(pixel) && (best < 0 || area < bestArea)) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

void RedactProposals::toggle(int index)
{
    if (index >= 0 && index < count())
        m_chosen[index] = !m_chosen[index];
}

bool RedactProposals::toggleAt(QPoint pixel)
{
    const int i = proposalAt(pixel);
    // toggle ignores -1, so a click on no box changes nothing.
    toggle(i);
    return i >= 0;
}

QVector<QRect> RedactProposals::chosenBoxes(const QRect &bounds) const
{
    QVector<QRect> out;
    for (int i = 0; i < count(); ++i) {
        // Clipping here keeps scanLine(y) and p[x] in applyTo inside the picture.
        const QRect r = m_items[i].box & bounds;
        if (m_chosen[i] && !r.isEmpty())
            out.append(r);
    }
    return out;
}

bool RedactProposals::applyTo(QImage &picture, QRgb colour) const
{
    const QVector<QRect> boxes = chosenBoxes(picture.rect());
    if (boxes.isEmpty())
        return false;
    // The conversion comes after the empty check, so a picture with nothing to fill keeps its
    // format.
    if (picture.depth() != 32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    // A colour of 0x80FF0000 gives a fill of 0x00FF0000, and each pixel keeps its own top byte.
    const quint32 fill = colour & 0x00FFFFFFu;
    for (const QRect &r : boxes) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            quint32 *p = reinterpret_cast<quint32 *>(picture.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                p[x] = (p[x] & 0xFF000000u) | fill;
        }
    }
    return true;
}

} // namespace orvex
