#include "editor/TextBox.h"

#include "base/Settings.h"
#include "document/CaptureSession.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace orvex {

QFont fontAtScale(const QFont &font, qreal scale)
{
    if (scale <= 0 || scale == 1)
        return font;
    QFont scaled = font;
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() / scale);
    else if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() / scale))));
    return scaled;
}

int pointerHeight(qreal scale)
{
    // The standard pointer is 32 pixels high at 96 dots per inch and grows
    // with the desktop's scale.
    return int(std::lround(32 * std::max<qreal>(scale, 1)));
}

// ------------------------------------------------------------- Edit1

TTextEdit::TTextEdit(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("Edit1"));
    setFrame(false);
    setAutoFillBackground(true);
    setMouseTracking(true);
    hide();
}

void TTextEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        emit enterPressed();
        return;
    case Qt::Key_Escape:
        event->accept();
        emit escapePressed();
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void TTextEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_grab = exactPosition(*this, *event) + QPointF(mapTo(window(), QPoint(0, 0)));
        m_dragging = true;
        emit dragStarted();
        setCursor(Qt::SizeAllCursor);
    }
    QLineEdit::mousePressEvent(event);
}

void TTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (isEnabled() && !hasFocus())
        setFocus();
    if (!m_dragging) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    emit dragged(exactPosition(*this, *event) + QPointF(mapTo(window(), QPoint(0, 0))) - m_grab);
}

void TTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        unsetCursor();
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ------------------------------------------------------------- the tool

TextBoxController::TextBoxController(const Settings &settings, CaptureSession &session, QWidget *screenPaint)
    : QObject(screenPaint), m_settings(settings), m_session(session), m_screenPaint(screenPaint)
{}

TTextEdit *TextBoxController::Edit1()
{
    if (m_edit)
        return m_edit;
    m_edit = new TTextEdit(m_screenPaint);
    connect(m_edit, &TTextEdit::enterPressed, this, [this] { emit committed(commit()); });
    connect(m_edit, &TTextEdit::escapePressed, this, &TextBoxController::escape);
    connect(m_edit, &TTextEdit::dragStarted, this, [this] { m_dragFrom = m_tool.box().topLeft(); });
    connect(m_edit, &TTextEdit::dragged, this, [this](QPointF moved) {
        // Kept inside the view, as the selection frame is.
        const qreal s = scale();
        const QRect box = m_tool.box();
        const QSize area = m_session.CaptureImage.size();
        const int left = m_dragFrom.x() + int(std::lround(moved.x() * s));
        const int top = m_dragFrom.y() + int(std::lround(moved.y() * s));
        QPoint to = box.topLeft();
        if (left >= 0 && left + box.width() <= area.width())
            to.setX(left);
        if (top >= 0 && top + box.height() <= area.height())
            to.setY(top);
        m_tool.moveBox(to);
        place();
    });
    return m_edit;
}

TextStyle TextBoxController::textStyle() const
{
    return m_editor ? m_editor->textStyle() : TextStyle{};
}

qreal TextBoxController::scale() const
{
    const qreal s = m_screenPaint->devicePixelRatioF();
    return s > 0 ? s : 1;
}

int TextBoxController::boxHeight() const
{
    // The height a flat edit takes for the font at one picture pixel per
    // unit: at a larger scale Edit1 shows the font smaller in its units, and
    // its own height there would not follow the font (it has a floor).
    QLineEdit probe;
    probe.setFrame(false);
    probe.setFont(m_editor ? m_editor->textFont() : QFont());
    return probe.sizeHint().height();
}

void TextBoxController::place()
{
    Edit1()->setGeometry(widgetRectForPixels(m_tool.box(), scale()));
}

void TextBoxController::applyLook()
{
    const TextStyle style = textStyle();
    TTextEdit *edit = Edit1();
    edit->setFont(fontAtScale(style.font, scale()));
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(m_boxColour));
    palette.setColor(QPalette::Window, QColor::fromRgb(m_boxColour));
    palette.setColor(QPalette::Text, QColor::fromRgb(style.textColour));
    edit->setPalette(palette);
}

ToolResult TextBoxController::open(QPoint pos)
{
    const TextStyle style = textStyle();
    m_boxColour = TextTool::boxColour(style);
    applyLook();
    const ToolResult result = m_tool.open(pos, pointerHeight(scale()), m_settings.TextWidth, boxHeight());
    place();
    TTextEdit *edit = Edit1();
    edit->raise();
    edit->show();
    edit->window()->activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
    // The last text comes back selected: typing replaces it, Enter draws it
    // again.
    edit->selectAll();
    return result;
}

// A hidden edit that keeps the focus still takes the view's keys (and
// types a "." into the next box): the view gets them back, also when
// another window is active and the view's window only remembers the edit
// as the widget to give the keys to.
void TextBoxController::hideBox()
{
    if (!m_edit)
        return;
    if (m_edit->hasFocus() || m_edit->window()->focusWidget() == m_edit)
        m_edit->clearFocus();
    m_edit->hide();
}

void TextBoxController::closeBox()
{
    hideBox();
    if (m_editor && m_editor->isVisible())
        m_editor->activateWindow();
}

ToolResult TextBoxController::commit()
{
    if (!m_tool.isOpen())
        return ToolResult{};
    m_tool.setText(Edit1()->text());
    const TextStyle style = textStyle();
    const ToolResult result = m_tool.enter(m_session.CaptureImage, style, m_settings.TextWidth);
    closeBox();
    return result;
}

void TextBoxController::escape()
{
    if (!m_tool.isOpen())
        return;
    m_tool.setText(Edit1()->text());
    m_tool.escape();
    closeBox();
}

void TextBoxController::drop()
{
    if (!m_tool.isOpen() && boxHidden())
        return;
    m_tool.setText(Edit1()->text());
    m_tool.drop();
    hideBox();
}

void TextBoxController::setWidth(int width)
{
    m_tool.resizeBox(QSize(width, m_tool.box().height()));
    if (m_tool.isOpen())
        place();
}

void TextBoxController::focusIfShown()
{
    if (!m_tool.isOpen() || boxHidden())
        return;
    m_edit->update();
    if (!m_edit->isEnabled())
        return;
    m_edit->window()->activateWindow();
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TextBoxController::fontChanged()
{
    // A box never opened takes the look when it opens.
    if (m_edit)
        applyLook();
    if (!m_tool.isOpen())
        return;
    // The edit fits its height to the new font; its top stays.
    m_tool.resizeBox(QSize(m_tool.box().width(), boxHeight()));
    place();
    focusIfShown();
}

void TextBoxController::backColourChanged(bool unlessTransparent)
{
    if (!m_tool.isOpen())
        return;
    const TextStyle style = textStyle();
    if (unlessTransparent && style.transparent)
        return;
    m_boxColour = style.backColour;
    applyLook();
    focusIfShown();
}

} // namespace orvex
