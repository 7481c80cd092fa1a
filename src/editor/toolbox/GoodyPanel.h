#pragma once

#include "effects/EffectKind.h"

#include <QHash>
#include <QWidget>

class QToolButton;

namespace orvex {

// The Goodies tool's options: a button per effect, the "..." beside it when
// the effect has a dialog, and "Transform".  The buttons come from one
// table (GoodyPanel.cpp): a new effect is a row there.
class TGoodyPanel : public QWidget {
    Q_OBJECT
public:
    TGoodyPanel(QWidget *parent, int ppi);

    // A button by its name ("BInv", "BSharpSet", "ButRotate", ...); null
    // for a name the panel does not have.
    QToolButton *button(const QString &name) const { return m_buttons.value(name); }

signals:
    void effectClicked(orvex::EffectKind kind);
    void effectDialogClicked(orvex::EffectKind kind);
    void transformClicked();

private:
    QHash<QString, QToolButton *> m_buttons;
};

} // namespace orvex
