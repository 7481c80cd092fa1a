#include "editor/EditorForm.h"

#include "base/ScreenPpi.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/toolbox/Magnifier.h"
#include "editor/toolbox/PictureBox.h"
#include "editor/toolbox/StatusLabel.h"
#include "editor/toolbox/ToolScrollArea.h"
#include "editor/tools/ToolboxPreview.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace orvex {

namespace {

QString picturePath(const char *name)
{
    return QStringLiteral(":/toolbox/%1.svg").arg(QLatin1String(name));
}

} // namespace

TEditorForm::TEditorForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      PPI(screenPpi())
{
    setObjectName(QStringLiteral("EditorForm"));
    setWindowTitle(QStringLiteral("Screen Editor"));
    m_wheelStep = magnifier::wheelStep(QApplication::wheelScrollLines());

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The window's size is set by the collapse button, never by its contents.
    root->setSizeConstraint(QLayout::SetNoConstraint);

    buildZoomPanel();
    buildToolPanel();
    buildStatusPanel();
    root->addWidget(PanelZoom);
    // On a screen too low for the expanded toolbox (a scaled desktop) the
    // tools scroll, so that the status line and its collapse button stay
    // in reach; where it fits this adds nothing.
    Panel2Scroll = new TToolScrollArea(this);
    Panel2Scroll->setObjectName(QStringLiteral("Panel2Scroll"));
    Panel2Scroll->setWidget(Panel2);
    root->addWidget(Panel2Scroll, 1);
    root->addStretch(0);
    root->addWidget(Panel3);

    // Start collapsed with the Select tool and the Rectangle shape.
    Panel2->hide();
    ToolSwitch(Tool::Select);
    showState();
    pressFigureButton(FigureKind::Line);
    setStatusText(QStringLiteral(" Shape"), Qt::AlignLeft);

    const QScreen *screen = QGuiApplication::primaryScreen();
    m_homePosition = (screen ? screen->geometry().topLeft() : QPoint()) + QPoint(px(20), px(20));
    move(m_homePosition);
    applyBounds();
    layout()->activate();
    placeShape2();
}

TEditorForm::~TEditorForm() = default;

// ---------------------------------------------------------------- building

QToolButton *TEditorForm::makeButton(QWidget *parent, const char *name, const QString &hint, const char *picture,
                                     bool checkable, QSize size)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setIcon(QIcon(picturePath(picture)));
    button->setIconSize(QSize(px(16), px(16)));
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    // Tool buttons never take the focus, so keys stay with the toolbox.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(size);
    return button;
}

void TEditorForm::buildZoomPanel()
{
    PanelZoom = new QFrame(this);
    PanelZoom->setObjectName(QStringLiteral("PanelZoom"));
    PanelZoom->setFixedHeight(px(103));
    PanelZoom->resize(px(113), px(103));
    auto *layout = new QVBoxLayout(PanelZoom);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new TPictureBox(PanelZoom, palette().color(QPalette::Window));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setMouseTracking(true);
    Image1->installEventFilter(this);
    layout->addWidget(Image1);
    Shape2 = new TInvertFrame(Image1);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    // The window's width follows the window manager's decorations, so the
    // mark is placed again whenever the magnifier changes size.
    connect(Image1, &TPictureBox::resized, this, &TEditorForm::placeShape2);
}

void TEditorForm::placeShape2()
{
    Shape2->setGeometry(Image1->width() / 2 - 2 * PPI / 96, Image1->height() / 2 + PPI / 96, px(6), px(6));
}

