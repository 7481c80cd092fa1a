#pragma once

#include "document/Selection.h"
#include "editor/tools/ToolboxState.h"

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QToolButton;

namespace orvex {

// The Select tool's options: the selection shapes, two by two.
class TShapePanel : public QWidget {
    Q_OBJECT
public:
    TShapePanel(QWidget *parent, int ppi);

    // Puts the button of `shape` down, without a click.
    void check(SelectionShape shape);
    QAbstractButton *button(SelectionShape shape) const;

    QToolButton *BRectangle = nullptr, *BRoundRect = nullptr, *BEllipse = nullptr, *BPolygon = nullptr;

signals:
    void shapeClicked(orvex::SelectionShape shape);

private:
    QButtonGroup *m_group = nullptr;
};

// The pen or border width with its up and down buttons.
class TSizePanel : public QWidget {
    Q_OBJECT
public:
    TSizePanel(QWidget *parent, int ppi);

    // The width shown, whether the panel shows and which way it can go.
    void showState(const ToolboxState &state);

    QLabel *Panel8 = nullptr;
    QToolButton *SpeedButUp = nullptr, *SpeedButDown = nullptr;

signals:
    void upClicked();
    void downClicked();
};

} // namespace orvex
