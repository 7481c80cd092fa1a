#pragma once

#include "editor/CaptureViewLogic.h"
#include "editor/tools/ToolboxState.h"

#include <QFrame>

class QButtonGroup;
class QToolButton;

namespace orvex {

// The toolbox's vertical tool bar: zoom, the tools, the eye dropper and
// "Clear rectangle".  One tool button is down at a time.
class TToolButtonPanel : public QFrame {
    Q_OBJECT
public:
    TToolButtonPanel(QWidget *parent, int ppi);

    // Puts the button of `tool` down, without a click.
    void check(EditorTool tool);
    // Clicks the button of a tool as the user would.
    void press(ToolButton button);
    void showEyeDropper(bool enabled, bool on);

    QWidget *ToolBar1 = nullptr;
    QToolButton *ButZoom = nullptr, *ButSelRect = nullptr, *ButPen = nullptr, *ButFigure = nullptr, *ButErase = nullptr,
                *ButStamp = nullptr, *ButText = nullptr, *ButPicture = nullptr, *ButGoody = nullptr, *ButPipi = nullptr,
                *ButClear = nullptr;

signals:
    void toolButtonClicked(orvex::ToolButton button);
    void zoomClicked();
    void eyeDropperClicked();
    void clearRectangleClicked();

private:
    QButtonGroup *m_group = nullptr;
};

// Clear All on the left, Undo and Redo on the right.
class THistoryBar : public QWidget {
    Q_OBJECT
public:
    THistoryBar(QWidget *parent, int ppi);

    QToolButton *ButClearAll = nullptr, *ButUndo = nullptr, *ButRedo = nullptr;

signals:
    void clearAllClicked();
    void undoClicked();
    void redoClicked();
};

} // namespace orvex
