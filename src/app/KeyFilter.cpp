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
};

} // namespace

KeyFilter::KeyFilter(std::function<CommandState()> state, std::function<void(Command)> run, QObject *parent)
    : QObject(parent), m_state(std::move(state)), m_run(std::move(run))
{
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
        if (!key->isAutoRepeat())
            m_ctrlAtPress.insert(key->key(), key->modifiers().testFlag(Qt::ControlModifier));
    }
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType())
        return KeyReleaseShortcuts(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool KeyFilter::KeyReleaseShortcuts(QKeyEvent *event)
{
    const CommandState state = m_state();
    if (!state.keyShortcuts)
        return false;
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) ||
                      event->modifiers().testFlag(Qt::ControlModifier) || m_ctrlAtPress.value(event->key(), false);
    if (!event->isAutoRepeat())
        m_ctrlAtPress.remove(event->key());
    auto later = [this](Command command) { QTimer::singleShot(0, this, [this, command] { m_run(command); }); };
    if (event->key() == Qt::Key_F1) {
        later(Command::Help);
    } else if (event->key() == Qt::Key_Escape) {
        if (abortPrinting && abortPrinting())
            QMessageBox::information(nullptr, QStringLiteral("Tessaly"), QStringLiteral("Printing aborted"),
                                     QMessageBox::Ok);
    } else {
        for (const CtrlKey &k : kCtrlKeys)
            if (k.key == event->key() && ctrl && state.isEnabled(k.item))
                later(menuRow(k.item).command);
    }
    return true;
}

} // namespace orvex
