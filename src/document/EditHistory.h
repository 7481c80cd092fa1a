#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <deque>
#include <vector>

namespace orvex {

// The undo and redo history of one capture: snapshots of CaptureImage.
// UndoHistory holds the current picture as its newest entry and at most
// depth earlier ones; RedoHistory the pictures taken back by Undo, newest
// last.  Snapshots move between the two lists without being copied.
//
// A snapshot is a grid of tiles (64 rows of 256 bytes each: 64 pixels at
// 32 bits), each an implicitly shared byte buffer.  A new snapshot shares
// every tile that equals the same tile of the snapshot before it, so a
// change costs memory in proportion to the pixels it touched, not to the
// screen; tiles of one colour inside a snapshot share one buffer too.
// Tiles that have left the two newest snapshots are kept compressed (LZ4).  Undo and
// Redo write only the tiles in which the picture differs from the snapshot
// it returns to.
class EditHistory {
public:
    explicit EditHistory(int depth = 10, bool active = true) : m_depth(depth), m_active(active) {}

    int depth() const { return m_depth; }
    bool active() const { return m_active; }

    // After a desktop capture: a copy of the picture becomes the first
    // snapshot, whether undo is active or not, without trimming and without
    // touching RedoHistory.
    void addFirstSnapshot(const QImage &capture);

    // After every committed change.  Appends a copy of `capture`, drops the
    // oldest snapshot when there are now depth + 2, and empties RedoHistory.
    // Records nothing (and returns false) while undo is inactive, and when
    // the picture equals the newest snapshot: a change that changed nothing
    // (Clear All on an untouched picture) takes no place in the history.
    bool PushHistory(const QImage &capture);

    // Moves the newest snapshot to RedoHistory and makes the one before it
    // the picture.  With fewer than two snapshots nothing changes (false).
    bool Undo(QImage &capture);

    // Makes the newest snapshot of RedoHistory the picture again and moves
    // it back onto UndoHistory (no trimming).  False when there is nothing
    // to redo.
    bool Redo(QImage &capture);

    // The Options dialog's OK: when undo is now off or the depth changed,
    // both lists are emptied and, while a desktop capture is shown
    // (`current` not null), a copy of it becomes the only snapshot.  Then
    // the new settings are stored.  True when the history was reset.
    bool applyOptions(bool undoOn, int levels, const QImage *current);

    // "Undo capture" and exit: both lists emptied.
    void clear();

    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    // ButUndo / ButRedo after a push, an undo or a redo.
    bool undoEnabled() const { return m_undo.size() >= 2; }
    bool redoEnabled() const { return !m_redo.empty(); }
    // ButUndo / ButRedo when the toolbox is shown.
    bool undoEnabledOnShow() const { return m_active && m_undo.size() > 1; }
    bool redoEnabledOnShow() const { return m_active && !m_redo.empty(); }

    // The snapshots as pictures, oldest first (each one built on request:
    // for inspection, not for the editing path).
    std::deque<QImage> UndoHistory() const;
    std::deque<QImage> RedoHistory() const;
    // One snapshot as a picture; index 0 is the oldest.
    QImage undoSnapshot(int index) const;
    QImage redoSnapshot(int index) const;

    // Bytes of pixel memory held by the snapshots (shared buffers counted
    // once).
    qint64 memoryBytes() const;

    struct Snapshot {
        QSize size;
        QImage::Format format = QImage::Format_Invalid;
        qsizetype bytesPerLine = 0;
        QList<QRgb> colorTable;
        int dotsPerMeterX = 0, dotsPerMeterY = 0;
        qreal devicePixelRatio = 1.0;
        int tileColumns = 0;
        std::vector<QByteArray> tiles; // row-major, tileColumns per tile row
        // The first snapshot of a capture keeps the captured picture itself
        // (shared with CaptureImage until either is drawn on) and is cut into
        // tiles only when a change needs it, which keeps the copy off the
        // path from the hot key to the shown or saved capture.
        QImage whole;
    };

private:
    void restoreInto(const Snapshot &target, const Snapshot *current, QImage &capture);
    void cutIntoTiles(Snapshot &snapshot);
    void packAged();
    void noteSynced(const QImage &capture);

    std::deque<Snapshot> m_undo;
    std::deque<Snapshot> m_redo;
    // The cache key of the picture when it last equalled the newest
    // snapshot of UndoHistory; see noteSynced.
    qint64 m_syncKey = 0;
    bool m_synced = false;
    int m_depth;
    bool m_active;
};

} // namespace orvex
