/*
 * Builds the editor's toolbox window: a magnifier on top, a collapsible tools area that scrolls
 * when the screen is too low, and a status line with the collapse button. Most panel signals are
 * forwarded as this form's own signals. Clicks that change the toolbox state pass m_state to a
 * free function (switchTool, widthUp, applyPaletteColour and others), then refresh the controls
 * with showState and redraw the preview kind the function returned. The window's outer size comes
 * from boundsSize, fitted to the screen. It is re-fitted whenever the window manager's frame
 * margins change. Keys and the wheel are caught by an event filter on the native window.
 */
#include "editor/EditorForm.h"

#include "base/ScreenPpi.h"
#include "editor/ToolboxFit.h"
#include "editor/toolbox/FigurePanel.h"
#include "editor/toolbox/GoodyPanel.h"
#include "editor/toolbox/MagnifierPanel.h"
#include "editor/toolbox/Magnifier.h"
#include "editor/toolbox/PalettePanel.h"
#include "editor/toolbox/PicturePanel.h"
#include "editor/toolbox/PreviewPanel.h"
#include "editor/toolbox/ShapePanel.h"
#include "editor/toolbox/StatusPanel.h"
#include "editor/toolbox/TextPanel.h"
#include "editor/toolbox/ToolButtonPanel.h"
#include "editor/toolbox/ToolScrollArea.h"
#include "editor/tools/ToolboxPreview.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <optional>

namespace orvex {

TEditorForm::TEditorForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      PPI(screenPpi())
{
    setObjectName(QStringLiteral("EditorForm"));
    setWindowTitle(QStringLiteral("Screen Editor"));
    // Read once here, so the magnifier's wheel step follows the system's scroll-lines setting as
    // it was at construction.
    m_wheelStep = magnifier::wheelStep(QApplication::wheelScrollLines());

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The window's size is set by the collapse button, never by its contents.
    root->setSizeConstraint(QLayout::SetNoConstraint);

    m_magnifier = new TMagnifierPanel(this, PPI);
    // Must come before the scroll area, which takes Panel2, and before connectPanels, which
    // connects the panels created here.
    buildToolsArea();
    // Created before connectPanels, which connects its expand signal.
    m_statusPanel = new TStatusPanel(this, PPI);
    connectPanels();
    root->addWidget(m_magnifier);
    // On a screen too low for the expanded toolbox (a scaled desktop) the
    // tools scroll, so that the status line and its collapse button stay
    // in reach; where it fits this adds nothing.
    Panel2Scroll = new TToolScrollArea(this);
    Panel2Scroll->setObjectName(QStringLiteral("Panel2Scroll"));
    Panel2Scroll->setWidget(Panel2);
    root->addWidget(Panel2Scroll, 1);
    root->addStretch(0);
    root->addWidget(m_statusPanel);

    // Start collapsed with the Select tool and the Rectangle shape.
    Panel2->hide();
    ToolSwitch(Tool::Select);
    showState();
    pressFigureButton(FigureKind::Line);
    setStatusText(QStringLiteral(" Shape"), Qt::AlignLeft);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the home position is measured from the origin.
    m_homePosition = (screen ? screen->geometry().topLeft() : QPoint()) + QPoint(px(20), px(20));
    move(m_homePosition);
    // Before the window is mapped, frameMargins are null: the client gets the whole outer size,
    // and m_framePlaced stays false until real margins arrive through event().
    applyBounds();
    layout()->activate();
}

TEditorForm::~TEditorForm() = default;

// ---------------------------------------------------------------- building

// The tool bar on the left; right of it the preview, the width, the current
// tool's options and the history bar; the palette below both.
void TEditorForm::buildToolsArea()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panel2Layout = new QHBoxLayout(Panel2);
    panel2Layout->setContentsMargins(px(1), px(2), px(1), px(2));
    panel2Layout->setSpacing(px(2));

    m_toolButtons = new TToolButtonPanel(Panel2, PPI);