namespace {

// The tool bar's buttons, top to bottom.  A button without a tool button of
// the toolbox rules is not in the tool group: the zoom button opens and
// closes its window whatever the tool, the eye dropper and Clear rectangle
// are enabled by the state.
struct ToolButtonRow {
    QToolButton *TEditorForm::*button;
    const char *name;
    const char *hint;
    const char *picture;
    bool checkable;
    std::optional<EditorTool> tool;
    std::optional<ToolButton> toolButton;
};
const ToolButtonRow kToolButtons[] = {
    {&TEditorForm::ButZoom, "ButZoom", "Zoom", "zoom", true, std::nullopt, std::nullopt},
    {&TEditorForm::ButSelRect, "ButSelRect", "Select shape", "select", true, EditorTool::Select, ToolButton::SelRect},
    {&TEditorForm::ButPen, "ButPen", "Pencil", "pencil", true, EditorTool::Pencil, ToolButton::Pen},
    {&TEditorForm::ButFigure, "ButFigure", "Lines, arrows, rectangles, ellipses", "figure", true, EditorTool::Figure,
     ToolButton::Figure},
    {&TEditorForm::ButErase, "ButErase", "Erase", "erase", true, EditorTool::Erase, ToolButton::Erase},
    {&TEditorForm::ButStamp, "ButStamp", "Stamp", "stamp", true, EditorTool::Stamp, ToolButton::Stamp},
    {&TEditorForm::ButText, "ButText", "Text", "text", true, EditorTool::Text, ToolButton::Text},
    {&TEditorForm::ButPicture, "ButPicture", "Picture", "picture", true, EditorTool::Picture, ToolButton::Picture},
    {&TEditorForm::ButGoody, "ButGoody", "Goodies", "goodies", true, EditorTool::Goodies, ToolButton::Goody},
    {&TEditorForm::ButPipi, "ButPipi", "Eye dropper", "dropper", true, std::nullopt, std::nullopt},
    // Usable only while a part is selected.
    {&TEditorForm::ButClear, "ButClear", "Clear rectangle", "clear", false, std::nullopt, std::nullopt},
};

// The figure kinds, two columns; the "..." buttons sit beside their arrows.
struct FigureButtonRow {
    QToolButton *TEditorForm::*button;
    const char *name;
    const char *hint;
    FigureKind kind;
    int gridRow, gridColumn;
};
const FigureButtonRow kFigureButtons[] = {
    {&TEditorForm::SButtonLine, "SButtonLine", "Line", FigureKind::Line, 0, 0},
    {&TEditorForm::SButtonRec, "SButtonRec", "Rectangle", FigureKind::Rectangle, 0, 1},
    {&TEditorForm::SButtonArrow1, "SButtonArrow1", "Arrow 1", FigureKind::Arrow1, 1, 0},
    {&TEditorForm::SButtonArrow2, "SButtonArrow2", "Arrow 2", FigureKind::Arrow2, 2, 0},
    {&TEditorForm::SButtonCircle, "SButtonCircle", "Ellipse", FigureKind::Ellipse, 3, 0},
    {&TEditorForm::SButtonRound, "SButtonRound", "Round rectangle", FigureKind::RoundRect, 3, 1},
};

// The Goodies panel: an effect button per row, its "..." beside it when the
// effect has a dialog.  "Transform" opens a window of its own.
struct GoodyButtonRow {
    const char *name;
    const char *hint;
    const char *caption;
    const char *configName; // null: no dialog
    std::optional<EffectKind> effect;
};
const GoodyButtonRow kGoodyButtons[] = {
    {"BInv", "Inverse", "Inverse", nullptr, EffectKind::Inverse},
    {"BGrey", "Grey", "Grey", nullptr, EffectKind::Grey},
    {"BSharp", "Sharpness ", "Sharp", "BSharpSet", EffectKind::Sharpness},
    {"BGauss", "Smooth", "Smooth", "BGaussSet", EffectKind::Smooth},
    {"BRelief", "Relief", "Relief", "BReliefSet", EffectKind::Relief},
    {"BRgb", "RGB", "RGB", "BRgbSet", EffectKind::Rgb},
    {"BHls", "HLS", "HLS", "BHlsSet", EffectKind::Hls},
    {"BBlend", "Alpha Blend", "Blend", "BBlendSet", EffectKind::ColorBlend},
    {"BGcorr", "Gamma", "Gamma", "BGcorrSet", EffectKind::Gamma},
    {"BPixelate", "Pixelate", "Pixelate", "BPixelateSet", EffectKind::Pixelate},
    {"BRedact", "Redact", "Redact", "BRedactSet", EffectKind::Redact},
    {"ButRotate", "Transform", "Transform", nullptr, std::nullopt},
};

// A small picture of a figure kind for its button, `side` units square,
// drawn at `scale` screen pixels per unit.
QPixmap figurePicture(FigureKind kind, int side, int scale)
{
    QPixmap pm(side * scale, side * scale);
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal m = side * 0.2, e = side - m;
    p.setPen(QPen(Qt::black, qMax(1.0, side / 12.0)));
    switch (kind) {
    case FigureKind::Line: p.drawLine(QPointF(m, e), QPointF(e, m)); break;
    case FigureKind::Arrow1:
    case FigureKind::Arrow2: {
        p.drawLine(QPointF(m, e), QPointF(e, m));
        const QPointF head[3] = {QPointF(e, m), QPointF(e - side * 0.35, m + side * 0.05),
                                 QPointF(e - side * 0.05, m + side * 0.35)};
        if (kind == FigureKind::Arrow2) {
            p.setBrush(Qt::black);
            p.drawPolygon(head, 3);
        } else {
            p.drawLine(head[0], head[1]);
            p.drawLine(head[0], head[2]);
        }
        break;
    }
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
    for (int scale = 1; scale <= 3; ++scale)
        icon.addPixmap(figurePicture(kind, side, scale));
    return icon;
}

// The palette: hues left to right, light to dark top to bottom, greys in the
// last columns.  The greys come in eight bands from white to black, so that
// white and black are as easy to hit as any other colour.
void paintPalette(QImage &image)
{
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0)
        return;
    constexpr int kGreyBands = 8;
    const int greys = qMax(1, w / 10);
    const int hues = qMax(1, w - greys);
    for (int y = 0; y < h; ++y) {
        const qreal lightness = h > 1 ? 0.95 - 0.9 * y / (h - 1) : 0.5;
        const int band = std::min(kGreyBands - 1, y * kGreyBands / h);
        const int grey = 255 - band * 255 / (kGreyBands - 1);
        for (int x = 0; x < w; ++x) {
            const QRgb c = x < hues ? QColor::fromHslF(qreal(x) / hues, 1.0, lightness).rgb() : qRgb(grey, grey, grey);
            image.setPixel(x, y, c | 0xFF000000u);
        }
    }
}

// The selection shapes, two by two in the middle of their panel.
struct ShapeButtonRow {
    QToolButton *TEditorForm::*button;
    const char *name;
    const char *hint;
    const char *picture;
    SelectionShape shape;
    int gridRow, gridColumn;
};
const ShapeButtonRow kShapeButtons[] = {
    {&TEditorForm::BRectangle, "BRectangle", "Rectangle", "rectangle", SelectionShape::Rectangle, 0, 1},
    {&TEditorForm::BRoundRect, "BRoundRect", "Round rectangle", "roundrect", SelectionShape::RoundRect, 0, 2},
    {&TEditorForm::BEllipse, "BEllipse", "Ellipse", "ellipse", SelectionShape::Ellipse, 1, 1},
    {&TEditorForm::BPolygon, "BPolygon", "Polygon", "polygon", SelectionShape::Polygon, 1, 2},
};

// The history bar: Clear All on the left, Undo and Redo on the right.
struct HistoryButtonRow {
    QToolButton *TEditorForm::*button;
    const char *name;
    const char *hint;
    const char *picture;
    void (TEditorForm::*signal)();
    bool enabled;
};
const HistoryButtonRow kHistoryButtons[] = {
    {&TEditorForm::ButClearAll, "ButClearAll", "Clear All", "clearall", &TEditorForm::clearAllClicked, true},
    {&TEditorForm::ButUndo, "ButUndo", "Undo", "undo", &TEditorForm::undoClicked, false},
    {&TEditorForm::ButRedo, "ButRedo", "Redo", "redo", &TEditorForm::redoClicked, false},
};

} // namespace

