/*
 * Turns an icon source, whose header and directory are already read, into the items and error
 * messages of the icon list and the single-image reader. The IconList constructor inspects each
 * directory entry's header in order with inspectIconEntry. It skips the bit counts that get no
 * item and stops at the first entry whose message is not empty. Pixels are decoded with
 * decodeIconEntry only when image() or readSingleIcon asks for them. Short reads are worded
 * through a function pointer, so the list and the single reader format the byte count differently.
 */
#include "editor/IconList.h"

#include <algorithm>

namespace orvex {

namespace iconmsg {
QString listShortRead(qint64 bytes)
{
    return QStringLiteral("It was read only %1 bytes").arg(bytes);
}

QString singleShortRead(qint64 bytes)
{
    return QStringLiteral("Be read only %1 bytes").arg(bytes);
}
} // namespace iconmsg

namespace {

bool paletted(int bitCount)
{
    return bitCount >= 1 && bitCount <= 8;
}

// Bit counts above 16 other than 24 and 32: no item, and the listing goes on.
bool skippedBitCount(const IconEntryInfo &info)
{
    return info.error == IconError::UnsupportedBitCount && info.bitCount > 16;
}

// The header or directory could not be read: the message, and whether the
// header's count is known.
QString sourceMessage(const IconSource &s, QString (*shortRead)(qint64))
{
    switch (s.error) {
    case IconError::None: return QString();
    case IconError::CannotOpen:
    case IconError::NotRegularFile:
    case IconError::TooLarge: return iconmsg::cannotOpen;
    case IconError::Truncated:
        // When the header announced images but no directory entry could be read, the count given
        // is the directory's size; otherwise it is the data length, floored at 0.
        return shortRead(s.entries.isEmpty() && s.count > 0 ? s.directoryBytes : std::max<qint64>(0, s.length));
    default: return iconmsg::notIconFile;
    }
}

bool countKnown(const IconSource &s)
{
    // The count is trusted when the source reads, or when only the data after a positive header
    // count is missing; otherwise the list stores -1.
    return s.ok() || (s.error == IconError::Truncated && s.count > 0);
}

} // namespace

QString iconItemText(const IconEntryInfo &info)
{
    const QString size = QStringLiteral("%1x%2").arg(info.width).arg(info.height);
    // A 4-bit bitmap gives "32x32 16 colors" (1 << 4); a PNG entry never gets the colour-count
    // text.
    if (paletted(info.bitCount) && !info.png)
        return size + QStringLiteral(" %1 colors").arg(1 << info.bitCount);
    if (info.bitCount == 24)
        return size + QStringLiteral(" True colors");
    if (info.bitCount == 32)
        return size + QStringLiteral(" High colors");
    // Any other bit count, and a PNG entry with a palette bit count, gets an empty text.
    return QString();
}

QString iconEntryMessage(const IconEntryInfo &info, QString (*shortRead)(qint64))
{
    switch (info.error) {
    case IconError::None:
        // The mask is read as well: a bitmap without it is cut short.
        return info.hasMask ? QString() : shortRead(std::max<qint64>(0, info.shortBytes));
    case IconError::Truncated: return shortRead(std::max<qint64>(0, info.shortBytes));
    case IconError::UnsupportedBitCount:
        // Bit counts from 9 to 16 get their own message; every other unsupported count gets the
        // DIB format message.
        return info.bitCount >= 9 && info.bitCount <= 16 ? iconmsg::sixteenBits : iconmsg::dibFormat;
    case IconError::CannotOpen:
    case IconError::NotRegularFile: return iconmsg::cannotOpen;
    default: return iconmsg::dibFormat;
    }
}

IconList::IconList(IconSource source) : m_source(std::move(source))
{
    // countText() shows 0 in place of -1.
    m_count = countKnown(m_source) ? m_source.count : -1;
    m_message = sourceMessage(m_source, iconmsg::listShortRead);
    // A failed source lists nothing, and its message already stands.
    if (!m_source.ok())
        return;
    for (int i = 0; i < m_source.entries.size(); ++i) {
        const IconEntryInfo info = inspectIconEntry(m_source, i);
        if (skippedBitCount(info))
            continue;
        // The message stays empty while entries read; the first non-empty one ends the listing and
        // is kept as the message, with the items before it.
        m_message = iconEntryMessage(info, iconmsg::listShortRead);
        if (!m_message.isEmpty())
            break;
        // The item keeps the directory index, not its row: with entry 1 skipped, rows 0 and 1
        // refer to entries 0 and 2.
        m_items.append(IconListItem{i, iconItemText(info), info.width, info.height});
    }
}

IconList IconList::fromFile(const QString &path)
{
    return IconList(readIconSourceFile(path));
}

QString IconList::countText() const
{
    return QStringLiteral("This file contains %1 icons.").arg(std::max(m_count, 0));
}

std::optional<IconImage> IconList::image(int item) const
{
    if (item < 0 || item >= m_items.size())
        return std::nullopt;
    IconImage img;
    // The image is decoded again on each call; nothing is kept here.
    if (decodeIconEntry(m_source, m_items[item].entry, img) != IconError::None)
        return std::nullopt;
    return img;
}

SingleIcon readSingleIcon(const IconSource &source)
{
    SingleIcon out;
    out.message = sourceMessage(source, iconmsg::singleShortRead);
    if (!source.ok())
        return out;
    if (source.entries.isEmpty())
        return out; // nothing to load, and nothing to say
    const IconEntryInfo info = inspectIconEntry(source, 0);
    out.message = iconEntryMessage(info, iconmsg::singleShortRead);
    if (!out.message.isEmpty())
        return out;
    IconImage img;
    // A header that inspected cleanly but pixels that do not decode still give the DIB format
    // message.
    if (decodeIconEntry(source, 0, img) != IconError::None) {
        out.message = iconmsg::dibFormat;
        return out;
    }
    out.image = img;
    return out;
}

} // namespace orvex
