#pragma once

#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

namespace orvex {

// Every size of the toolbox is given at 96 pixels per inch and scaled to
// the screen's `ppi`.
inline int toolboxPx(int ppi, int at96)
{
    return at96 * ppi / 96;
}

// The toolbox's pictures, by name, from the resources.
QString toolboxPicturePath(const char *name);

// A flat picture button of the toolbox.
QToolButton *makeToolboxButton(QWidget *parent, const char *name, const QString &hint, const char *picture,
                               bool checkable, QSize size, int ppi);

} // namespace orvex