void TEditorForm::buildToolPanel()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panel2Layout = new QHBoxLayout(Panel2);
    panel2Layout->setContentsMargins(px(1), px(2), px(1), px(2));
    panel2Layout->setSpacing(px(2));

    // Left: the vertical tool bar.
    CoolBar1 = new QFrame(Panel2);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameShape(QFrame::StyledPanel);
    CoolBar1->setFrameShadow(QFrame::Raised);
    auto *coolLayout = new QVBoxLayout(CoolBar1);
    coolLayout->setContentsMargins(px(1), px(1), px(1), px(1));
    ToolBar1 = new QWidget(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    coolLayout->addWidget(ToolBar1);
    coolLayout->addStretch(1);
    auto *toolLayout = new QVBoxLayout(ToolBar1);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    m_toolGroup = new QButtonGroup(this);
    m_toolGroup->setExclusive(true);
    for (const ToolButtonRow &row : kToolButtons) {
        QToolButton *b = makeButton(ToolBar1, row.name, QString::fromLatin1(row.hint), row.picture, row.checkable,
                                    QSize(px(24), px(23)));
        this->*row.button = b;
        toolLayout->addWidget(b);
        if (row.tool)
            m_toolGroup->addButton(b, static_cast<int>(*row.tool));
        b->setEnabled(row.toolButton.has_value());
        if (row.toolButton)
            connect(b, &QToolButton::clicked, this, [this, tb = *row.toolButton] { ToolButtonClick(tb); });
    }
    connect(ButClear, &QToolButton::clicked, this, &TEditorForm::clearRectangleClicked);
    ButZoom->setEnabled(true);
    connect(ButZoom, &QToolButton::clicked, this, &TEditorForm::zoomClicked);
    connect(ButPipi, &QToolButton::clicked, this, [this] {
        toggleEyeDropper(m_state);
        showState();
        emit eyeDropperToggled(m_state.eyeDropperOn);
    });

    // Right: preview, option panel of the tool, and the history buttons.
    Panel5 = new QWidget(Panel2);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *panel5Layout = new QVBoxLayout(Panel5);
    panel5Layout->setContentsMargins(0, 0, 0, 0);
    panel5Layout->setSpacing(px(4));

    Panel9 = new QFrame(Panel5);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setFrameShape(QFrame::StyledPanel);
    Panel9->setFrameShadow(QFrame::Sunken);
    auto *panel9Layout = new QVBoxLayout(Panel9);
    panel9Layout->setContentsMargins(px(1), px(1), px(1), px(1));
    Image3 = new TPictureBox(Panel9, Qt::white);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setToolTip(QStringLiteral("Line(border) preview"));
    Image3->setDeviceResolution(true);
    Image3->setFixedHeight(px(30));
    panel9Layout->addWidget(Image3);
    panel5Layout->addWidget(Panel9);
    buildSizePanel(Panel5);
    panel5Layout->addWidget(PanelSize);

    PanelSelRect = new QWidget(Panel5);
    PanelSelRect->setObjectName(QStringLiteral("PanelSelRect"));
    auto *shapeLayout = new QGridLayout(PanelSelRect);
    shapeLayout->setContentsMargins(0, 0, 0, 0);
    shapeLayout->setSpacing(px(2));
    m_shapeGroup = new QButtonGroup(this);
    m_shapeGroup->setExclusive(true);
    for (const ShapeButtonRow &shape : kShapeButtons) {
        QToolButton *b = makeButton(PanelSelRect, shape.name, QString::fromLatin1(shape.hint), shape.picture, true,
                                    QSize(px(28), px(26)));
        this->*shape.button = b;
        shapeLayout->addWidget(b, shape.gridRow, shape.gridColumn);
        m_shapeGroup->addButton(b, static_cast<int>(shape.shape));
        connect(b, &QToolButton::clicked, this, [this, s = shape.shape] { ShapeButtonClick(s); });
    }
    shapeLayout->setColumnStretch(0, 1);
    shapeLayout->setColumnStretch(3, 1);
    shapeLayout->setRowStretch(2, 1);
    BRectangle->setChecked(true);
    panel5Layout->addWidget(PanelSelRect, 1);
    m_optionPanels.insert(Tool::Select, PanelSelRect);
    buildFigurePanel(Panel5);
    buildTextPanel(Panel5);
    buildImagePanel(Panel5);
    buildGoodyPanel(Panel5);
    const std::pair<Tool, QWidget *> optionPanels[] = {
        {Tool::Figure, PanelFigure}, {Tool::Text, PanelText}, {Tool::Picture, PanelImage}, {Tool::Goodies, PanelGoody}};
    for (const auto &[tool, panel] : optionPanels) {
        panel5Layout->addWidget(panel, 1);
        m_optionPanels.insert(tool, panel);
    }
    // Pencil, Erase and Stamp have no option panel; the space stays empty.
    panel5Layout->addStretch(0);

    ToolBar2 = new QWidget(Panel5);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    auto *historyLayout = new QHBoxLayout(ToolBar2);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->setSpacing(0);
    for (const HistoryButtonRow &row : kHistoryButtons) {
        QToolButton *b = makeButton(ToolBar2, row.name, QString::fromLatin1(row.hint), row.picture, false,
                                    QSize(px(24), px(23)));
        this->*row.button = b;
        historyLayout->addWidget(b);
        if (row.button == &TEditorForm::ButClearAll)
            historyLayout->addStretch(1);
        b->setEnabled(row.enabled);
        connect(b, &QToolButton::clicked, this, row.signal);
    }
    panel5Layout->addWidget(ToolBar2);

    auto *upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(px(2));
    upper->addWidget(CoolBar1);
    upper->addWidget(Panel5, 1);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(2));
    column->addLayout(upper, 1);
    buildPalette(Panel2);
    column->addWidget(Panel7);
    panel2Layout->addLayout(column, 1);
}