    auto *panel5 = new QWidget(Panel2);
    panel5->setObjectName(QStringLiteral("Panel5"));
    auto *panel5Layout = new QVBoxLayout(panel5);
    panel5Layout->setContentsMargins(0, 0, 0, 0);
    panel5Layout->setSpacing(px(4));

    m_preview = new TPreviewPanel(panel5, PPI);
    panel5Layout->addWidget(m_preview);
    m_sizePanel = new TSizePanel(panel5, PPI);
    panel5Layout->addWidget(m_sizePanel);

    m_shapePanel = new TShapePanel(panel5, PPI);
    m_figurePanel = new TFigurePanel(panel5, PPI);
    m_textPanel = new TTextPanel(panel5, PPI);
    m_picturePanel = new TPicturePanel(panel5, PPI);
    m_goodyPanel = new TGoodyPanel(panel5, PPI);
    // Each option panel is keyed by its tool; ToolSwitch shows only the panel whose key matches,
    // so the stacked panels share one place in the column.
    const std::pair<Tool, QWidget *> optionPanels[] = {{Tool::Select, m_shapePanel},
                                                       {Tool::Figure, m_figurePanel},
                                                       {Tool::Text, m_textPanel},
                                                       {Tool::Picture, m_picturePanel},
                                                       {Tool::Goodies, m_goodyPanel}};
    for (const auto &[tool, panel] : optionPanels) {
        panel5Layout->addWidget(panel, 1);
        m_optionPanels.insert(tool, panel);
    }
    // Pencil, Erase and Stamp have no option panel; the space stays empty.
    panel5Layout->addStretch(0);

    m_historyBar = new THistoryBar(panel5, PPI);
    panel5Layout->addWidget(m_historyBar);

    auto *upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(px(2));
    upper->addWidget(m_toolButtons);
    upper->addWidget(panel5, 1);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(2));
    column->addLayout(upper, 1);
    m_palettePanel = new TPalettePanel(Panel2, PPI);
    column->addWidget(m_palettePanel);
    panel2Layout->addLayout(column, 1);
}

