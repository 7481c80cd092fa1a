#include "app/OcrWiring.h"

#include "app/TrayMenus.h"
#include "document/OutlineLift.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "ocr/OcrController.h"
#include "ocr/ProposalOverlay.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>

namespace orvex {

namespace {

QRgb rgbOfColour(Colour c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

OcrWiring::OcrWiring(const Parts &parts, QObject *parent)
    : QObject(parent), m_parts(parts), m_ocr(std::make_unique<OcrController>(parts.settings))
{
    inform = [](const QString &text) {
        QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Tessaly"), text, QMessageBox::Ok);
    };
    trayMessage = [menus = &parts.menus](const QString &text) {
        menus->trayIcon()->showMessage(QStringLiteral("Tessaly"), text, QSystemTrayIcon::Information, 4000);
    };
    OcrController *ocr = m_ocr.get();
    connect(ocr, &OcrController::busyChanged, this, &OcrWiring::readingChanged);
    connect(ocr, &OcrController::progress, this, [this](int percent) {
        if (TEditorForm *editor = m_parts.view.editor())
            editor->setProgress(percent);
    });
    connect(ocr, &OcrController::textCopied, this, [this](int, const QString &message) { trayMessage(message); });
    connect(ocr, &OcrController::nothingReadable, this, [this](const QString &message) { inform(message); });
    connect(ocr, &OcrController::failed, this, [this](const QString &message) { inform(message); });
    connect(ocr, &OcrController::notAvailable, this, [this](const QString &hint) { inform(hint); });
    connect(ocr, &OcrController::proposalsFound, this, &OcrWiring::showProposals);
    // The items say why they are off; a menu shows the hint as it opens.
    parts.menus.PopupMenu2->setToolTipsVisible(true);
    connect(&parts.menus, &TrayMenus::aboutToShow, this, &OcrWiring::updateHints);
    updateHints();
}

OcrWiring::~OcrWiring()
{
    if (m_overlay)
        m_overlay->cancel();
    qApp->removeEventFilter(this);
}

void OcrWiring::registerCommands(CommandRegistry &commands)
{
    commands.add(Command::CopyText, [this] { CopyTextClick(); });
    commands.add(Command::FindSensitiveText, [this] { FindSensitiveTextClick(); });
}

bool OcrWiring::ready() const
{
    return m_ocr->availability().ready;
}

QString OcrWiring::hint() const
{
    return m_ocr->availability().hint;
}

bool OcrWiring::reading() const
{
    return m_ocr->busy();
}

void OcrWiring::addInputs(CommandInputs &in) const
{
    in.ocrReady = ready();
    in.ocrBusy = reading();
    in.proposalsOpen = proposalsOpen();
}

void OcrWiring::updateHints()
{
    const QString text = hint();
    for (MenuItem item : {MenuItem::CopyTextItem, MenuItem::RedactTextItem}) {
        QAction *action = m_parts.menus.action(item);
        action->setToolTip(text);
        action->setStatusTip(text);
    }
}

// Whatever is still being placed goes into the picture first, as another
// tool would put it there: the reading and the boxes are about the picture
// the user sees.
void OcrWiring::settleView()
{
    if (!m_parts.view.commitPendingText())
        m_parts.view.commitPicture();
}

void OcrWiring::CopyTextClick()
{
    if (!m_parts.session.viewShown() || m_ocr->busy() || m_overlay)
        return;
    settleView();
    // The selection cut to its shape, white elsewhere: no word from outside
    // the shape gets in, and a polygon's outline is not in the copy.
    m_ocr->copyText(m_parts.view.CopySelection());
}

void OcrWiring::FindSensitiveTextClick()
{
    CaptureSession &s = m_parts.session;
    if (s.phase != CapturePhase::DesktopView || m_ocr->busy() || m_overlay)
        return;
    settleView();
    // The boxes must be in the picture's own pixels: the reading takes the
    // whole picture's pixels over the selection's rectangle, without the
    // polygon's outline (the controller copies it at once).
    const OutlineLift lift(s.CaptureImage, s.View.selection, frameOutlinePen(m_parts.settings));
    m_ocr->findSensitive(s.CaptureImage, s.PartSelected() ? s.View.selection.rect() : QRect());
}

void OcrWiring::readingChanged(bool busy)
{
    // Esc stops the reading before anything else sees it; the filter is only
    // there while a reading runs or proposals are open, as every event of
    // the program passes it.
    if (busy)
        qApp->installEventFilter(this);
    else if (!m_overlay)
        qApp->removeEventFilter(this);
    if (TEditorForm *editor = m_parts.view.editor()) {
        if (busy)
            editor->showProgress(100);
        else
            editor->hideProgress();
    }
    m_parts.commandsChanged();
}

bool OcrWiring::eventFilter(QObject *watched, QEvent *event)
{
    // The capture ended while its text was being read: what the reading
    // finds belongs to no picture any more.
    if (event->type() == QEvent::Hide && watched == m_parts.view.ScreenPaint)
        m_ocr->cancel();
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && m_ocr->busy() &&
        !QApplication::activeModalWidget()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_ocr->cancel();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && m_overlay && watched->isWidgetType() && watched != m_overlay.data() &&
        settlesProposals(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event))) {
        QApplication::sendEvent(m_overlay.data(), event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Enter and Esc settle the proposals from the view and from the toolbox,
// whichever of the two has the keyboard: settling the Text tool's box before
// the reading hands the activation to the toolbox, and whether the view gets
// it back when the proposals come up is the window manager's choice (icewm
// keeps the toolbox now and then).
bool OcrWiring::settlesProposals(QWidget *receiver, const QKeyEvent *key) const
{
    const int k = key->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || QApplication::activeModalWidget())
        return false;
    QWidget *window = receiver->window();
    const TEditorForm *editor = m_parts.view.editor();
    return (m_parts.view.ScreenPaint && window == m_parts.view.ScreenPaint->window()) ||
           (editor && window == editor->window());
}

void OcrWiring::showProposals(const QVector<SensitiveProposal> &proposals)
{
    CaptureSession &s = m_parts.session;
    CaptureViewController &view = m_parts.view;
    // The capture may have ended while the reading ran.
    if (s.phase != CapturePhase::DesktopView || !view.ScreenPaint)
        return;
    if (proposals.isEmpty()) {
        inform(QStringLiteral("No sensitive text was found."));
        return;
    }
    auto record = [this] {
        m_parts.session.History.PushHistory(m_parts.session.CaptureImage);
        if (TEditorForm *editor = m_parts.view.editor())
            editor->setClearEnabled(true);
    };
    auto *overlay = new ProposalOverlay(s.CaptureImage, proposals, rgbOfColour(m_parts.settings.RedactColor),
                                        std::move(record), view.ScreenPaint);
    // The boxes go into the picture, and the step is recorded, with a
    // polygon's outline off the picture: erasing the outline later must
    // give back exactly the redacted picture.
    overlay->setChangeGuard([this](const std::function<void()> &change) {
        CaptureSession &session = m_parts.session;
        const OutlineLift lift(session.CaptureImage, session.View.selection, frameOutlinePen(m_parts.settings));
        change();
    });
    m_overlay = overlay;
    connect(overlay, &ProposalOverlay::finished, this, &OcrWiring::proposalsClosed);
    qApp->installEventFilter(this);
    view.ScreenPaint->window()->activateWindow();
    overlay->setFocus(Qt::OtherFocusReason);
    // The toolbox's tools wait until the proposals are settled.
    if (TEditorForm *editor = view.editor())
        editor->setEnabled(false);
    m_parts.commandsChanged();
}

void OcrWiring::proposalsClosed()
{
    m_overlay.clear();
    if (!reading())
        qApp->removeEventFilter(this);
    CaptureViewController &view = m_parts.view;
    if (TEditorForm *editor = view.editor())
        editor->setEnabled(true);
    if (view.ScreenPaint) {
        view.ScreenPaint->update();
        QWidget *window = view.ScreenPaint->window();
        if (window->isVisible()) {
            window->activateWindow();
            window->setFocus(Qt::OtherFocusReason);
        }
    }
    view.refreshZoom();
    m_parts.commandsChanged();
}

} // namespace orvex