void TEditorForm::buildSizePanel(QWidget *parent)
{
    PanelSize = new QWidget(parent);
    PanelSize->setObjectName(QStringLiteral("PanelSize"));
    auto *layout = new QHBoxLayout(PanelSize);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(1));
    Panel8 = new QLabel(QStringLiteral("1"), PanelSize);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setAlignment(Qt::AlignCenter);
    Panel8->setFrameShape(QFrame::StyledPanel);
    Panel8->setFrameShadow(QFrame::Sunken);
    Panel8->setFixedHeight(px(20));
    layout->addWidget(Panel8, 1);
    SpeedButUp = new QToolButton(PanelSize);
    SpeedButUp->setObjectName(QStringLiteral("SpeedButUp"));
    SpeedButUp->setArrowType(Qt::UpArrow);
    SpeedButDown = new QToolButton(PanelSize);
    SpeedButDown->setObjectName(QStringLiteral("SpeedButDown"));
    SpeedButDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {SpeedButUp, SpeedButDown}) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(px(18), px(20));
        layout->addWidget(b);
    }
    connect(SpeedButUp, &QToolButton::clicked, this, [this] {
        const PreviewKind preview = widthUp(m_state);
        showState();
        drawPreview(preview);
    });
    connect(SpeedButDown, &QToolButton::clicked, this, [this] {
        const PreviewKind preview = widthDown(m_state);
        showState();
        drawPreview(preview);
    });
}

void TEditorForm::buildFigurePanel(QWidget *parent)
{
    PanelFigure = new QWidget(parent);
    PanelFigure->setObjectName(QStringLiteral("PanelFigure"));
    auto *grid = new QGridLayout(PanelFigure);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(px(2));
    m_figureGroup = new QButtonGroup(this);
    m_figureGroup->setExclusive(true);
    const QSize size(px(28), px(24));
    for (const FigureButtonRow &row : kFigureButtons) {
        auto *b = new QToolButton(PanelFigure);
        b->setObjectName(QLatin1String(row.name));
        b->setToolTip(QString::fromLatin1(row.hint));
        b->setIcon(figureIcon(row.kind, px(18)));
        b->setIconSize(QSize(px(18), px(18)));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(size);
        this->*row.button = b;
        grid->addWidget(b, row.gridRow, row.gridColumn + 1);
        m_figureGroup->addButton(b, static_cast<int>(row.kind));
        connect(b, &QToolButton::clicked, this, [this, kind = row.kind] { pressFigureButton(kind); });
    }
    const std::pair<QToolButton * TEditorForm::*, const char *> configs[] = {
        {&TEditorForm::SButtonConfig1, "Configurate"}, {&TEditorForm::SButtonConfig2, "Configuration"}};
    int configRow = 1;
    for (const auto &[member, hint] : configs) {
        auto *b = new QToolButton(PanelFigure);
        b->setObjectName(configRow == 1 ? QStringLiteral("SButtonConfig1") : QStringLiteral("SButtonConfig2"));
        b->setText(QStringLiteral("..."));
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(size);
        b->setEnabled(false);
        this->*member = b;
        grid->addWidget(b, configRow, 2);
        const FigureKind kind = configRow == 1 ? FigureKind::Arrow1 : FigureKind::Arrow2;
        connect(b, &QToolButton::clicked, this, [this, kind] { emit arrowOptionsClicked(kind); });
        ++configRow;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    SButtonLine->setChecked(true);
}

void TEditorForm::buildTextPanel(QWidget *parent)
{
    PanelText = new QWidget(parent);
    PanelText->setObjectName(QStringLiteral("PanelText"));
    auto *layout = new QGridLayout(PanelText);
    layout->setContentsMargins(px(2), 0, 0, 0);
    layout->setVerticalSpacing(px(1));
    layout->setHorizontalSpacing(px(2));
    RadioSingle = new QRadioButton(QStringLiteral("single..."), PanelText);
    RadioSingle->setObjectName(QStringLiteral("RadioSingle"));
    RadioMulti = new QRadioButton(QStringLiteral("multi..."), PanelText);
    RadioMulti->setObjectName(QStringLiteral("RadioMulti"));
    auto *lines = new QButtonGroup(PanelText);
    lines->addButton(RadioSingle, 0);
    lines->addButton(RadioMulti, 1);
    RadioSingle->setChecked(true);
    BSetFont = new QToolButton(PanelText);
    BSetFont->setObjectName(QStringLiteral("BSetFont"));
    BSetFont->setText(QStringLiteral("Set font"));
    BSetFont->setToolTip(QStringLiteral("Set font"));
    BSetFont->setFocusPolicy(Qt::NoFocus);
    BSetFont->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BSetFont, &QToolButton::clicked, this, &TEditorForm::setFontClicked);
    CheckBox1 = new QCheckBox(QStringLiteral("tran."), PanelText);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("In/Off transparency"));
    CheckBox2 = new QCheckBox(QStringLiteral("bor."), PanelText);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setToolTip(QStringLiteral("In/Off border"));
    CheckBox2->setChecked(true);
    Rback = new QRadioButton(QStringLiteral("back"), PanelText);
    Rback->setObjectName(QStringLiteral("Rback"));
    Rborder = new QRadioButton(QStringLiteral("bor."), PanelText);
    Rborder->setObjectName(QStringLiteral("Rborder"));
    auto *targets = new QButtonGroup(PanelText);
    targets->addButton(Rback);
    targets->addButton(Rborder);
    for (QRadioButton *r : {Rback, Rborder})
        r->setToolTip(QStringLiteral("Set color"));
    for (QWidget *w : std::initializer_list<QWidget *>{RadioSingle, RadioMulti, CheckBox1, CheckBox2, Rback, Rborder})
        w->setFocusPolicy(Qt::NoFocus);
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
    connect(CheckBox1, &QCheckBox::clicked, this, &TEditorForm::textCheckClicked);
    connect(CheckBox2, &QCheckBox::clicked, this, &TEditorForm::textCheckClicked);
    connect(Rback, &QRadioButton::clicked, this, [this] {
        m_state.rBackChecked = true;
        m_state.rBorderChecked = false;
    });
    connect(Rborder, &QRadioButton::clicked, this, [this] {
        m_state.rBorderChecked = true;
        m_state.rBackChecked = false;
    });
    connect(RadioSingle, &QRadioButton::clicked, this, [this] { drawPreview(PreviewKind::Text); });
    connect(RadioMulti, &QRadioButton::clicked, this, [this] { drawPreview(PreviewKind::Text); });
}

