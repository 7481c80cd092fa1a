/*
 * Holds one picture through its life on the capture. armFromFile, armIcon or armFromClipboard
 * store the source and arm it, place puts an armed picture down so that it floats, and commit or
 * drop ends the floating. m_source is the picture as loaded and m_shown its mirrored copy, rebuilt
 * by refreshShown whenever the source or the flip changes. commit draws m_shown, or an icon by its
 * mask. Each entry point sets the armed, floating and origin flags together, and placesOnClick and
 * flipEnabled read them.
 */
#include "editor/PicturePlacement.h"

#include <QPainter>

namespace orvex {

// With width 10 and height 5, Horizontal gives QRect(9, 0, -1, 5): the destination starts at the
// last column and runs leftward.
QRect flipDestination(PictureFlip flip, int width, int height)
{
    switch (flip) {
    case PictureFlip::Normal: break;
    case PictureFlip::Horizontal: return QRect(width - 1, 0, -1, height);
    case PictureFlip::Vertical: return QRect(0, height - 1, width, -1);
    case PictureFlip::HorizVert: return QRect(width - 1, height - 1, -1, -1);
    }
    return QRect(0, 0, width, height);
}

QImage flippedPicture(const QImage &source, PictureFlip flip)
{
    const bool h = flip == PictureFlip::Horizontal || flip == PictureFlip::HorizVert;
    const bool v = flip == PictureFlip::Vertical || flip == PictureFlip::HorizVert;
    // Normal hands back the source itself, which QImage shares rather than copies.
    if (!h && !v)
        return source;
    return source.mirrored(h, v);
}

bool PicturePlacement::armFromFile(const PictureLoad &load)
{
    // Whatever was loaded before is gone, also when this load fails.
    m_blendEnabled = false;
    m_clipboardArmed = false;
    m_fileArmed = false;
    m_fromFile = false;
    m_source = QImage();
    // Cleared and refreshed first, so a failed load leaves an empty shown picture as well as
    // nothing armed.
    refreshShown();
    if (!load.loaded() || load.picture.isNull())
        return false;
    m_source = load.picture;
    m_format = load.format;
    m_icon = load.icon;
    m_iconIndex = load.iconIndex;
    m_fileArmed = true;
    m_fromClipboard = false;
    m_fromFile = true;
    // A picture still floating is replaced without a commit; the current flip carries over, since
    // refreshShown mirrors the new picture with it.
    m_floating = false;
    refreshShown();
    return true;
}

void PicturePlacement::disarm()
{
    m_fileArmed = false;
    m_clipboardArmed = false;
    // A floating picture survives: only the arming goes, and its source stays so it can still be
    // committed or dropped.
    if (!m_floating) {
        m_fromFile = false;
        m_fromClipboard = false;
        m_source = QImage();
        m_icon.reset();
        refreshShown();
    }
}

void PicturePlacement::armIcon(const IconImage &icon, int index)
{
    // Goes through armFromFile as a successful icon load, so the flags, format and mask are set as
    // for a file.
    PictureLoad load;
    load.outcome = PictureLoad::Outcome::Loaded;
    load.format = PictureFormat::Icon;
    load.picture = iconPicture(icon);
    load.icon = icon;
    load.iconIndex = index;
    armFromFile(load);
}

void PicturePlacement::armFromClipboard(const QImage &picture)
{
    // The clipboard picture loses its alpha here, and with format Unknown and no icon its commit
    // takes the painter path.
    m_source = picture.convertToFormat(QImage::Format_RGB32);
    m_format = PictureFormat::Unknown;
    m_icon.reset();
    m_clipboardArmed = true;
    m_fromClipboard = true;
    m_fileArmed = false;
    m_fromFile = false;
    m_floating = false;
    refreshShown();
}

void PicturePlacement::refreshShown()
{
    m_shown = flippedPicture(m_source, m_flip);
}

void PicturePlacement::setFlip(PictureFlip flip)
{
    m_flip = flip;
    refreshShown();
}

bool PicturePlacement::place(QPoint pos, bool pictureTool)
{
    // Sets commitOnClick so the next click commits, and clears the arming, which turns flipEnabled
    // on while the picture floats.
    if (!placesOnClick(pictureTool))
        return false;
    m_pos = pos;
    m_floating = true;
    m_blendEnabled = false;
    m_commitOnClick = true;
    m_fileArmed = false;
    m_clipboardArmed = false;
    return true;
}

bool PicturePlacement::commit(QImage &capture, QImage &under)
{
    if (!m_floating)
        return false;
    m_floating = false;
    m_commitOnClick = false;
    // The covered area is saved before drawing, for a later blend; frame is the shown picture's
    // rectangle at m_pos.
    under = capture.copy(frame()).convertToFormat(capture.format());
    if (m_fromFile && m_format == PictureFormat::Icon && m_icon) {
        // Icons go by their masks, so their transparent pixels keep the
        // capture's; a mirrored icon lands one pixel further, as the system
        // draws it.
        drawIconMasked(capture, *m_icon, m_pos, int(m_flip));
    } else {
        QPainter p(&capture);
        // GIF and PNG pictures keep their transparency: the capture shows
        // through where they have none.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(m_pos, m_shown);
    }
    m_blendEnabled = true;
    return true;
}

bool PicturePlacement::drop()
{
    if (!m_floating)
        return false;
    hide();
    return true;
}

void PicturePlacement::hide()
{
    m_floating = false;
    m_commitOnClick = false;
}

PicturePlacement::KeyResult PicturePlacement::viewKey(int key, QImage &capture, QImage &under)
{
    // Keys are taken only while a picture floats; an ignored key leaves the flip choice as it was.
    KeyResult result = KeyResult::Ignored;
    if (m_floating) {
        if (key == Qt::Key_Escape || key == Qt::Key_Period)
            result = drop() ? KeyResult::Dropped : KeyResult::Ignored;
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            result = commit(capture, under) ? KeyResult::Committed : KeyResult::Ignored;
    }
    // The flip box goes back to normal after every key on the view; the
    // picture keeps its mirroring until the next choice or load.
    if (result != KeyResult::Ignored)
        m_flip = PictureFlip::Normal;
    return result;
}

PicturePlacement::KeyResult PicturePlacement::flipBoxKey(int key, QImage &capture, QImage &under)
{
    if (!m_floating)
        return KeyResult::Ignored;
    // Delete drops here, but not on the view.
    if (key == Qt::Key_Escape || key == Qt::Key_Delete || key == Qt::Key_Period)
        return drop() ? KeyResult::Dropped : KeyResult::Ignored;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return commit(capture, under) ? KeyResult::Committed : KeyResult::Ignored;
    return KeyResult::Ignored;
}

} // namespace orvex