void TEditorForm::connectPanels()
{
    connect(m_toolButtons, &TToolButtonPanel::toolButtonClicked, this, &TEditorForm::ToolButtonClick);
    connect(m_toolButtons, &TToolButtonPanel::clearRectangleClicked, this, &TEditorForm::clearRectangleClicked);
    connect(m_toolButtons, &TToolButtonPanel::zoomClicked, this, &TEditorForm::zoomClicked);
    // The panel only reports the click; the form toggles m_state, refreshes the controls and
    // reports the new state.
    connect(m_toolButtons, &TToolButtonPanel::eyeDropperClicked, this, [this] {
        toggleEyeDropper(m_state);
        showState();
        emit eyeDropperToggled(m_state.eyeDropperOn);
    });

    connect(m_shapePanel, &TShapePanel::shapeClicked, this, &TEditorForm::ShapeButtonClick);
    // widthUp and widthDown change m_state and return the preview kind to redraw, which may be
    // Unchanged.
    connect(m_sizePanel, &TSizePanel::upClicked, this, [this] {
        const PreviewKind preview = widthUp(m_state);
        showState();
        drawPreview(preview);
    });
    connect(m_sizePanel, &TSizePanel::downClicked, this, [this] {
        const PreviewKind preview = widthDown(m_state);
        showState();
        drawPreview(preview);
    });
    connect(m_figurePanel, &TFigurePanel::arrowOptionsClicked, this, &TEditorForm::arrowOptionsClicked);

    connect(m_textPanel, &TTextPanel::setFontClicked, this, &TEditorForm::setFontClicked);
    connect(m_textPanel, &TTextPanel::checksClicked, this, &TEditorForm::textChecksClicked);
    // The back and border choices are kept exclusive: choosing one clears the other.
    connect(m_textPanel, &TTextPanel::colourTargetChosen, this, [this](bool back) {
        m_state.rBackChecked = back;
        m_state.rBorderChecked = !back;
    });
    connect(m_textPanel, &TTextPanel::linesChosen, this, [this] { drawPreview(PreviewKind::Text); });

    connect(m_picturePanel, &TPicturePanel::selectPictureClicked, this, &TEditorForm::selectPictureClicked);
    connect(m_picturePanel, &TPicturePanel::mirrorChosen, this, &TEditorForm::mirrorChosen);
    connect(m_picturePanel, &TPicturePanel::blendPictureClicked, this, &TEditorForm::blendPictureClicked);
    connect(m_picturePanel, &TPicturePanel::blendPictureSetClicked, this, &TEditorForm::blendPictureSetClicked);

    connect(m_goodyPanel, &TGoodyPanel::effectClicked, this, &TEditorForm::effectClicked);
    connect(m_goodyPanel, &TGoodyPanel::effectDialogClicked, this, &TEditorForm::effectDialogClicked);
    connect(m_goodyPanel, &TGoodyPanel::transformClicked, this, &TEditorForm::transformClicked);

    connect(m_palettePanel, &TPalettePanel::colourClicked, this, [this](QRgb colour) {
        drawPreview(applyPaletteColour(m_state, colour));
        emit textBoxChanged(TextBoxChange::PaletteColour);
    });
    connect(m_palettePanel, &TPalettePanel::swatchDoubleClicked, this, [this] {
        // When colourDialogStart yields no colour, no dialog is asked for.
        if (const std::optional<QRgb> start = colourDialogStart(m_state))
            emit colourDialogWanted(*start);
    });

    connect(m_historyBar, &THistoryBar::clearAllClicked, this, &TEditorForm::clearAllClicked);
    connect(m_historyBar, &THistoryBar::undoClicked, this, &TEditorForm::undoClicked);
    connect(m_historyBar, &THistoryBar::redoClicked, this, &TEditorForm::redoClicked);

    connect(m_statusPanel, &TStatusPanel::expandClicked, this, &TEditorForm::SpeedButShowEditorClick);
}

// ---------------------------------------------------------------- size

bool TEditorForm::isExpanded() const
{
    // Uses isHidden rather than isVisible, so the answer holds while the form itself is hidden or
    // not yet shown.
    return !Panel2->isHidden();
}

QSize TEditorForm::boundsSize() const
{
    // The outer size before fitting: 114 wide, and 468 high expanded or 152 collapsed, all through
    // px.
    return QSize(px(114), px(isExpanded() ? 468 : 152));
}

// The sizes are those of the whole window, as the user sees it.  Qt sizes
// the client area, so the window manager's decorations are taken off once
// they are known (after the window is first mapped).
void TEditorForm::applyBounds()
{
    const QWindow *window = windowHandle();
    const QMargins margins = window ? window->frameMargins() : QMargins();
    // The margins the size was computed for; event() calls applyBounds again only when the
    // window's margins differ from these.
    m_fittedMargins = margins;
    Panel2Scroll->setVisible(isExpanded());
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shownOn ? shownOn->availableGeometry() : QRect();
    const QSize outer = fittedBoundsSize(boundsSize(), available.size());
    // The client area is the fitted outer size less the frame, at least 1×1. For example, an outer
    // 114×468 with margins 4, 24, 4, 4 gives a client of 106×440.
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
        // Moves only when fitToolbox asks for a different position. The resulting Move event
        // leaves the margins unchanged, so it does not lead back into applyBounds.
        const QPoint at = fitToolbox(outer, pos(), available, 0).position;
        if (at != pos())
            move(at);
    }
}

QSize TEditorForm::fittedBoundsSize(QSize asked, QSize available) const
{
    // Only the expanded tools scroll; the window widens by the scroll bar so
    // that they keep their room.
    const int bar = isExpanded() ? Panel2Scroll->verticalScrollBar()->sizeHint().width() : 0;
    return fittedToolboxSize(asked, available, bar);
}