void TEditorForm::textCheckClicked()
{
    m_state.transparent = CheckBox1->isChecked();
    m_state.border = CheckBox2->isChecked();
    textChecksChanged(m_state);
    showState();
    drawPreview(PreviewKind::Text);
    emit textBoxChanged(TextBoxChange::Checks);
}

void TEditorForm::buildImagePanel(QWidget *parent)
{
    PanelImage = new QWidget(parent);
    PanelImage->setObjectName(QStringLiteral("PanelImage"));
    auto *layout = new QGridLayout(PanelImage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(2));
    BSelectImage = new QToolButton(PanelImage);
    BSelectImage->setObjectName(QStringLiteral("BSelectImage"));
    BSelectImage->setText(QStringLiteral("..."));
    BSelectImage->setToolTip(QStringLiteral("Select picture"));
    BSelectImage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BSelectImage, &QToolButton::clicked, this, &TEditorForm::selectPictureClicked);
    ComboBox1 = new QComboBox(PanelImage);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("normal"), QStringLiteral("horizontal"), QStringLiteral("vertical"),
                         QStringLiteral("horiz/vert")});
    ComboBox1->setEnabled(false);
    ComboBox1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(ComboBox1, &QComboBox::activated, this, &TEditorForm::mirrorChosen);
    BBlendPic = new QToolButton(PanelImage);
    BBlendPic->setObjectName(QStringLiteral("BBlendPic"));
    BBlendPic->setText(QStringLiteral("Blend"));
    BBlendPic->setToolTip(QStringLiteral("Blend"));
    BBlendPic->setEnabled(false);
    BBlendPic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BBlendPic, &QToolButton::clicked, this, &TEditorForm::blendPictureClicked);
    BBlendPicSet = new QToolButton(PanelImage);
    BBlendPicSet->setObjectName(QStringLiteral("BBlendPicSet"));
    BBlendPicSet->setText(QStringLiteral("..."));
    BBlendPicSet->setToolTip(QStringLiteral("Configuration"));
    connect(BBlendPicSet, &QToolButton::clicked, this, &TEditorForm::blendPictureSetClicked);
    for (QWidget *w : std::initializer_list<QWidget *>{BSelectImage, BBlendPic, BBlendPicSet})
        w->setFocusPolicy(Qt::NoFocus);
    // The flip box keeps the focus it gets from a click, so that Enter
    // commits and Esc, Delete or "." drop the picture while it is chosen.
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(BSelectImage, 0, 0, 1, 2);
    layout->addWidget(ComboBox1, 1, 0, 1, 2);
    layout->addWidget(BBlendPic, 2, 0);
    layout->addWidget(BBlendPicSet, 2, 1);
    layout->setRowStretch(3, 1);
}

void TEditorForm::buildGoodyPanel(QWidget *parent)
{
    PanelGoody = new QWidget(parent);
    PanelGoody->setObjectName(QStringLiteral("PanelGoody"));
    auto *layout = new QGridLayout(PanelGoody);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int r = 0;
    auto add = [&](const char *name, const char *hint, const char *caption, int column, int span,
                   const std::function<void()> &clicked) {
        auto *b = new QToolButton(PanelGoody);
        b->setObjectName(QLatin1String(name));
        b->setText(QLatin1String(caption));
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(px(19));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(b, r, column, 1, span);
        goodyButtons.insert(QLatin1String(name), b);
        connect(b, &QToolButton::clicked, this, clicked);
        return b;
    };
    for (const GoodyButtonRow &row : kGoodyButtons) {
        const std::optional<EffectKind> effect = row.effect;
        add(row.name, row.hint, row.caption, 0, row.configName ? 1 : 2, [this, effect] {
            if (effect)
                emit effectClicked(*effect);
            else
                emit transformClicked();
        });
        if (row.configName && effect)
            add(row.configName, "Configuration", "...", 1, 1, [this, effect] {
                emit effectDialogClicked(*effect);
            })->setFixedWidth(px(20));
        ++r;
    }
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(r, 1);
}

void TEditorForm::buildPalette(QWidget *parent)
{
    Panel7 = new QFrame(parent);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setFrameShape(QFrame::StyledPanel);
    Panel7->setFrameShadow(QFrame::Sunken);
    Panel7->setFixedHeight(px(44));
    auto *layout = new QHBoxLayout(Panel7);
    // The swatch's home is right of the palette, not over it: every colour
    // of the palette, its greys included, stays in reach of the pointer.
    layout->setContentsMargins(px(1), px(1), px(18) + px(2) * 2, px(1));
    Palett = new TPictureBox(Panel7, Qt::white);
    Palett->setObjectName(QStringLiteral("Palett"));
    Palett->setDeviceResolution(true);
    Palett->setMouseTracking(true);
    Palett->installEventFilter(this);
    layout->addWidget(Palett);
    connect(Palett, &TPictureBox::resized, this, [this] {
        paintPalette(Palett->canvas());
        Palett->update();
        placeSwatchHome();
    });
    PColor = new QFrame(Panel7);
    PColor->setObjectName(QStringLiteral("PColor"));
    PColor->setFrameShape(QFrame::Box);
    PColor->setFixedSize(px(18), px(18));
    auto *swatchLayout = new QHBoxLayout(PColor);
    swatchLayout->setContentsMargins(px(1), px(1), px(1), px(1));
    Image4 = new TPictureBox(PColor, Qt::black);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->installEventFilter(this);
    swatchLayout->addWidget(Image4);
}

