/*
 * The depository window, a tool window kept above others, built from a toolbar of four buttons, a
 * scroll box holding a strip of thumbnail slots, and a status bar. TDepositStrip paints each slot
 * from a DepositStore it only reads: thumbnail, caption and a frame for the selected one. It turns
 * left clicks into pictureReleased or emptyAreaClicked, and the form's viewport filter adds clicks
 * on the scroll box outside the strip. Until setStore is given a store, the buttons stay disabled
 * and the strip is zero-sized. After that, showState re-reads buttons, status text and strip size
 * from the store each time it is called.
 */
#include "depository/DepositForm.h"

#include "base/ScreenPpi.h"
#include "depository/DepositStore.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvex {

namespace {

// The caption bar's pale yellow (0x00B1F0F0 as the program stores colours).
const QColor kCaptionColour(240, 240, 177);

// A one-pixel lowered bevel: shadow above and left, light below and right.
void lowered(QPainter &p, const QRect &r, const QPalette &pal)
{
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

TDepositStrip::TDepositStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Strip"));
    // paintEvent fills the whole dirty area with the Window colour before drawing slots, so Qt
    // need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

void TDepositStrip::setStore(const DepositStore *store)
{
    m_store = store;
    update();
}

// The picture is the slot less its 2-pixel border, less the caption height g.C at the bottom. For
// example, a slot at (4,4) of 100x80 with C 16 gives inner (6,6,96,76) and picture (6,6,96,60).
// The height is clamped to 0 when the slot is shorter than its caption.
QRect TDepositStrip::pictureRect(int i) const
{
    if (!m_store)
        return {};
    const ThumbnailGeometry &g = m_store->geometry();
    // Inside the lowered outer bevel and the one-pixel space of the inner.
    const QRect inner = g.slotRect(i).adjusted(2, 2, -2, -2);
    return QRect(inner.left(), inner.top(), inner.width(), std::max(0, inner.height() - g.C));
}

QRect TDepositStrip::captionRect(int i) const
{
    if (!m_store)
        return {};
    const ThumbnailGeometry &g = m_store->geometry();
    const QRect inner = g.slotRect(i).adjusted(2, 2, -2, -2);
    // The caption takes the inner rectangle's last C rows. In the example above, inner.bottom() is
    // 81, so the caption starts at 66 with height 16, right below the picture's rows 6 to 65.
    return QRect(inner.left(), inner.bottom() + 1 - g.C, inner.width(), g.C);
}

// index is written only on a hit. Empty means no store, no slot at that height, or a point beside
// the slot horizontally. Slot means the point is on the slot's border or caption.
TDepositStrip::Hit TDepositStrip::hitAt(QPoint p, int *index) const
{
    if (!m_store)
        return Hit::Empty;
    const int i = m_store->geometry().slotAtY(p.y(), m_store->count());
    if (i < 0 || !m_store->geometry().slotRect(i).contains(p))
        return Hit::Empty;
    *index = i;
    return pictureRect(i).contains(p) ? Hit::Picture : Hit::Slot;
}

void TDepositStrip::paintSlot(QPainter &p, int i) const
{
    const ThumbnailGeometry &g = m_store->geometry();
    const QRect slot = g.slotRect(i);
    const QPalette &pal = palette();
    p.fillRect(slot, pal.color(QPalette::Button));
    lowered(p, slot, pal);

    const QRect picture = pictureRect(i);
    // The clip keeps a thumbnail larger than the picture rectangle off the caption. The white fill
    // shows around a smaller one, and restore drops the clip before the caption is drawn.
    p.save();
    p.setClipRect(picture);
    p.fillRect(picture, Qt::white);
    p.drawImage(picture.topLeft(), m_store->thumbnail(i));
    p.restore();

    const QRect caption = captionRect(i);
    p.fillRect(caption, kCaptionColour);
    lowered(p, caption, pal);
    p.setPen(Qt::black);
    p.drawText(caption, Qt::AlignCenter, m_store->caption(i));

    // The frame is drawn last, so it covers the thumbnail's outer two pixels.
    if (i == m_store->selected()) {
        // A red frame two pixels wide inside the picture's bounds.
        const int w = 2;
        p.fillRect(QRect(picture.left(), picture.top(), picture.width(), w), Qt::red);
        p.fillRect(QRect(picture.left(), picture.bottom() + 1 - w, picture.width(), w), Qt::red);
        p.fillRect(QRect(picture.left(), picture.top(), w, picture.height()), Qt::red);
        p.fillRect(QRect(picture.right() + 1 - w, picture.top(), w, picture.height()), Qt::red);
    }
}

void TDepositStrip::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect area = event->rect();
    p.fillRect(area, palette().color(QPalette::Window));
    if (!m_store || m_store->count() == 0)
        return;
    const ThumbnailGeometry &g = m_store->geometry();
    // The candidate range assumes slots start at y 4 with a pitch of H+4. For example, H 80 gives
    // step 84, and a dirty top of 200 gives first (196/84) = 2. The intersects test below drops
    // any candidate that lies outside the area.
    const int step = g.H + 4;
    const int first = std::max(0, (area.top() - 4) / step);
    const int last = std::min(m_store->count() - 1, (area.bottom() - 4) / step);
    for (int i = first; i <= last; ++i)
        if (g.slotRect(i).intersects(area))
            paintSlot(p, i);
}

void TDepositStrip::mousePressEvent(QMouseEvent *event)
{
    int index = -1;
    // Only the press's target is remembered; the release decides what is emitted.
    m_pressedOnEmpty = event->button() == Qt::LeftButton && hitAt(event->position().toPoint(), &index) == Hit::Empty;
}

void TDepositStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int index = -1;
    const Hit hit = hitAt(event->position().toPoint(), &index);
    const bool click = m_pressedOnEmpty;
    m_pressedOnEmpty = false;
    // A picture release is reported wherever the press began. An empty-area click needs both press
    // and release on empty area inside the strip, so a drag from a slot into empty space does not
    // count.
    if (hit == Hit::Picture)
        emit pictureReleased(index);
    else if (hit == Hit::Empty && click && rect().contains(event->position().toPoint()))
        emit emptyAreaClicked();
}