QPoint TEditorForm::keptOnScreen(QRect frame, QRect available)
{
    // The qualified name is needed: unqualified, the call would find this member itself and
    // recurse.
    return orvex::keptOnScreen(frame, available);
}

void TEditorForm::SpeedButShowEditorClick()
{
    // The visibility is flipped first, so the two lines below read the new state; applyBounds then
    // resizes and shows or hides the scroll area.
    Panel2->setVisible(!isExpanded());
    m_statusPanel->showExpanded(isExpanded());
    applyBounds();
    update();
}

// ---------------------------------------------------------------- status

void TEditorForm::setStatusText(const QString &text, Qt::Alignment alignment)
{
    m_statusPanel->setText(text, alignment);
}

void TEditorForm::setStatusHint(const QString &hint)
{
    m_statusPanel->setToolTip(hint);
}

QString TEditorForm::statusText() const
{
    return m_statusPanel->text();
}

Qt::Alignment TEditorForm::statusAlignment() const
{
    return m_statusPanel->alignment();
}

// ---------------------------------------------------------------- magnifier

void TEditorForm::setMagnifierSource(const QImage *source)
{
    m_magnifier->setSource(source);
}

void TEditorForm::setMagnifierBackground(QRgb colour)
{
    m_magnifier->setBackground(colour);
}

void TEditorForm::refreshMagnifier(int x, int y)
{
    m_magnifier->refresh(x, y);
}

int TEditorForm::magnifierLevel() const
{
    return m_magnifier->level();
}

void TEditorForm::setMagnifierLevel(int level)
{
    m_magnifier->setLevel(level);
}

const QImage &TEditorForm::magnifierPicture() const
{
    return m_magnifier->picture();
}

// ---------------------------------------------------------------- tools

void TEditorForm::ToolSwitch(Tool tool)
{
    // Only m_tool changes here, not m_state.tool. A tool with no option panel leaves all of them
    // hidden.
    m_tool = tool;
    for (auto it = m_optionPanels.cbegin(); it != m_optionPanels.cend(); ++it)
        it.value()->setVisible(it.key() == tool);
    m_toolButtons->check(tool);
}

void TEditorForm::ToolButtonClick(ToolButton button)
{
    // switchTool updates m_state and says which further steps the switch needs. They run here in
    // order, and the signals come last, so listeners see the controls already updated.
    const ToolSwitchSteps steps = switchTool(m_state, button);
    if (steps.statusHintOff)
        setStatusHint(QString());
    if (steps.disableClear)
        setClearEnabled(false);
    ToolSwitch(m_state.tool);
    showState();
    setStatusText(steps.status, Qt::AlignLeft);
    drawPreview(steps.preview);
    if (steps.swatchFromPenColor)
        showSwatchColour(m_state.PenColor);
    if (steps.disableBlend)
        m_picturePanel->setBlendEnabled(false);
    emit toolSwitched(steps);
    emit toolChanged(m_state.tool);
}

void TEditorForm::pressToolButton(ToolButton button)
{
    m_toolButtons->press(button);
}

void TEditorForm::pressFigureButton(FigureKind kind)
{
    m_figurePanel->setKind(kind);
}

FigureKind TEditorForm::figureKind() const
{
    return m_figurePanel->kind();
}

// The controls that mirror the toolbox state.
void TEditorForm::showState()
{
    m_toolButtons->showEyeDropper(m_state.pipiEnabled, m_state.eyeDropperOn);
    m_sizePanel->showState(m_state);
    m_textPanel->showState(m_state);
    m_palettePanel->setSwatchVisible(m_state.swatchVisible);
    m_palettePanel->setPaletteActive(m_state.paletteActive);
}

TextStyle TEditorForm::textStyle() const
{
    // Combines the form's own font and colour, the text panel's multi-line choice, and the checks,
    // colours and border width held in m_state.
    TextStyle style;
    style.font = m_textFont;
    style.textColour = m_textColour;
    style.multiLine = m_textPanel->multiLine();
    style.transparent = m_state.transparent;
    style.border = m_state.border;
    style.borderColour = m_state.TextBorderColor;
    style.backColour = m_state.TextBackColor;
    style.borderWidth = m_state.TextBorderWidth;
    return style;
}