void TEditorForm::placeSwatchHome()
{
    PColor->move(Panel7->width() - PColor->width() - px(2), px(2));
    PColor->raise();
}

void TEditorForm::buildStatusPanel()
{
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setFrameShadow(QFrame::Sunken);
    Panel3->setFixedHeight(px(20));
    auto *layout = new QHBoxLayout(Panel3);
    layout->setContentsMargins(px(1), 0, px(1), 0);
    layout->setSpacing(px(2));
    // " Line and others" is wider than the line at 96 PPI: the label shrinks its font to fit.
    StatusCaption = new TStatusLabel(Panel3);
    StatusCaption->setObjectName(QStringLiteral("StatusCaption"));
    StatusCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(StatusCaption, 1);
    ProgressB = new QProgressBar(Panel3);
    ProgressB->setObjectName(QStringLiteral("ProgressB"));
    ProgressB->setRange(0, 100);
    ProgressB->setValue(0);
    ProgressB->setTextVisible(false);
    ProgressB->setFixedHeight(px(12));
    ProgressB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ProgressB->hide();
    layout->addWidget(ProgressB, 2);
    SpeedButShowEditor = makeButton(Panel3, "SpeedButShowEditor", QStringLiteral("Editor"), "expand", false,
                                    QSize(px(18), px(17)));
    layout->addWidget(SpeedButShowEditor);
    connect(SpeedButShowEditor, &QToolButton::clicked, this, &TEditorForm::SpeedButShowEditorClick);
}

// ---------------------------------------------------------------- size

bool TEditorForm::isExpanded() const
{
    return !Panel2->isHidden();
}

QSize TEditorForm::boundsSize() const
{
    return QSize(px(114), px(isExpanded() ? 468 : 152));
}

// The sizes are those of the whole window, as the user sees it.  Qt sizes
// the client area, so the window manager's decorations are taken off once
// they are known (after the window is first mapped).
void TEditorForm::applyBounds()
{
    const QWindow *window = windowHandle();
    const QMargins margins = window ? window->frameMargins() : QMargins();
    m_fittedMargins = margins;
    Panel2Scroll->setVisible(isExpanded());
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shownOn ? shownOn->availableGeometry() : QRect();
    const QSize outer = fittedBoundsSize(boundsSize(), available.size());
    setFixedSize(qMax(1, outer.width() - margins.left() - margins.right()),
                 qMax(1, outer.height() - margins.top() - margins.bottom()));
    // Some window managers (icewm) place a new window by its client area
    // rather than by its frame; once the frame is known, put the frame where
    // it was asked to be.  Later the user's placement is kept, as long as
    // the window stays on the screen.
    if (!m_framePlaced && !margins.isNull()) {
        m_framePlaced = true;
        move(m_homePosition);
    }
    if (available.isValid()) {
        const QPoint at = keptOnScreen(QRect(pos(), outer), available);
        if (at != pos())
            move(at);
    }
}

QSize TEditorForm::fittedBoundsSize(QSize asked, QSize available) const
{
    if (available.isEmpty() || asked.height() <= available.height())
        return asked;
    // Lower than asked: the tools scroll, and the window widens by the
    // scroll bar so that they keep their room.
    QSize fitted(asked.width(), available.height());
    if (isExpanded())
        fitted.rwidth() += Panel2Scroll->verticalScrollBar()->sizeHint().width();
    return fitted;
}

QPoint TEditorForm::keptOnScreen(QRect frame, QRect available)
{
    QPoint at = frame.topLeft();
    if (frame.right() > available.right())
        at.setX(available.right() - frame.width() + 1);
    if (frame.bottom() > available.bottom())
        at.setY(available.bottom() - frame.height() + 1);
    at.setX(std::max(at.x(), available.left()));
    at.setY(std::max(at.y(), available.top()));
    return at;
}

void TEditorForm::SpeedButShowEditorClick()
{
    if (isExpanded()) {
        Panel2->hide();
        SpeedButShowEditor->setIcon(QIcon(picturePath("expand")));
    } else {
        Panel2->show();
        SpeedButShowEditor->setIcon(QIcon(picturePath("collapse")));
    }
    applyBounds();
    update();
}

// ---------------------------------------------------------------- status

void TEditorForm::setStatusText(const QString &text, Qt::Alignment alignment)
{
    StatusCaption->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    StatusCaption->setText(text);
}

void TEditorForm::setStatusHint(const QString &hint)
{
    Panel3->setToolTip(hint);
}

QString TEditorForm::statusText() const
{
    return StatusCaption->text();
}

Qt::Alignment TEditorForm::statusAlignment() const
{
    return StatusCaption->alignment() & Qt::AlignHorizontal_Mask;
}

// ---------------------------------------------------------------- magnifier

void TEditorForm::setMagnifierSource(const QImage *source)
{
    m_magnifierSource = source;
}

void TEditorForm::setMagnifierBackground(QRgb colour)
{
    m_magnifierBackground = colour | 0xFF000000u;
}

void TEditorForm::refreshMagnifier(int x, int y)
{
    m_magnifierPoint = QPoint(x, y);
    m_magnifierPointKnown = true;
    if (!m_magnifierSource || Image1->canvas().isNull())
        return;
    magnifier::magnifyInto(Image1->canvas(), *m_magnifierSource, m_magnifierPoint, m_magnifierLevel,
                           m_magnifierBackground);
    Image1->update();
}

