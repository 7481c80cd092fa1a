#pragma once

#include "editor/tools/FigureTool.h"

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace orvex {

// The Figure tool's options: the figure kinds, and "..." beside each arrow
// for its options.  It keeps the kind chosen.
class TFigurePanel : public QWidget {
    Q_OBJECT
public:
    TFigurePanel(QWidget *parent, int ppi);

    FigureKind kind() const { return m_kind; }
    // Chooses a kind as a click would, without the click.
    void setKind(FigureKind kind);

    QToolButton *SButtonLine = nullptr, *SButtonArrow1 = nullptr, *SButtonArrow2 = nullptr, *SButtonRec = nullptr,
                *SButtonCircle = nullptr, *SButtonRound = nullptr, *SButtonConfig1 = nullptr, *SButtonConfig2 = nullptr;

signals:
    void arrowOptionsClicked(orvex::FigureKind kind);

private:
    FigureKind m_kind = FigureKind::Line;
    QButtonGroup *m_group = nullptr;
};

} // namespace orvex
