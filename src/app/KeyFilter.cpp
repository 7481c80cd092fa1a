#include "app/KeyFilter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

namespace orvex {

namespace {

// The Ctrl letters and the item whose enabled state they follow.
struct CtrlKey {
    int key;
    MenuItem item;
};
const CtrlKey kCtrlKeys[] = {
    {Qt::Key_U, MenuItem::Undo},
    {Qt::Key_S, MenuItem::SaveItem2},
    {Qt::Key_C, MenuItem::CopyItem2},
    {Qt::Key_V, MenuItem::ItemPaste2},
    {Qt::Key_P, MenuItem::PrintItem2},
    {Qt::Key_M, MenuItem::Sendmail},
    {Qt::Key_D, MenuItem::DepositoryItem1},
    {Qt::Key_T, MenuItem::CopyTextItem},
    {Qt::Key_R, MenuItem::RedactTextItem},
};

} // namespace

KeyFilter::KeyFilter(std::function<CommandState()> state, std::function<void(Command)> run, QObject *parent)
    : QObject(parent), m_state(std::move(state)), m_run(std::move(run))
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, [this] {
        // Asked again: a modal window may have opened in between.
        if (m_state().mayRun(m_pendingCommand))
            m_run(m_pendingCommand);
    });
    qApp->installEventFilter(this);
}

KeyFilter::~KeyFilter()
{
    qApp->removeEventFilter(this);
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Remember whether Ctrl was down when the key went down: people
        // often let go of Ctrl a moment before the letter.
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = shortcutKey(key);
        if (!key->isAutoRepeat() || !m_ctrlAtPress.contains(k))
            m_ctrlAtPress.insert(k, key->modifiers().testFlag(Qt::ControlModifier));
        // The key went down again right after its release: that release was
        // one of a held key's repeats.
        if (m_pending.isActive() && k == m_pendingKey)
            m_pending.stop();
        if (undoRedoKey(key, watched))
            return true;
    }
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType())
        return KeyReleaseShortcuts(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

int KeyFilter::shortcutKey(const QKeyEvent *event) const
{
    // The letters are the keys' places, as printed on a Latin keyboard: a
    // Cyrillic layout sends Cyrillic letters from the same keys.
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || !letterOfKey)
        return key;
    const int letter = letterOfKey(event->nativeScanCode());
    return letter >= 'A' && letter <= 'Z' ? Qt::Key_A + (letter - 'A') : key;
}

bool KeyFilter::undoRedoKey(const QKeyEvent *event, QObject *target)
{
    // Undo and Redo act on the press, and on each of a held key's repeats:
    // holding Ctrl+Z steps back as in any editor.  Their releases are
    // swallowed with the others.
    if (!undoRedo || !editorKeysAt)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::MetaModifier))
        return false;
    const int key = shortcutKey(event);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool undo = key == Qt::Key_Z && !shift;
    const bool redo = key == Qt::Key_Y || (key == Qt::Key_Z && shift);
    if (!undo && !redo)
        return false;
    const CommandState state = m_state();
    if (!state.keyShortcuts || state.modalOpen || !editorKeysAt(target))
        return false;
    if (redo ? state.toolboxRedo : state.toolboxUndo)
        undoRedo(redo);
    return true;
}

bool KeyFilter::KeyReleaseShortcuts(QKeyEvent *event)
{
    const CommandState state = m_state();
    if (!state.keyShortcuts)
        return false;
    // A held key sends a release before every repeated press; only the
    // last, real release acts, so that holding a key acts once.  The
    // toolkit marks a repeat only when the next press is already queued, so
    // a release also waits a moment for that press.
    if (event->isAutoRepeat())
        return true;
    const int key = shortcutKey(event);
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) ||
                      event->modifiers().testFlag(Qt::ControlModifier) || m_ctrlAtPress.value(key, false);
    m_ctrlAtPress.remove(key);
    auto later = [this, key](Command command) {
        if (m_pending.isActive() && m_pendingKey != key) {
            // Another key's command is not held back by this one.
            m_pending.stop();
            const Command earlier = m_pendingCommand;
            QTimer::singleShot(0, this, [this, earlier] {
                if (m_state().mayRun(earlier))
                    m_run(earlier);
            });
        }
        m_pendingKey = key;
        m_pendingCommand = command;
        m_pending.start(repeatWaitMs);
    };
    if (key == Qt::Key_F1) {
        later(Command::Help);
    } else if (key == Qt::Key_Escape) {
        if (abortPrinting && abortPrinting())
            QMessageBox::information(nullptr, QStringLiteral("Tessaly"), QStringLiteral("Printing aborted"),
                                     QMessageBox::Ok);
    } else {
        for (const CtrlKey &k : kCtrlKeys)
            if (k.key == key && ctrl && state.isEnabled(k.item) && state.mayRun(menuRow(k.item).command))
                later(menuRow(k.item).command);
    }
    return true;
}

} // namespace orvex
