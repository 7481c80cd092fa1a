/*
 * Builds the Figure tool's options panel from two tables: a checkable button with a drawn icon for
 * each figure kind, and a "..." button beside each arrow kind. The kind buttons share an exclusive
 * group keyed by the kind's integer value. Each click goes through setKind, which records the
 * kind, checks its button and enables the "..." buttons that arrowConfigButtons allows. The "..."
 * buttons only emit arrowOptionsClicked with their arrow kind. Member pointers in the tables let
 * one loop fill the public button fields.
 */
#include "editor/toolbox/FigurePanel.h"

#include "editor/toolbox/ToolboxButton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

namespace orvex {

namespace {

// Two columns; the "..." buttons sit beside their arrows.
struct FigureButtonRow {
    // The member of TFigurePanel that the constructor stores the new button in.
    QToolButton *TFigurePanel::*button;
    const char *name;
    const char *hint;
    FigureKind kind;
    // The column counts within the two kind columns; the layout puts it one column further right,
    // past the stretch column 0.
    int gridRow, gridColumn;
};
const FigureButtonRow kFigureButtons[] = {
    {&TFigurePanel::SButtonLine, "SButtonLine", "Line", FigureKind::Line, 0, 0},
    {&TFigurePanel::SButtonRec, "SButtonRec", "Rectangle", FigureKind::Rectangle, 0, 1},
    {&TFigurePanel::SButtonArrow1, "SButtonArrow1", "Arrow 1", FigureKind::Arrow1, 1, 0},
    {&TFigurePanel::SButtonArrow2, "SButtonArrow2", "Arrow 2", FigureKind::Arrow2, 2, 0},
    {&TFigurePanel::SButtonCircle, "SButtonCircle", "Ellipse", FigureKind::Ellipse, 3, 0},
    {&TFigurePanel::SButtonRound, "SButtonRound", "Round rectangle", FigureKind::RoundRect, 3, 1},
};

struct ConfigButtonRow {
    QToolButton *TFigurePanel::*button;
    const char *name;
    const char *hint;
    FigureKind kind;
    // Every "..." button goes in layout column 2, right of the arrows, which sit in layout column
    // 1.
    int gridRow;
};
const ConfigButtonRow kConfigButtons[] = {
    {&TFigurePanel::SButtonConfig1, "SButtonConfig1", "Configurate", FigureKind::Arrow1, 1},
    {&TFigurePanel::SButtonConfig2, "SButtonConfig2", "Configuration", FigureKind::Arrow2, 2},
};

// A small picture of a figure kind for its button, `side` units square,
// drawn at `scale` screen pixels per unit.
QPixmap figurePicture(FigureKind kind, int side, int scale)
{
    // The pixmap has side * scale device pixels and a ratio of scale, so it measures side logical
    // units: side 18 at scale 2 gives 36 x 36 pixels shown as 18 x 18.
    QPixmap pm(side * scale, side * scale);
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // m is a 20% margin and e the far coordinate; for side 18, m is 3.6 and e is 14.4.
    const qreal m = side * 0.2, e = side - m;
    // The pen is side / 12 wide but never under 1: 1.5 for side 18.
    p.setPen(QPen(Qt::black, qMax(1.0, side / 12.0)));
    switch (kind) {
    case FigureKind::Line: p.drawLine(QPointF(m, e), QPointF(e, m)); break;
    case FigureKind::Arrow1:
    case FigureKind::Arrow2: {
        p.drawLine(QPointF(m, e), QPointF(e, m));
        // The tip is at the line's top-right end, with two barb points set back along the top and
        // right.
        const QPointF head[3] = {QPointF(e, m), QPointF(e - side * 0.35, m + side * 0.05),
                                 QPointF(e - side * 0.05, m + side * 0.35)};
        // Arrow2 gets a filled triangle head, Arrow1 two open barbs.
        if (kind == FigureKind::Arrow2) {
            p.setBrush(Qt::black);
            p.drawPolygon(head, 3);
        } else {
            p.drawLine(head[0], head[1]);
            p.drawLine(head[0], head[2]);
        }
        break;
    }
    // The box is wider than tall: for side 18 it runs 10.8 across and 7.2 down, from y 5.4.
    case FigureKind::Rectangle: p.drawRect(QRectF(m, m * 1.5, e - m, e - m * 2)); break;
    case FigureKind::Ellipse: p.drawEllipse(QRectF(m, m * 1.5, e - m, e - m * 2)); break;
    // Corners small against the box, so that the straight sides show and
    // the button does not read as a second ellipse at 18 pixels.
    case FigureKind::RoundRect: p.drawRoundedRect(QRectF(m, m * 1.5, e - m, e - m * 2), side / 7.0, side / 7.0); break;
    }
    p.end();
    return pm;
}

// The picture in screen pixels at one to three pixels per unit, so that a
// scaled desktop does not show it enlarged.
QIcon figureIcon(FigureKind kind, int side)
{
    QIcon icon;
    // Three pixmaps at ratios 1 to 3; QIcon picks the one that fits the screen's device pixel
    // ratio.
    for (int scale = 1; scale <= 3; ++scale)
        icon.addPixmap(figurePicture(kind, side, scale));
    return icon;
}

} // namespace

TFigurePanel::TFigurePanel(QWidget *parent, int ppi) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelFigure"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(toolboxPx(ppi, 2));
    m_group = new QButtonGroup(this);
    // Checking one kind button unchecks the one checked before.
    m_group->setExclusive(true);
    const QSize size(toolboxPx(ppi, 28), toolboxPx(ppi, 24));
    const int side = toolboxPx(ppi, 18);
    for (const FigureButtonRow &row : kFigureButtons) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(row.name));
        b->setToolTip(QString::fromLatin1(row.hint));
        b->setIcon(figureIcon(row.kind, side));
        b->setIconSize(QSize(side, side));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(size);
        // The new button is stored in the field named by the table row.
        this->*row.button = b;
        grid->addWidget(b, row.gridRow, row.gridColumn + 1);
        // The id is the kind's integer value, which setKind uses to find the button.
        m_group->addButton(b, static_cast<int>(row.kind));
        // A click goes through setKind so that the "..." buttons follow the new kind.
        connect(b, &QToolButton::clicked, this, [this, kind = row.kind] { setKind(kind); });
    }
    for (const ConfigButtonRow &row : kConfigButtons) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(row.name));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QString::fromLatin1(row.hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(size);
        // Disabled until setKind enables them for an arrow kind.
        b->setEnabled(false);
        this->*row.button = b;
        grid->addWidget(b, row.gridRow, 2);
        connect(b, &QToolButton::clicked, this, [this, kind = row.kind] { emit arrowOptionsClicked(kind); });
    }
    // Stretching columns 0 and 3 centres the buttons; the stretch on row 4 keeps rows 0 to 3 at
    // the top.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    // Line is checked to match the default m_kind; setKind is not called, so both "..." buttons
    // stay disabled.
    SButtonLine->setChecked(true);
}

void TFigurePanel::setKind(FigureKind kind)
{
    m_kind = kind;
    // A kind with no button in the group leaves the checked button as it was.
    if (QAbstractButton *b = m_group->button(static_cast<int>(kind)))
        b->setChecked(true);
    const ArrowConfigButtons configs = arrowConfigButtons(kind);
    SButtonConfig1->setEnabled(configs.config1);
    SButtonConfig2->setEnabled(configs.config2);
}

} // namespace orvex
