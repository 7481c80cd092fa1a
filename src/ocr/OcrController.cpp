/*
 * Runs text recognition on a worker thread and reports back on the GUI thread. start checks
 * availability, copies its inputs and launches one thread. That thread posts progress and then a
 * call to deliver through queued invocations. deliver joins the thread, clears m_busy and emits
 * one ending signal. m_busy allows one reading at a time, and m_cancel is the stop flag shared
 * with the engine.
 */
#include "ocr/OcrController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>

namespace orvex {

OcrController::OcrController(const Settings &settings, QClipboard *clipboard, QObject *parent)
    : QObject(parent), m_settings(settings), m_clipboard(clipboard ? clipboard : QGuiApplication::clipboard()),
      m_dataPath(OcrEngine::defaultDataPath()), m_engine(std::make_unique<OcrEngine>())
{}

OcrController::~OcrController()
{
    // The stop flag is raised before the join, so a running read is asked to end rather than
    // waited out.
    m_cancel = true;
    joinWorker();
}

void OcrController::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

OcrAvailability OcrController::availability() const
{
    return OcrEngine::availability(m_dataPath, m_settings.OcrLanguage);
}

QStringList OcrController::installedLanguages() const
{
    return OcrEngine::installedLanguages(m_dataPath);
}

QString OcrController::copiedMessage(int characters)
{
    // Only exactly 1 takes the singular; 0 gives "0 characters of text copied to the clipboard.".
    return characters == 1 ? QStringLiteral("1 character of text copied to the clipboard.")
                           : QStringLiteral("%1 characters of text copied to the clipboard.").arg(characters);
}

QString OcrController::nothingReadableMessage()
{
    return QStringLiteral("No text could be read in the picture. The clipboard was left as it was.");
}

QString OcrController::tooLongMessage()
{
    return QStringLiteral("Reading the text took too long and was stopped.");
}

bool OcrController::copyText(const QImage &picture, QRect area, const QRegion &shape)
{
    return start(Purpose::CopyText, picture, area, shape);
}

bool OcrController::findSensitive(const QImage &picture, QRect area)
{
    return start(Purpose::FindSensitive, picture, area, QRegion());
}

void OcrController::cancel()
{
    // An idle controller ignores the request, so no leftover flag can cancel the next start.
    if (m_busy)
        m_cancel = true;
}

bool OcrController::start(Purpose purpose, const QImage &picture, QRect area, const QRegion &shape)
{
    if (m_busy || picture.isNull())
        return false;
    const OcrAvailability a = availability();
    if (!a.ready) {
        emit notAvailable(a.hint);
        return false;
    }
    // Assigning to a joinable std::thread ends the program, so any earlier thread is joined before
    // m_worker is replaced.
    joinWorker();
    m_cancel = false;
    m_busy = true;
    emit busyChanged(true);
    emit progress(0);

    // The thread reads its own copy: the capture may change while it runs.
    const QImage copy = picture.copy();
    const QString dataPath = m_dataPath, language = m_settings.OcrLanguage;
    const OcrOptions options = purpose == Purpose::FindSensitive ? sensitiveTextOptions() : OcrOptions();
    OcrEngine *engine = m_engine.get();
    QPointer<OcrController> self(this);
    m_worker = std::thread([=, this] {
        OcrPage page;
        OcrOutcome outcome = OcrOutcome::Failed;
        if (engine->open(dataPath, language)) {
            int last = -1;
            outcome = engine->recognize(
                copy, area, page, &m_cancel,
                [&](int percent) {
                    // Repeated percentages are dropped, so the GUI queue gets at most one event
                    // per value.
                    if (percent == last)
                        return;
                    last = percent;
                    QMetaObject::invokeMethod(
                        self, [self, percent] { emit self->progress(percent); }, Qt::QueuedConnection);
                },
                options);
        }
        // `self` is empty once the controller is gone; the destructor waits
        // for this thread, so the queued call is dropped with it.
        QMetaObject::invokeMethod(
            self, [self, purpose, outcome, page, shape] { self->deliver(purpose, outcome, page, shape); },
            Qt::QueuedConnection);
    });
    return true;
}

void OcrController::deliver(Purpose purpose, OcrOutcome outcome, const OcrPage &page, const QRegion &shape)
{
    joinWorker();
    m_busy = false;
    // The exchange reads and clears the flag in one step. A cancel that arrives after the engine
    // finished still ends as cancelled, and the next start begins clear.
    const bool wasCancelled = m_cancel.exchange(false) || outcome == OcrOutcome::Cancelled;
    emit busyChanged(false);
    if (wasCancelled) {
        emit cancelled();
        return;
    }
    switch (outcome) {
    case OcrOutcome::Done: break;
    case OcrOutcome::TimedOut: emit failed(tooLongMessage()); return;
    case OcrOutcome::Cancelled: emit cancelled(); return;
    case OcrOutcome::Failed:
        // Availability is checked again, so a missing language or module shows its hint instead of
        // the general message.
        emit failed(availability().ready ? QStringLiteral("The text could not be read.") : availability().hint);
        return;
    }
    emit progress(100);
    if (purpose == Purpose::FindSensitive) {
        emit proposalsFound(findSensitiveText(page));
        return;
    }
    // Words whose middle lies outside shape are dropped before joining. Text of only whitespace
    // leaves the clipboard unchanged.
    const QString text = pageText(wordsInside(page, shape));
    if (text.trimmed().isEmpty()) {
        emit nothingReadable(nothingReadableMessage());
        return;
    }
    m_clipboard->setText(text, QClipboard::Clipboard);
    // The count is QString::size in UTF-16 units, so "Hi there" reports 8.
    emit textCopied(int(text.size()), copiedMessage(int(text.size())));
}

} // namespace orvex
