#pragma once

#include "document/IconFile.h"

#include <QString>
#include <QVector>

#include <optional>

// What the "Icon's list" window and the single-image reader make of an icon
// or cursor file: one item per image the program can show, with its text,
// and the message that ends a reading early.  Listing reads each image's
// header, never its pixels; an item's picture is decoded when asked for.

namespace orvex {

// The messages, as shown in error boxes.
namespace iconmsg {
inline const QString cannotOpen = QStringLiteral("Cannot open this file.");
inline const QString dibFormat = QStringLiteral("The program doesn't support such DIB format.");
inline const QString sixteenBits = QStringLiteral("The program doesn't support 16-bits format");
inline const QString noSelection = QStringLiteral("Please select one of images or click the Cancel button.");
inline const QString notIconFile = QStringLiteral("This file isn't a Windows image file.");
QString listShortRead(qint64 bytes);   // "It was read only N bytes"
QString singleShortRead(qint64 bytes); // "Be read only N bytes"
} // namespace iconmsg

struct IconListItem {
    int entry = 0; // the directory entry: the icon index once chosen
    QString text;  // "32x32 256 colors", "48x48 True colors", "48x48 High colors"
    int width = 0;
    int height = 0;
};

// The item text for an image: width x height, then " N colors" for a
// palette image (N = 2 to the bit count), " True colors" for 24 bits and
// " High colors" for 32 bits (PNG images included).  Empty for the bit
// counts that get no item.
QString iconItemText(const IconEntryInfo &info);

class IconList {
public:
    IconList() = default;
    // Lists the images in directory order, stopping at the first one that
    // cannot be shown (the items before it stay).  Images of bit counts above
    // 16 other than 24 and 32 get no item and do not stop the listing.
    explicit IconList(IconSource source);
    static IconList fromFile(const QString &path);

    // The image count of the file's header; -1 when it could not be read.
    int count() const { return m_count; }
    QString countText() const; // "This file contains N icons."
    const QVector<IconListItem> &items() const { return m_items; }
    // The error box to show once listed; empty when every image was read.
    const QString &message() const { return m_message; }
    // Every image was read: the first item is selected.
    bool complete() const { return m_message.isEmpty(); }

    // The item's image, decoded now; nothing when it does not decode.
    std::optional<IconImage> image(int item) const;
    const IconSource &source() const { return m_source; }

private:
    IconSource m_source;
    int m_count = -1;
    QVector<IconListItem> m_items;
    QString m_message;
};

// The message an entry's problem shows, or an empty text when the entry
// reads; `shortRead` formats the number of bytes that could be read.
QString iconEntryMessage(const IconEntryInfo &info, QString (*shortRead)(qint64));

// A file with one image, read as a picture is loaded: the image, or the
// message of the single-image reader.
struct SingleIcon {
    std::optional<IconImage> image;
    QString message;
};
SingleIcon readSingleIcon(const IconSource &source);

} // namespace orvex