void TEditorForm::drawPreview(PreviewKind kind)
{
    const QSize size = m_preview->pictureSize();
    switch (kind) {
    case PreviewKind::Unchanged: return;
    case PreviewKind::Cleared:
    case PreviewKind::Stamp: m_preview->clear(); break;
    case PreviewKind::Line:
        m_preview->setPicture(linePreview(size, 0xFFFFFFFFu, pen(), m_preview->pixelScale()));
        break;
    case PreviewKind::Text:
        m_preview->setPicture(textPreview(size, 0xFFFFFFFFu, textStyle(), m_preview->pixelScale()));
        break;
    }
}

void TEditorForm::textChecksClicked(bool transparent, bool border)
{
    m_state.transparent = transparent;
    m_state.border = border;
    // Lets textChecksChanged adjust the rest of m_state before the controls and preview show it.
    textChecksChanged(m_state);
    showState();
    drawPreview(PreviewKind::Text);
    emit textBoxChanged(TextBoxChange::Checks);
}

void TEditorForm::setDefaultColours(QRgb penColour, QRgb textBorder, QRgb textBack)
{
    // Forcing the alpha byte makes a 24-bit settings colour opaque: 0x00FF00 becomes 0xFF00FF00.
    m_state.PenColor = penColour | 0xFF000000u;
    m_state.TextBorderColor = textBorder | 0xFF000000u;
    m_state.TextBackColor = textBack | 0xFF000000u;
    m_palettePanel->placeSwatchHome();
}

void TEditorForm::endEyeDropper(std::optional<QRgb> colour)
{
    // Without a colour the pen colour is kept, but the eye dropper is still turned off and the
    // swatch and line preview are refreshed.
    if (colour)
        m_state.PenColor = *colour | 0xFF000000u;
    m_state.eyeDropperOn = false;
    showState();
    showSwatchColour(m_state.PenColor);
    drawPreview(PreviewKind::Line);
}

void TEditorForm::setTextFont(const QFont &font)
{
    // Keeps the current text colour.
    setTextFont(font, m_textColour);
}

void TEditorForm::setTextFont(const QFont &font, QRgb colour)
{
    m_textFont = font;
    m_textColour = colour | 0xFF000000u;
    // The preview is redrawn only while the Text tool is current, but the change is always
    // reported.
    if (m_state.tool == Tool::Text)
        drawPreview(PreviewKind::Text);
    emit textBoxChanged(TextBoxChange::Font);
}

void TEditorForm::applyDialogColour(QRgb colour)
{
    // Follows the same path as a palette click, but reports the change as coming from the dialog.
    drawPreview(applyPaletteColour(m_state, colour | 0xFF000000u));
    emit textBoxChanged(TextBoxChange::DialogColour);
}

void TEditorForm::showSwatchColour(QRgb colour)
{
    m_palettePanel->showSwatchColour(colour);
}

void TEditorForm::ShapeButtonClick(Shape shape)
{
    m_shape = shape;
    m_shapePanel->check(shape);
    emit selectionShapeChosen(shape);
}

void TEditorForm::pressShapeButton(Shape shape)
{
    // click() emits the button's clicked signal as a user click would; a shape without a button
    // does nothing.
    if (QAbstractButton *button = m_shapePanel->button(shape))
        button->click();
}

void TEditorForm::resetToSelectRectangle()
{
    // The zoom is released and Select with the Rectangle shape is chosen before the window hides.
    setZoomButtonDown(false);
    pressToolButton(ToolButton::SelRect);
    pressShapeButton(Shape::Rectangle);
    hide();
}

// ---------------------------------------------------------------- the toolbox's interface

void TEditorForm::setClearEnabled(bool on)
{
    m_toolButtons->ButClear->setEnabled(on);
}

