#pragma once

#include "document/IconFile.h"
#include "editor/PictureLoader.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>

// A picture floating above the capture until it is committed into it or
// dropped: loaded from a file or taken from the clipboard, armed until the
// next click places it, then moved, mirrored, committed with Enter or a
// click, dropped with Esc.

namespace orvex {

enum class PictureFlip { Normal = 0, Horizontal = 1, Vertical = 2, HorizVert = 3 };

// The rectangle the source picture is drawn onto: a width or height of -1
// counts right to left or bottom to top, which mirrors the picture.
QRect flipDestination(PictureFlip flip, int width, int height);
// The picture drawn onto that rectangle.
QImage flippedPicture(const QImage &source, PictureFlip flip);

class PicturePlacement {
public:
    // A successful load (anything else leaves nothing armed).
    bool armFromFile(const PictureLoad &load);
    // The clipboard's picture.
    void armFromClipboard(const QImage &picture);
    // Icon list: the icon chosen replaces a file's picture.
    void armIcon(const IconImage &icon, int index);

    bool fileArmed() const { return m_fileArmed; }
    bool clipboardArmed() const { return m_clipboardArmed; }
    bool placedFromFile() const { return m_fromFile; }
    bool placedFromClipboard() const { return m_fromClipboard; }
    bool commitOnClick() const { return m_commitOnClick; }
    // Whether the next click places the picture (the pasted one with any
    // tool, a file's only with the Picture tool).
    bool placesOnClick(bool pictureTool) const { return m_clipboardArmed || (pictureTool && m_fileArmed); }
    bool armed() const { return m_fileArmed || m_clipboardArmed; }
    // Image2 is shown.
    bool floating() const { return m_floating; }

    // Puts the picture's top-left corner at `pos`; false when nothing is
    // armed for this tool.
    bool place(QPoint pos, bool pictureTool);
    // Moves a floating picture (no limits).
    void moveTo(QPoint pos) { m_pos = pos; }
    void setFlip(PictureFlip flip);
    PictureFlip flip() const { return m_flip; }

    // Commits a floating picture into `capture`: the covered area goes to
    // `under` first (the pixels a later blend is laid over).  False (nothing
    // changed) when none floats; the caller records the change.
    bool commit(QImage &capture, QImage &under);
    // Drops a floating picture; false when none floats.
    bool drop();
    // Clear All and Undo: the picture goes without being committed.
    void hide();

    enum class KeyResult { Ignored, Committed, Dropped };
    // A key on the view (Qt key code): Enter commits, Esc and "." drop; the
    // flip choice goes back to normal after a key it took.  The picture last
    // shown keeps its mirroring: it is what a blend lays over the capture.
    KeyResult viewKey(int key, QImage &capture, QImage &under);
    // A key in the flip box: Enter commits, Esc, Delete and "." drop.
    KeyResult flipBoxKey(int key, QImage &capture, QImage &under);

    QPoint position() const { return m_pos; }
    // Image2: the displayed copy, mirrored as chosen.
    const QImage &shown() const { return m_shown; }
    QRect frame() const { return QRect(m_pos, m_shown.size()); }
    // The blend buttons, enabled by a commit, disabled by load, placing,
    // choosing the Picture tool and Undo.
    bool blendEnabled() const { return m_blendEnabled; }
    void disableBlend() { m_blendEnabled = false; }
    // A tool switch drops a paste that is still waiting for its click.
    void disarmClipboard() { m_clipboardArmed = false; }
    // A load that failed, or an icon list left without a choice: nothing is
    // left to place, the picture loaded earlier included.
    void disarm();
    // The flip box is enabled only while a placed picture floats.
    bool flipEnabled() const { return m_floating && !armed(); }
    const QImage &preview() const { return m_source; }

private:
    void refreshShown();

    QImage m_source; // PictureBitmap or PastedBitmap
    QImage m_shown;
    std::optional<IconImage> m_icon;
    int m_iconIndex = 0;
    PictureFormat m_format = PictureFormat::Unknown;
    PictureFlip m_flip = PictureFlip::Normal;
    QPoint m_pos;
    bool m_fileArmed = false;
    bool m_clipboardArmed = false;
    bool m_fromFile = false;
    bool m_fromClipboard = false;
    bool m_commitOnClick = false;
    bool m_floating = false;
    bool m_blendEnabled = false;
};

} // namespace orvex
