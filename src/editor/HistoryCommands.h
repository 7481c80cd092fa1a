#pragma once

namespace orvex {

class CaptureViewController;

// The toolbox's commands on the capture's history: "Clear rectangle" (the
// selection back to the original pixels), "Clear All", Undo and Redo.  Each
// ends whatever edit is open in the way its command asks, then changes the
// capture, records or moves in the history and refreshes the view.
class HistoryCommands {
public:
    explicit HistoryCommands(CaptureViewController &view) : m_view(view) {}

    void clearRectangle();
    void clearAll();
    void undo();
    void redo();
    // "Clear rectangle" is offered only where it would restore something.
    bool clearRestoresSomething() const;

private:
    CaptureViewController &m_view;
};

} // namespace orvex