TDepositForm::TDepositForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), PPI(screenPpi())
{
    setObjectName(QStringLiteral("DepositForm"));
    setWindowTitle(QStringLiteral("Depository for screenshots"));
    // The pointer is the plain arrow everywhere in this window, whatever
    // the capture view's tool has made it elsewhere.
    setCursor(Qt::ArrowCursor);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(px(2), px(2), px(2), px(2));
    bar->setSpacing(px(2));
    auto button = [&](const char *name, const char *hint, const char *icon) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QLatin1String(hint));
        b->setIcon(QIcon(QLatin1String(icon)));
        b->setIconSize(QSize(px(20), px(20)));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // Every button starts disabled; showState enables each one from the store.
        b->setEnabled(false);
        bar->addWidget(b);
        return b;
    };
    ButSave = button("ButSave", "Save", ":/menu/05-save.svg");
    ButPrint = button("ButPrint", "Print", ":/menu/14-print.svg");
    bar->addSpacing(px(8));
    ButDelete = button("ButDelete", "Delete", ":/depository/delete.svg");
    ButClear = button("ButClear", "Clear depository", ":/depository/clear.svg");
    bar->addStretch(1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // With resizing off, the strip keeps the size showState gives it, and the scroll range follows
    // that size.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    // The strip has no parent until setWidget takes it, and it stays 0x0 until showState sizes it.
    Strip = new TDepositStrip;
    Strip->resize(0, 0);
    ScrollBox1->setWidget(Strip);
    ScrollBox1->viewport()->setBackgroundRole(QPalette::Window);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    ScrollBox1->verticalScrollBar()->setSingleStep(px(20));
    // The strip is only as large as its slots; the rest of the scroll box
    // is empty area too.
    ScrollBox1->viewport()->installEventFilter(this);
    // Empty-area clicks from the strip and from the viewport filter leave through the same form
    // signal.
    connect(Strip, &TDepositStrip::emptyAreaClicked, this, &TDepositForm::emptyAreaClicked);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    StatusText = new QLabel(QStringLiteral("Clipboard is empty"), StatusBar1);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusBar1->addWidget(StatusText, 1);

    root->addWidget(ToolBar1);
    root->addWidget(ScrollBox1, 1);
    root->addWidget(StatusBar1);

    setMinimumSize(160, 200);
    resize(px(215), px(378));
}

void TDepositForm::setStore(const DepositStore *store)
{
    m_store = store;
    Strip->setStore(store);
    showState();
}

void TDepositForm::showState()
{
    const int count = m_store ? m_store->count() : 0;
    ButSave->setEnabled(m_store && m_store->saveEnabled());
    ButPrint->setEnabled(m_store && m_store->printEnabled());
    ButDelete->setEnabled(m_store && m_store->deleteEnabled());
    ButClear->setEnabled(m_store && m_store->clearEnabled());
    StatusText->setText(m_store ? m_store->statusText() : QStringLiteral("Clipboard is empty"));
    // The scroll range is the bottom of the last slot; with no slots there
    // is nothing to scroll either way.
    const ThumbnailGeometry g = m_store ? m_store->geometry() : geometry();
    // The width is the thumbnail width plus 10 and the height comes from the store's geometry.
    // Resizing only on change avoids a relayout on every call.
    const QSize size = count > 0 ? QSize(10 + g.W, g.stripHeight(count)) : QSize(0, 0);
    if (Strip->size() != size)
        Strip->resize(size);
    Strip->update();
}

void TDepositForm::scrollToSlot(int i)
{
    const ThumbnailGeometry g = m_store ? m_store->geometry() : geometry();
    // Slot i scrolls to i*(H+4), with negative i clamped to 0. For example, i 3 and H 80 give 252;
    // the scroll bar limits values past its range.
    ScrollBox1->verticalScrollBar()->setValue(std::max(0, i) * (g.H + 4));
}

void TDepositForm::freeze(bool frozen)
{
    // While frozen, the scroll box and strip do not repaint, so a series of store changes shows
    // once. The caller must call freeze(false) afterwards.
    ScrollBox1->setUpdatesEnabled(!frozen);
}

bool TDepositForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The viewport only sees presses outside the strip, since the strip's own handlers
            // take those on it. The pair of flags mirrors the strip's press-then-release rule.
            m_viewportPressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const bool click = m_viewportPressed && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            m_viewportPressed = false;
            if (click)
                emit emptyAreaClicked();
        }
    }
    // The base result is returned, so the viewport still gets every event it watches.
    return QWidget::eventFilter(watched, event);
}

void TDepositForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The signal follows the base handling, so the window is already visible when receivers run.
    emit shown();
}

void TDepositForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    emit hidden();
}

} // namespace orvex
