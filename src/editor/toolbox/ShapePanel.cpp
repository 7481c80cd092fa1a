/*
 * Builds the Select tool's shape buttons and the width panel. The shape buttons come from a table
 * whose pointer-to-member column stores each new button in its field. They sit in an exclusive
 * button group keyed by the shape's enum value, so check() and button() find them through the
 * group. A click reports its own shape through shapeClicked. The width panel's arrows report up
 * and down, and showState() redraws that panel from a ToolboxState.
 */
#include "editor/toolbox/ShapePanel.h"

#include "editor/toolbox/ToolboxButton.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace orvex {

namespace {

// Two by two in the middle of the panel.
struct ShapeButtonRow {
    // The panel field that receives the button made for this row.
    QToolButton *TShapePanel::*button;
    const char *name;
    const char *hint;
    const char *picture;
    SelectionShape shape;
    // Grid cells use columns 1 and 2 of 0..3; the empty outer columns are stretched so the
    // two-by-two block stays centred.
    int gridRow, gridColumn;
};
const ShapeButtonRow kShapeButtons[] = {
    {&TShapePanel::BRectangle, "BRectangle", "Rectangle", "rectangle", SelectionShape::Rectangle, 0, 1},
    {&TShapePanel::BRoundRect, "BRoundRect", "Round rectangle", "roundrect", SelectionShape::RoundRect, 0, 2},
    {&TShapePanel::BEllipse, "BEllipse", "Ellipse", "ellipse", SelectionShape::Ellipse, 1, 1},
    {&TShapePanel::BPolygon, "BPolygon", "Polygon", "polygon", SelectionShape::Polygon, 1, 2},
};

} // namespace

TShapePanel::TShapePanel(QWidget *parent, int ppi) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelSelRect"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(toolboxPx(ppi, 2));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (const ShapeButtonRow &row : kShapeButtons) {
        QToolButton *b = makeToolboxButton(this, row.name, QString::fromLatin1(row.hint), row.picture, true,
                                           QSize(toolboxPx(ppi, 28), toolboxPx(ppi, 26)), ppi);
        this->*row.button = b;
        layout->addWidget(b, row.gridRow, row.gridColumn);
        // The group id is the shape's enum value, which button() casts the same way to look it up.
        m_group->addButton(b, static_cast<int>(row.shape));
        // Each button's lambda holds its own copy of the shape, so each click reports that
        // button's shape.
        connect(b, &QToolButton::clicked, this, [this, s = row.shape] { emit shapeClicked(s); });
    }
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(2, 1);
    // Rectangle is the starting shape; because the group is exclusive, checking one button
    // unchecks the others.
    BRectangle->setChecked(true);
}

void TShapePanel::check(SelectionShape shape)
{
    // setChecked() emits no clicked(), so this sends no shapeClicked; a shape with no button is
    // ignored.
    if (QAbstractButton *b = button(shape))
        b->setChecked(true);
}

QAbstractButton *TShapePanel::button(SelectionShape shape) const
{
    // QButtonGroup::button() returns null for an id that no button was added with.
    return m_group->button(static_cast<int>(shape));
}

TSizePanel::TSizePanel(QWidget *parent, int ppi) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelSize"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(toolboxPx(ppi, 1));
    Panel8 = new QLabel(QStringLiteral("1"), this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setAlignment(Qt::AlignCenter);
    Panel8->setFrameShape(QFrame::StyledPanel);
    Panel8->setFrameShadow(QFrame::Sunken);
    Panel8->setFixedHeight(toolboxPx(ppi, 20));
    // Stretch 1 gives the label all the width the two fixed-size arrows leave.
    layout->addWidget(Panel8, 1);
    SpeedButUp = new QToolButton(this);
    SpeedButUp->setObjectName(QStringLiteral("SpeedButUp"));
    SpeedButUp->setArrowType(Qt::UpArrow);
    SpeedButDown = new QToolButton(this);
    SpeedButDown->setObjectName(QStringLiteral("SpeedButDown"));
    SpeedButDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {SpeedButUp, SpeedButDown}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(toolboxPx(ppi, 18), toolboxPx(ppi, 20));
        layout->addWidget(b);
    }
    connect(SpeedButUp, &QToolButton::clicked, this, &TSizePanel::upClicked);
    connect(SpeedButDown, &QToolButton::clicked, this, &TSizePanel::downClicked);
}

void TSizePanel::showState(const ToolboxState &state)
{
    setVisible(state.panelSizeVisible);
    Panel8->setText(QString::number(state.panel8));
    SpeedButUp->setEnabled(state.upEnabled);
    SpeedButDown->setEnabled(state.downEnabled);
}

} // namespace orvex
