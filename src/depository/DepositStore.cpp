/*
 * Keeps the depository's entries in a vector, each a packed picture with a ready thumbnail, plus
 * the selected index, -1 for none. add builds the whole entry before appending it, so a throw
 * while making the thumbnail or packing leaves the store as it was.
 */
#include "depository/DepositStore.h"

#include <stdexcept>

namespace orvex {

int DepositStore::add(const QImage &picture)
{
    if (picture.isNull())
        throw std::invalid_argument("depository: an empty picture");
    Entry e;
    // The box is multiplied by the scale: at scale 2 a 165 x 100 box gives a 330 x 200 thumbnail,
    // which the device pixel ratio then draws in 165 x 100 strip pixels.
    e.thumbnail = makeThumbnail(picture, m_geometry.box() * m_scale);
    e.thumbnail.setDevicePixelRatio(m_scale);
    e.picture = PackedPicture::pack(picture);
    m_entries.push_back(std::move(e));
    m_selected = count() - 1;
    return m_selected;
}

QImage DepositStore::picture(int i) const
{
    // at() throws std::out_of_range for an index outside the store; each call unpacks the picture
    // again.
    return m_entries.at(std::size_t(i)).picture.unpack();
}

QSize DepositStore::pictureSize(int i) const
{
    return m_entries.at(std::size_t(i)).picture.size();
}

const QImage &DepositStore::thumbnail(int i) const
{
    return m_entries.at(std::size_t(i)).thumbnail;
}

QString DepositStore::caption(int i) const
{
    const QSize s = pictureSize(i);
    return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
}

void DepositStore::select(int i)
{
    // An index outside 0 to count() - 1 is ignored, and the old selection stays.
    if (i >= 0 && i < count())
        m_selected = i;
}

bool DepositStore::removeSelected()
{
    if (m_selected < 0 || m_selected >= count())
        return false;
    m_entries.erase(m_entries.begin() + m_selected);
    m_selected = -1;
    return true;
}

void DepositStore::clear()
{
    // From the last to the first, as the strip removes its slots.
    while (!m_entries.empty())
        m_entries.pop_back();
    m_selected = -1;
}

QString DepositStore::statusText() const
{
    return m_selected >= 0 ? QStringLiteral("Selected image is placed into clipboard")
                           : QStringLiteral("Clipboard is empty");
}

qint64 DepositStore::memoryBytes() const
{
    qint64 n = 0;
    for (const Entry &e : m_entries)
        n += e.picture.packedBytes() + e.thumbnail.sizeInBytes();
    return n;
}

} // namespace orvex