void TEditorForm::updateUndoButtons(int undoCount, int redoCount, bool undoOn)
{
    // Undo needs the current picture plus at least one earlier snapshot: counts 1 and 0 disable
    // both buttons. With undo off, both are disabled whatever the counts.
    setUndoRedoEnabled(undoOn && undoCount > 1, undoOn && redoCount > 0);
}

void TEditorForm::setUndoRedoEnabled(bool undo, bool redo)
{
    m_historyBar->ButUndo->setEnabled(undo);
    m_historyBar->ButRedo->setEnabled(redo);
}

void TEditorForm::showWaitText(bool on)
{
    m_preview->showWaitText(on);
}

void TEditorForm::showProgress(int maximum)
{
    m_statusPanel->showProgress(maximum);
}

void TEditorForm::setProgress(int position)
{
    m_statusPanel->setProgress(position);
}

void TEditorForm::hideProgress()
{
    m_statusPanel->hideProgress();
}

void TEditorForm::setFlipEnabled(bool on)
{
    m_picturePanel->setFlipEnabled(on);
}

void TEditorForm::showPictureControls(bool flipEnabled, int flip, bool blendEnabled)
{
    m_picturePanel->showControls(flipEnabled, flip, blendEnabled);
}

void TEditorForm::setZoomButtonDown(bool down)
{
    m_toolButtons->ButZoom->setChecked(down);
}

QSize TEditorForm::previewSize() const
{
    return m_preview->pictureSize();
}

void TEditorForm::setPreviewPicture(QImage picture)
{
    m_preview->setPicture(std::move(picture));
}

void TEditorForm::showPreviewPicture(const QImage &picture)
{
    m_preview->showPicture(picture);
}

// ---------------------------------------------------------------- events

bool TEditorForm::FormKeyDown(const QKeyEvent *event)
{
    const int key = event->key();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    // Delete, and the keypad's decimal key in either form, clear everything and consume the key.
    if (key == Qt::Key_Delete || (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma))) {
        emit clearAllClicked();
        return true;
    }
    // Arrows and keypad 8, 4, 6 and 2 give a one-pixel step; any other key leaves both at zero.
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
    // Reached by every key but the clearing ones: Clear is enabled and nudgeSelection is emitted
    // even with 0, 0. Only an arrow is reported as handled.
    setClearEnabled(true);
    emit nudgeSelection(dx, dy);
    // Arrow keys must not reach a control as well (they would move the focus).
    return dx != 0 || dy != 0;
}

bool TEditorForm::event(QEvent *event)
{
    // The base handler runs first; the bounds work below only adds to it.
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // Keys and the wheel are watched on the native window, which sees
        // them before any control of the toolbox does.
        if (QWindow *window = windowHandle(); window && window != m_watchedWindow) {
            // The native window can change between shows; the filter moves to the current one.
            if (m_watchedWindow)
                m_watchedWindow->removeEventFilter(this);
            window->installEventFilter(this);
            m_watchedWindow = window;
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
        // Frame margins become known only after mapping and can change later; re-fitting only when
        // they differ from m_fittedMargins stops the Move and Resize events that applyBounds
        // causes from repeating it.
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
        // The picture keys come first and consume the key when the callback returns true; it is
        // told whether the flip box has focus.
        if (event->type() == QEvent::KeyPress && pictureKeys &&
            pictureKeys(static_cast<QKeyEvent *>(event)->key(), m_picturePanel->flipBoxHasFocus()))
            return true;
        // While key preview is on, FormKeyDown decides whether the key stops here.
        if (event->type() == QEvent::KeyPress && m_keyPreview)
            return FormKeyDown(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::Wheel) {
            // Handled as usual afterwards: a control under the pointer still
            // gets the wheel.
            m_magnifier->wheel(static_cast<QWheelEvent *>(event)->angleDelta().y(), m_wheelStep);
            update();
            return false;
        }
    }
    // Events of other watched objects go to the base filter.
    return QWidget::eventFilter(watched, event);
}

} // namespace orvex