void TEditorForm::setMagnifierLevel(int level)
{
    m_magnifierLevel = std::clamp(level, magnifier::MinLevel, magnifier::MaxLevel);
}

const QImage &TEditorForm::magnifierPicture() const
{
    return Image1->picture();
}

void TEditorForm::FormMouseWheel(int delta)
{
    const int level = magnifier::levelAfterWheel(m_magnifierLevel, delta, m_wheelStep);
    if (level != m_magnifierLevel) {
        m_magnifierLevel = level;
        if (m_magnifierPointKnown)
            refreshMagnifier(m_magnifierPoint.x(), m_magnifierPoint.y());
    }
    update();
}

void TEditorForm::Image1MouseMove()
{
    m_magnifierLevel = 0;
    if (!isActiveWindow())
        activateWindow();
}

// ---------------------------------------------------------------- tools

void TEditorForm::ToolSwitch(Tool tool)
{
    m_tool = tool;
    for (auto it = m_optionPanels.cbegin(); it != m_optionPanels.cend(); ++it)
        it.value()->setVisible(it.key() == tool);
    if (QAbstractButton *button = m_toolGroup->button(static_cast<int>(tool)))
        button->setChecked(true);
}

void TEditorForm::ButSelRectClick()
{
    ToolButtonClick(ToolButton::SelRect);
}

void TEditorForm::ToolButtonClick(ToolButton button)
{
    const ToolSwitchSteps steps = switchTool(m_state, button);
    if (steps.statusHintOff)
        Panel3->setToolTip(QString());
    if (steps.disableClear)
        ButClear->setEnabled(false);
    ToolSwitch(m_state.tool);
    showState();
    setStatusText(steps.status, Qt::AlignLeft);
    drawPreview(steps.preview);
    if (steps.swatchFromPenColor)
        showSwatchColour(m_state.PenColor);
    if (steps.disableBlend) {
        BBlendPic->setEnabled(false);
        BBlendPicSet->setEnabled(false);
    }
    emit toolSwitched(steps);
    emit toolChanged(m_state.tool);
}

void TEditorForm::pressToolButton(ToolButton button)
{
    for (const ToolButtonRow &row : kToolButtons)
        if (row.toolButton == button)
            (this->*row.button)->click();
}

void TEditorForm::pressFigureButton(FigureKind kind)
{
    m_figureKind = kind;
    if (QAbstractButton *b = m_figureGroup->button(static_cast<int>(kind)))
        b->setChecked(true);
    const ArrowConfigButtons configs = arrowConfigButtons(kind);
    SButtonConfig1->setEnabled(configs.config1);
    SButtonConfig2->setEnabled(configs.config2);
}

