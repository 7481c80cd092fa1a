/*
 * Turns Enter and Esc in the watched boxes into focus moves. The filter is parented to the dialog
 * and catches both the shortcut check and the key press for these two keys. It swallows both, and
 * on the press alone it focuses the button given to setButtons.
 */
#include "widgets/EnterEscFocus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace orvex {

EnterEscFocus::EnterEscFocus(QWidget *dialog) : QObject(dialog) {}

void EnterEscFocus::setButtons(QWidget *enter, QWidget *escape)
{
    m_enter = enter;
    m_escape = escape;
}

void EnterEscFocus::watch(QWidget *box)
{
    box->installEventFilter(this);
    if (QLineEdit *edit = box->findChild<QLineEdit *>())
        edit->installEventFilter(this);
}

bool EnterEscFocus::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting ShortcutOverride keeps a dialog shortcut on the same key from firing. The focus
    // moves only on KeyPress, so it moves once per press.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QWidget *target = key == Qt::Key_Return || key == Qt::Key_Enter ? m_enter.data()
                          : key == Qt::Key_Escape                       ? m_escape.data()
                                                                        : nullptr;
        if (target) {
            if (event->type() == QEvent::KeyPress)
                target->setFocus(Qt::TabFocusReason);
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvex
