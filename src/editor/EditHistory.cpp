#include "editor/EditHistory.h"

#include <cstring>
#include <set>
#include <utility>

namespace orvex {

void EditHistory::addFirstSnapshot(const QImage &capture)
{
    // Shared with the capture until either is changed (copy-on-write).
    m_undo.push_back(capture);
}

bool EditHistory::PushHistory(const QImage &capture)
{
    if (!m_active)
        return false;
    // A deep copy now rather than a shared one: the copy then happens when
    // the change is committed, not at the first pixel of the next stroke,
    // and no pointer into the picture's pixels can reach the snapshot.
    QImage snapshot;
    if (qint64(m_undo.size()) + 1 >= qint64(m_depth) + 2) {
        // The oldest snapshot goes; once the history is full its buffer
        // takes the new copy, which spares a fresh allocation (and its page
        // faults) on every change.
        QImage oldest = std::move(m_undo.front());
        m_undo.pop_front();
        if (oldest.isDetached() && oldest.size() == capture.size() && oldest.format() == capture.format() &&
            oldest.bytesPerLine() == capture.bytesPerLine() && !capture.isNull()) {
            std::memcpy(oldest.bits(), capture.constBits(), size_t(capture.sizeInBytes()));
            snapshot = std::move(oldest);
        }
    }
    if (snapshot.isNull())
        snapshot = capture.copy();
    m_undo.push_back(std::move(snapshot));
    m_redo.clear();
    return true;
}

bool EditHistory::Undo(QImage &capture)
{
    if (m_undo.size() < 2)
        return false;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    capture = m_undo.back();
    return true;
}

bool EditHistory::Redo(QImage &capture)
{
    if (m_redo.empty())
        return false;
    capture = m_redo.back();
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return true;
}

bool EditHistory::applyOptions(bool undoOn, int levels, const QImage *current)
{
    const bool reset = !undoOn || levels != m_depth;
    if (reset) {
        clear();
        // Outside a desktop capture there is no picture to keep; a stale
        // one would become the oldest snapshot of the next capture.
        if (current && !current->isNull())
            m_undo.push_back(current->copy());
    }
    m_active = undoOn;
    m_depth = levels;
    return reset;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

qint64 EditHistory::memoryBytes() const
{
    std::set<qint64> seen;
    qint64 total = 0;
    auto add = [&](const QImage &img) {
        if (img.isNull())
            return;
        // cacheKey() is the same for images sharing one pixel buffer.
        if (seen.insert(img.cacheKey()).second)
            total += img.sizeInBytes();
    };
    for (const QImage &i : m_undo)
        add(i);
    for (const QImage &i : m_redo)
        add(i);
    return total;
}

} // namespace orvex