// The controls that mirror the toolbox state.
void TEditorForm::showState()
{
    const ToolboxState &s = m_state;
    ButPipi->setEnabled(s.pipiEnabled);
    ButPipi->setChecked(s.eyeDropperOn);
    PanelSize->setVisible(s.panelSizeVisible);
    Panel8->setText(QString::number(s.panel8));
    SpeedButUp->setEnabled(s.upEnabled);
    SpeedButDown->setEnabled(s.downEnabled);
    CheckBox1->setChecked(s.transparent);
    CheckBox2->setChecked(s.border);
    Rback->setEnabled(s.rBackEnabled);
    Rborder->setEnabled(s.rBorderEnabled);
    // Both unchecked is a state of its own, which an exclusive group refuses.
    Rback->group()->setExclusive(false);
    Rback->setChecked(s.rBackChecked);
    Rborder->setChecked(s.rBorderChecked);
    Rback->group()->setExclusive(true);
    PColor->setVisible(s.swatchVisible);
    Palett->setCursor(s.paletteActive ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

TextStyle TEditorForm::textStyle() const
{
    TextStyle style;
    style.font = m_textFont;
    style.textColour = m_textColour;
    style.multiLine = RadioMulti->isChecked();
    style.transparent = m_state.transparent;
    style.border = m_state.border;
    style.borderColour = m_state.TextBorderColor;
    style.backColour = m_state.TextBackColor;
    style.borderWidth = m_state.TextBorderWidth;
    return style;
}

void TEditorForm::drawPreview(PreviewKind kind)
{
    const QSize size = Image3->canvas().size();
    switch (kind) {
    case PreviewKind::Unchanged: return;
    case PreviewKind::Cleared:
    case PreviewKind::Stamp: Image3->clear(); break;
    case PreviewKind::Line: Image3->setPicture(linePreview(size, 0xFFFFFFFFu, pen(), Image3->pixelScale())); break;
    case PreviewKind::Text:
        Image3->setPicture(textPreview(size, 0xFFFFFFFFu, textStyle(), Image3->pixelScale()));
        break;
    }
    Image3->update();
}

void TEditorForm::setDefaultColours(QRgb penColour, QRgb textBorder, QRgb textBack)
{
    m_state.PenColor = penColour | 0xFF000000u;
    m_state.TextBorderColor = textBorder | 0xFF000000u;
    m_state.TextBackColor = textBack | 0xFF000000u;
    placeSwatchHome();
}

void TEditorForm::endEyeDropper(std::optional<QRgb> colour)
{
    if (colour)
        m_state.PenColor = *colour | 0xFF000000u;
    m_state.eyeDropperOn = false;
    showState();
    showSwatchColour(m_state.PenColor);
    drawPreview(PreviewKind::Line);
}

void TEditorForm::setTextFont(const QFont &font)
{
    setTextFont(font, m_textColour);
}

void TEditorForm::setTextFont(const QFont &font, QRgb colour)
{
    m_textFont = font;
    m_textColour = colour | 0xFF000000u;
    if (m_state.tool == Tool::Text)
        drawPreview(PreviewKind::Text);
    emit textBoxChanged(TextBoxChange::Font);
}

void TEditorForm::applyDialogColour(QRgb colour)
{
    drawPreview(applyPaletteColour(m_state, colour | 0xFF000000u));
    emit textBoxChanged(TextBoxChange::DialogColour);
}

void TEditorForm::showSwatchColour(QRgb colour)
{
    Image4->canvas().fill(colour | 0xFF000000u);
    Image4->update();
}

void TEditorForm::PalettMouse(QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint at = Palett->pixelAt(exactPosition(*Palett, *mouse));
    const QImage &picture = Palett->picture();
    const bool inside = QRect(QPoint(0, 0), picture.size()).contains(at);
    if (event->type() == QEvent::MouseButtonDblClick) {
        placeSwatchHome();
        return;
    }
    if (!m_state.paletteActive || !inside)
        return;
    const QRgb colour = picture.pixel(at) | 0xFF000000u;
    if (event->type() == QEvent::MouseMove) {
        showSwatchColour(colour);
    } else if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        drawPreview(applyPaletteColour(m_state, colour));
        emit textBoxChanged(TextBoxChange::PaletteColour);
    }
}

void TEditorForm::ShapeButtonClick(Shape shape)
{
    m_shape = shape;
    if (QAbstractButton *button = m_shapeGroup->button(static_cast<int>(shape)))
        button->setChecked(true);
    emit selectionShapeChosen(shape);
}

void TEditorForm::pressShapeButton(Shape shape)
{
    if (QAbstractButton *button = m_shapeGroup->button(static_cast<int>(shape)))
        button->click();
}

void TEditorForm::resetToSelectRectangle()
{
    ButZoom->setChecked(false);
    ButSelRect->click();
    BRectangle->click();
    hide();
}

void TEditorForm::setClearEnabled(bool on)
{
    ButClear->setEnabled(on);
}

void TEditorForm::updateUndoButtons(int undoCount, int redoCount, bool undoOn)
{
    setUndoRedoEnabled(undoOn && undoCount > 1, undoOn && redoCount > 0);
}

void TEditorForm::setUndoRedoEnabled(bool undo, bool redo)
{
    ButUndo->setEnabled(undo);
    ButRedo->setEnabled(redo);
}

void TEditorForm::showWaitText(bool on)
{
    if (on) {
        QImage &canvas = Image3->canvas();
        if (!canvas.isNull()) {
            QPainter p(&canvas);
            p.setFont(Image3->font());
            p.setPen(Qt::black);
            p.drawText(canvas.rect(), Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Wait, plz!"));
        }
    } else {
        Image3->clear();
    }
    // At once: the work that follows keeps the event loop from painting.
    Image3->repaint();
}

void TEditorForm::showProgress(int maximum)
{
    ProgressB->setRange(0, std::max(1, maximum));
    ProgressB->setValue(0);
    ProgressB->show();
    ProgressB->repaint();
}

void TEditorForm::setProgress(int position)
{
    ProgressB->setValue(std::min(position, ProgressB->maximum()));
    ProgressB->repaint();
}

void TEditorForm::hideProgress()
{
    ProgressB->hide();
}

void TEditorForm::setFlipEnabled(bool on)
{
    ComboBox1->setEnabled(on);
}

// ---------------------------------------------------------------- events

bool TEditorForm::FormKeyDown(const QKeyEvent *event)
{
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    if (key == Qt::Key_Delete || (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma))) {
        emit clearAllClicked();
        return true;
    }
    int dx = 0;
    int dy = 0;
    if (key == Qt::Key_Right || (keypad && key == Qt::Key_6))
        dx = 1;
    else if (key == Qt::Key_Left || (keypad && key == Qt::Key_4))
        dx = -1;
    else if (key == Qt::Key_Up || (keypad && key == Qt::Key_8))
        dy = -1;
    else if (key == Qt::Key_Down || (keypad && key == Qt::Key_2))
        dy = 1;
    ButClear->setEnabled(true);
    emit nudgeSelection(dx, dy);
    // Arrow keys must not reach a control as well (they would move the focus).
    return dx != 0 || dy != 0;
}

bool TEditorForm::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // Keys and the wheel are watched on the native window, which sees
        // them before any control of the toolbox does.
        if (QWindow *window = windowHandle(); window && window != m_watchedWindow) {
            if (m_watchedWindow)
                m_watchedWindow->removeEventFilter(this);
            window->installEventFilter(this);
            m_watchedWindow = window;
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
        if (const QWindow *window = windowHandle(); window && window->frameMargins() != m_fittedMargins)
            applyBounds();
        break;
    default: break;
    }
    return handled;
}

bool TEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow) {
        if (event->type() == QEvent::KeyPress && pictureKeys &&
            pictureKeys(static_cast<QKeyEvent *>(event)->key(), focusWidget() == ComboBox1))
            return true;
        if (event->type() == QEvent::KeyPress && m_keyPreview)
            return FormKeyDown(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::Wheel) {
            // Handled as usual afterwards: a control under the pointer still
            // gets the wheel.
            FormMouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
            return false;
        }
    } else if (watched == Palett) {
        const QEvent::Type t = event->type();
        if (t == QEvent::MouseMove || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick)
            PalettMouse(event);
    } else if (watched == Image4 && dynamic_cast<QMouseEvent *>(event)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            m_swatchGrab = mouse->position().toPoint();
            Image4->setCursor(Qt::SizeAllCursor);
        } else if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            // The swatch moves only with Alt held, so a slip of the hand
            // leaves it where it is.
            if (mouse->modifiers().testFlag(Qt::AltModifier))
                PColor->move(PColor->pos() + mouse->position().toPoint() - m_swatchGrab);
            else
                Image4->setCursor(Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            Image4->unsetCursor();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            if (const std::optional<QRgb> start = colourDialogStart(m_state))
                emit colourDialogWanted(*start);
        }
    } else if (watched == Image1) {
        if (event->type() == QEvent::MouseMove)
            Image1MouseMove();
        else if (event->type() == QEvent::MouseButtonPress)
            m_magnifierLevel = 0;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvex
