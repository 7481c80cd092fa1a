#include "editor/EditorForm.h"

#include "editor/toolbox/Magnifier.h"
#include "editor/toolbox/PictureBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace orvex {

namespace {

int screenPpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    return ppi > 0 ? ppi : 96;
}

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
    root->addWidget(Panel2, 1);
    root->addStretch(0);
    root->addWidget(Panel3);

    // Start collapsed with the Select tool and the Rectangle shape.
    Panel2->hide();
    ToolSwitch(Tool::Select);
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

// The tool bar's buttons, top to bottom.  A button without a tool is not in
// the tool group; the drawing tools, the eye dropper and the zoom window
// join later, until then their buttons show where they will be but cannot
// be pressed.
struct ToolButtonRow {
    QToolButton *TEditorForm::*button;
    const char *name;
    const char *hint;
    const char *picture;
    bool checkable;
    std::optional<EditorTool> tool;
    bool usable;
};
const ToolButtonRow kToolButtons[] = {
    {&TEditorForm::ButZoom, "ButZoom", "Zoom", "zoom", true, std::nullopt, false},
    {&TEditorForm::ButSelRect, "ButSelRect", "Select shape", "select", true, EditorTool::Select, true},
    {&TEditorForm::ButPen, "ButPen", "Pencil", "pencil", true, EditorTool::Pencil, false},
    {&TEditorForm::ButFigure, "ButFigure", "Lines, arrows, rectangles, ellipses", "figure", true, EditorTool::Figure,
     false},
    {&TEditorForm::ButErase, "ButErase", "Erase", "erase", true, EditorTool::Erase, false},
    {&TEditorForm::ButStamp, "ButStamp", "Stamp", "stamp", true, EditorTool::Stamp, false},
    {&TEditorForm::ButText, "ButText", "Text", "text", true, EditorTool::Text, false},
    {&TEditorForm::ButPicture, "ButPicture", "Picture", "picture", true, EditorTool::Picture, false},
    {&TEditorForm::ButGoody, "ButGoody", "Goodies", "goodies", true, EditorTool::Goodies, false},
    {&TEditorForm::ButPipi, "ButPipi", "Eye dropper", "dropper", true, std::nullopt, false},
    // Usable only while a part is selected.
    {&TEditorForm::ButClear, "ButClear", "Clear rectangle", "clear", false, std::nullopt, false},
};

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
        b->setEnabled(row.usable);
    }
    connect(ButSelRect, &QToolButton::clicked, this, &TEditorForm::ButSelRectClick);
    connect(ButClear, &QToolButton::clicked, this, &TEditorForm::clearRectangleClicked);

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
    Image3->setFixedHeight(px(30));
    panel9Layout->addWidget(Image3);
    panel5Layout->addWidget(Panel9);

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

    panel2Layout->addWidget(CoolBar1);
    panel2Layout->addWidget(Panel5, 1);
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
    StatusCaption = new QLabel(Panel3);
    StatusCaption->setObjectName(QStringLiteral("StatusCaption"));
    StatusCaption->setTextFormat(Qt::PlainText);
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
    const QSize outer = boundsSize();
    setFixedSize(qMax(1, outer.width() - margins.left() - margins.right()),
                 qMax(1, outer.height() - margins.top() - margins.bottom()));
    // Some window managers (icewm) place a new window by its client area
    // rather than by its frame; once the frame is known, put the frame where
    // it was asked to be.  Later the user's placement is kept.
    if (!m_framePlaced && !margins.isNull()) {
        m_framePlaced = true;
        move(m_homePosition);
    }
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
    Panel3->setToolTip(QString());
    ButPipi->setChecked(false);
    ButPipi->setEnabled(false);
    ToolSwitch(Tool::Select);
    setStatusText(QStringLiteral(" Shape"), Qt::AlignLeft);
    Image3->clear();
    emit toolChanged(Tool::Select);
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
    ButUndo->setEnabled(undoOn && undoCount > 1);
    ButRedo->setEnabled(undoOn && redoCount > 0);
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
        if (event->type() == QEvent::KeyPress && m_keyPreview)
            return FormKeyDown(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::Wheel) {
            // Handled as usual afterwards: a control under the pointer still
            // gets the wheel.
            FormMouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
            return false;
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
