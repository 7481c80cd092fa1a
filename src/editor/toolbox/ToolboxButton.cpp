/*
 * Builds the toolbox's flat picture buttons: each picture is found by name as an SVG among the
 * resources, and the icon size is scaled from 96 pixels per inch through toolboxPx.
 */
#include "editor/toolbox/ToolboxButton.h"

#include <QIcon>
#include <QToolButton>

namespace orvex {

QString toolboxPicturePath(const char *name)
{
    return QStringLiteral(":/toolbox/%1.svg").arg(QLatin1String(name));
}

QToolButton *makeToolboxButton(QWidget *parent, const char *name, const QString &hint, const char *picture,
                               bool checkable, QSize size, int ppi)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(QIcon(toolboxPicturePath(picture)));
    // At 144 PPI the icon is 16 * 144 / 96 = 24 pixels square.
    button->setIconSize(QSize(toolboxPx(ppi, 16), toolboxPx(ppi, 16)));
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    // Tool buttons never take the focus, so keys stay with the toolbox.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(size);
    return button;
}

} // namespace orvex
