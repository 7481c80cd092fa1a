#pragma once

#include "depository/PackedPicture.h"
#include "depository/Thumbnail.h"

#include <QImage>
#include <QString>

#include <vector>

namespace orvex {

// The depository's pictures, in the order they were copied, each with its
// thumbnail, and which of them is selected.  The pictures are kept packed
// (a full-HD screen in about a megabyte instead of six) and unpacked when
// one is asked for; the thumbnails are kept ready to draw.  There is no
// upper limit but memory, and equal pictures are never merged.
class DepositStore {
public:
    // On a scaled screen (`scale` device pixels to one of the strip's) the
    // thumbnails are made with that many more pixels, so that they show as
    // sharp as on an unscaled one.
    explicit DepositStore(ThumbnailGeometry geometry = {}, int scale = 1)
        : m_geometry(geometry), m_scale(scale > 0 ? scale : 1)
    {}

    const ThumbnailGeometry &geometry() const { return m_geometry; }
    int count() const { return int(m_entries.size()); }

    // Appends the picture (any format, kept as 24 bits) with its thumbnail
    // and selects it; returns its index.  When memory runs out nothing is
    // added and std::bad_alloc is thrown.
    int add(const QImage &picture);

    // Picture i, unpacked (24 bits).
    QImage picture(int i) const;
    QSize pictureSize(int i) const;
    // The thumbnail box's picture, its device pixel ratio the scale.
    const QImage &thumbnail(int i) const;
    // "800 x 600"
    QString caption(int i) const;

    int selected() const { return m_selected; }
    void select(int i);
    void selectNone() { m_selected = -1; }
    // Removes the selected picture; later ones move up one place and
    // nothing is selected afterwards.  False when none was selected.
    bool removeSelected();
    void clear();

    // Save, Print and Delete need a selected picture; Clear needs any.
    bool saveEnabled() const { return m_selected >= 0; }
    bool printEnabled() const { return m_selected >= 0; }
    bool deleteEnabled() const { return m_selected >= 0; }
    bool clearEnabled() const { return !m_entries.empty(); }
    // What the strip's status line says: a selected picture is the one on
    // the clipboard.
    QString statusText() const;

    // Bytes held by the packed pictures and the thumbnails.
    qint64 memoryBytes() const;

private:
    struct Entry {
        PackedPicture picture;
        QImage thumbnail;
    };

    ThumbnailGeometry m_geometry;
    int m_scale;
    std::vector<Entry> m_entries;
    int m_selected = -1;
};

} // namespace orvex
