#include "ocr/ProposalOverlay.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace orvex {

namespace {

const QColor kChosenFrame(220, 30, 40);
const QColor kUnchosenFrame(120, 120, 120);

} // namespace

ProposalOverlay::ProposalOverlay(QImage &picture, QVector<SensitiveProposal> proposals, QRgb colour,
                                 std::function<void()> record, QWidget *over, QPoint origin)
    : QWidget(over), m_picture(picture), m_model(std::move(proposals)), m_colour(colour), m_record(std::move(record)),
      m_origin(origin)
{
    setObjectName(QStringLiteral("ProposalOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setGeometry(over->rect());
    over->installEventFilter(this);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

QPoint ProposalOverlay::picturePixelAt(QPointF pos) const
{
    const qreal s = devicePixelRatioF();
    return m_origin + QPoint(int(std::floor(pos.x() * s)), int(std::floor(pos.y() * s)));
}

bool ProposalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The view went (the capture ended under the proposals): nothing is
    // left to fill.
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        cancel();
    return QWidget::eventFilter(watched, event);
}

void ProposalOverlay::paintEvent(QPaintEvent *)
{
    // The frames are drawn into a layer of device pixels and that layer is
    // put on the screen 1:1: a painter scaled down to device pixels still
    // rounds a frame at an odd device pixel to the neighbouring one at
    // scale 2, and the frame then misses the text by a pixel.
    const qreal s = devicePixelRatioF();
    const QSize device(int(std::lround(width() * s)), int(std::lround(height() * s)));
    if (m_layer.size() != device)
        m_layer = QImage(device, QImage::Format_ARGB32_Premultiplied);
    m_layer.fill(Qt::transparent);
    {
        QPainter p(&m_layer);
        QFont f = font();
        f.setPixelSize(std::max(10, int(std::lround(11 * s))));
        f.setBold(true);
        p.setFont(f);
        const QFontMetrics fm(f);
        // Frames lie outside their box, so that the box's own pixels, the
        // ones that are filled, stay visible under the fill.
        const int w = std::max(1, int(std::lround(2 * s)));
        for (int i = 0; i < m_model.count(); ++i) {
            const SensitiveProposal &item = m_model.items()[i];
            const QRect box = item.box.translated(-m_origin);
            const bool chosen = m_model.chosen(i);
            const QColor frame = chosen ? kChosenFrame : kUnchosenFrame;
            if (chosen) {
                QColor fill = QColor::fromRgb(m_colour);
                fill.setAlpha(150);
                p.fillRect(box, fill);
            }
            const QRect outer = box.adjusted(-w, -w, w, w);
            p.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), frame);
            p.fillRect(QRect(outer.left(), box.bottom() + 1, outer.width(), w), frame);
            p.fillRect(QRect(outer.left(), box.top(), w, box.height()), frame);
            p.fillRect(QRect(box.right() + 1, box.top(), w, box.height()), frame);
            // The category left of the frame, over the words that name what
            // follows ("contact:", "token:") rather than over the line above;
            // above the frame at the picture's left edge, below it at the top.
            const QString label = sensitiveCategoryLabel(item.category);
            QRect tag(0, 0, fm.horizontalAdvance(label) + 8, fm.height() + 2);
            tag.moveTopRight(outer.topLeft() - QPoint(1, 0));
            if (tag.left() < 0) {
                tag.moveBottomLeft(outer.topLeft() - QPoint(0, 1));
                if (tag.top() < 0)
                    tag.moveTopLeft(outer.bottomLeft() + QPoint(0, 2));
            }
            p.fillRect(tag, frame);
            p.setPen(Qt::white);
            p.drawText(tag, Qt::AlignCenter, label);
        }
    }
    m_layer.setDevicePixelRatio(s);
    QPainter(this).drawImage(QPointF(0, 0), m_layer);
}

void ProposalOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_done)
        return;
    if (m_model.toggleAt(picturePixelAt(event->position())))
        update();
}

void ProposalOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a double click toggles again, like any click:
    // the release between them does nothing.
    mousePressEvent(event);
}

void ProposalOverlay::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Enter repeats; only its first press counts.
        if (!event->isAutoRepeat())
            applyChosen();
        return;
    case Qt::Key_Escape:
        if (!event->isAutoRepeat())
            cancel();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void ProposalOverlay::contextMenuEvent(QContextMenuEvent *event)
{
    // The capture menu waits until the proposals are settled.
    event->accept();
}

void ProposalOverlay::applyChosen()
{
    if (m_done)
        return;
    bool applied = false;
    const auto change = [&] {
        applied = m_model.applyTo(m_picture, m_colour);
        if (applied && m_record)
            m_record();
    };
    if (m_guard)
        m_guard(change);
    else
        change();
    close(applied);
}

void ProposalOverlay::cancel()
{
    if (!m_done)
        close(false);
}

void ProposalOverlay::close(bool applied)
{
    m_done = true;
    hide();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    emit finished(applied);
    deleteLater();
}

} // namespace orvex
