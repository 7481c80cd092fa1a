#pragma once

#include "editor/tools/ToolboxState.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;
class QToolButton;

namespace orvex {

// The Text tool's options: one line or many, the font, "tran." and "bor.",
// and whether a palette click colours the back or the border.
class TTextPanel : public QWidget {
    Q_OBJECT
public:
    TTextPanel(QWidget *parent, int ppi);

    bool multiLine() const;
    // The checks and the colour targets as the state has them.
    void showState(const ToolboxState &state);

    QRadioButton *RadioSingle = nullptr, *RadioMulti = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr; // "tran.", "bor."
    QRadioButton *Rback = nullptr, *Rborder = nullptr;
    QToolButton *BSetFont = nullptr;

signals:
    // "tran." or "bor." clicked: both checks as they now stand.
    void checksClicked(bool transparent, bool border);
    // "back" (true) or "bor." (false) chosen for the palette's colour.
    void colourTargetChosen(bool back);
    void linesChosen();
    void setFontClicked();
};

} // namespace orvex
