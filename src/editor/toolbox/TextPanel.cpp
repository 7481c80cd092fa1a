/*
 * Builds the Text tool's column of options: single or multi line, the font button, the
 * transparency and border checks, and the back or border colour target. No control takes focus.
 * Only user clicks become the panel's signals, so showState() can set the checks and radio buttons
 * from a ToolboxState without sending anything back. multiLine() reads the line choice directly
 * from its radio button.
 */
#include "editor/toolbox/TextPanel.h"

#include "editor/toolbox/ToolboxButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QToolButton>

namespace orvex {

TTextPanel::TTextPanel(QWidget *parent, int ppi) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelText"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(toolboxPx(ppi, 2), 0, 0, 0);
    layout->setVerticalSpacing(toolboxPx(ppi, 1));
    layout->setHorizontalSpacing(toolboxPx(ppi, 2));
    RadioSingle = new QRadioButton(QStringLiteral("single..."), this);
    RadioSingle->setObjectName(QStringLiteral("RadioSingle"));
    RadioMulti = new QRadioButton(QStringLiteral("multi..."), this);
    RadioMulti->setObjectName(QStringLiteral("RadioMulti"));
    // An exclusive group with ids 0 and 1, so a click leaves exactly one of single and multi
    // checked.
    auto *lines = new QButtonGroup(this);
    lines->addButton(RadioSingle, 0);
    lines->addButton(RadioMulti, 1);
    // Single line, and border checked just below, are the starting choices.
    RadioSingle->setChecked(true);
    BSetFont = new QToolButton(this);
    BSetFont->setObjectName(QStringLiteral("BSetFont"));
    BSetFont->setText(QStringLiteral("Set font"));
    BSetFont->setToolTip(QStringLiteral("Set font"));
    BSetFont->setFocusPolicy(Qt::NoFocus);
    BSetFont->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BSetFont, &QToolButton::clicked, this, &TTextPanel::setFontClicked);
    CheckBox1 = new QCheckBox(QStringLiteral("tran."), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("In/Off transparency"));
    CheckBox2 = new QCheckBox(QStringLiteral("bor."), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setToolTip(QStringLiteral("In/Off border"));
    CheckBox2->setChecked(true);
    Rback = new QRadioButton(QStringLiteral("back"), this);
    Rback->setObjectName(QStringLiteral("Rback"));
    Rborder = new QRadioButton(QStringLiteral("bor."), this);
    Rborder->setObjectName(QStringLiteral("Rborder"));
    // The colour targets share a group, which showState() reaches through Rback->group().
    auto *targets = new QButtonGroup(this);
    targets->addButton(Rback);
    targets->addButton(Rborder);
    for (QRadioButton *r : {Rback, Rborder})
        r->setToolTip(QStringLiteral("Set color"));
    for (QWidget *w : std::initializer_list<QWidget *>{RadioSingle, RadioMulti, CheckBox1, CheckBox2, Rback, Rborder})
        w->setFocusPolicy(Qt::NoFocus);
    // Every control spans both columns in rows 0 to 6, and the stretching row 7 keeps them at the
    // top.
    layout->addWidget(RadioSingle, 0, 0, 1, 2);
    layout->addWidget(RadioMulti, 1, 0, 1, 2);
    layout->addWidget(BSetFont, 2, 0, 1, 2);
    layout->addWidget(CheckBox1, 3, 0, 1, 2);
    layout->addWidget(CheckBox2, 4, 0, 1, 2);
    layout->addWidget(Rback, 5, 0, 1, 2);
    layout->addWidget(Rborder, 6, 0, 1, 2);
    layout->setRowStretch(7, 1);
    // The checks apply when the button is released on them (clicked), not
    // on a change made by code.
    const auto checks = [this] { emit checksClicked(CheckBox1->isChecked(), CheckBox2->isChecked()); };
    connect(CheckBox1, &QCheckBox::clicked, this, checks);
    connect(CheckBox2, &QCheckBox::clicked, this, checks);
    connect(Rback, &QRadioButton::clicked, this, [this] { emit colourTargetChosen(true); });
    connect(Rborder, &QRadioButton::clicked, this, [this] { emit colourTargetChosen(false); });
    // linesChosen carries no value; a receiver reads multiLine() to learn the choice.
    connect(RadioSingle, &QRadioButton::clicked, this, &TTextPanel::linesChosen);
    connect(RadioMulti, &QRadioButton::clicked, this, &TTextPanel::linesChosen);
}

bool TTextPanel::multiLine() const
{
    return RadioMulti->isChecked();
}

void TTextPanel::showState(const ToolboxState &state)
{
    CheckBox1->setChecked(state.transparent);
    CheckBox2->setChecked(state.border);
    Rback->setEnabled(state.rBackEnabled);
    Rborder->setEnabled(state.rBorderEnabled);
    // Both unchecked is a state of its own, which an exclusive group refuses.
    Rback->group()->setExclusive(false);
    // Example: with Rback checked and a state asking for neither, an exclusive group would keep
    // Rback checked; with exclusivity off it unchecks.
    Rback->setChecked(state.rBackChecked);
    Rborder->setChecked(state.rBorderChecked);
    // Exclusivity returns for the user's own clicks. setChecked() emits no clicked(), so nothing
    // here reaches colourTargetChosen or checksClicked.
    Rback->group()->setExclusive(true);
}

} // namespace orvex
