#pragma once

#include "app/CommandState.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>

class QKeyEvent;

namespace orvex {

// Application-wide key releases, seen before any window: F1 and the Ctrl
// letters of the menus run their command when its item is enabled.  Every
// release is swallowed, except while the modal depository takes its keys.
// Undo and Redo are presses, so that a held key repeats them.
class KeyFilter : public QObject {
public:
    KeyFilter(std::function<CommandState()> state, std::function<void(Command)> run, QObject *parent = nullptr);
    ~KeyFilter() override;

    // Esc: a print job in progress is aborted (unset: nothing to abort).
    std::function<bool()> abortPrinting;
    // The Latin letter ('A'..'Z', 0 for none) that the physical key with this
    // native scan code stands for, whatever layout is active (unset: the
    // letter the layout gives is taken as it is).
    std::function<int(quint32)> letterOfKey;
    // Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, when the history allows
    // it as it allows the toolbox's buttons, on presses that reach a window
    // where `editorKeysAt` says the editor's keys apply (unset: nowhere).
    std::function<bool(QObject *target)> editorKeysAt;
    std::function<void(bool redo)> undoRedo;
    // How long a release waits for the press that would make it a repeat.
    int repeatWaitMs = 60;

    bool KeyReleaseShortcuts(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int shortcutKey(const QKeyEvent *event) const;
    bool undoRedoKey(const QKeyEvent *event, QObject *target);

    std::function<CommandState()> m_state;
    std::function<void(Command)> m_run;
    QHash<int, bool> m_ctrlAtPress;
    // The command of the last release, run unless its key goes down again.
    QTimer m_pending;
    int m_pendingKey = 0;
    Command m_pendingCommand = Command::Help;
};

} // namespace orvex
