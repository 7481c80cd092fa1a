#pragma once

#include <QImage>
#include <deque>

namespace orvex {

// The undo and redo history of one capture: full snapshots of CaptureImage.
// UndoHistory holds the current picture as its newest entry and at most
// depth earlier ones; RedoHistory the pictures taken back by Undo, newest
// last.  Snapshots move between the two lists without being copied, and a
// picture handed back to CaptureImage shares its pixels with the snapshot
// until either side is changed (QImage copy-on-write).
class EditHistory {
public:
    explicit EditHistory(int depth = 10, bool active = true) : m_depth(depth), m_active(active) {}

    int depth() const { return m_depth; }
    bool active() const { return m_active; }

    // After a desktop capture: a copy of the picture becomes the first
    // snapshot, whether undo is active or not, without trimming and without
    // touching RedoHistory.
    void addFirstSnapshot(const QImage &capture);

    // After every committed change.  Does nothing while undo is inactive
    // (returns false).  Appends a copy of `capture`, drops the oldest
    // snapshot when there are now depth + 2, and empties RedoHistory.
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

    const std::deque<QImage> &UndoHistory() const { return m_undo; }
    const std::deque<QImage> &RedoHistory() const { return m_redo; }

    // Bytes of pixel memory held by the snapshots (shared buffers counted
    // once).
    qint64 memoryBytes() const;

private:
    std::deque<QImage> m_undo;
    std::deque<QImage> m_redo;
    int m_depth;
    bool m_active;
};

} // namespace orvex
