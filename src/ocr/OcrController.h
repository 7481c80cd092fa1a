#pragma once

#include "base/Settings.h"
#include "ocr/OcrEngine.h"
#include "ocr/SensitiveText.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>

#include <atomic>
#include <memory>
#include <thread>

class QClipboard;

namespace orvex {

// Text recognition for the capture: "Copy text" and the search for text to
// hide.  The reading runs off the GUI thread, one at a time, with progress
// and cancel; results come back as signals on the GUI thread.  Recognised
// text is data only: it goes to the clipboard or the detector, never to a
// command or a path.
class OcrController : public QObject {
    Q_OBJECT
public:
    // `clipboard` defaults to the application's.
    explicit OcrController(const Settings &settings, QClipboard *clipboard = nullptr, QObject *parent = nullptr);
    ~OcrController() override;

    // Where the language data are looked for (the engine's default folder
    // unless set).
    void setDataPath(const QString &path) { m_dataPath = path; }
    QString dataPath() const { return m_dataPath; }
    // Whether the settings' language can be read now; the hint names the
    // package to install when not.
    OcrAvailability availability() const;
    // The languages installed, for the Options dialog.
    QStringList installedLanguages() const;

    bool busy() const { return m_busy; }

    // Reads the text of `area` of `picture` (the whole picture when empty)
    // and puts it on the clipboard as plain text; words whose middle lies
    // outside `shape` (when given) are left out.  Ends with textCopied or
    // nothingReadable, or notAvailable, failed, cancelled.  False when
    // nothing was started (busy, not available).
    bool copyText(const QImage &picture, QRect area = QRect(), const QRegion &shape = QRegion());
    // Reads `area` of `picture` and proposes the boxes to hide; ends with
    // proposalsFound (possibly none), or notAvailable, failed, cancelled.
    bool findSensitive(const QImage &picture, QRect area = QRect());
    // Stops the reading in progress (Esc); cancelled follows.
    void cancel();

    // The tray message after a copy and the message when nothing was read.
    static QString copiedMessage(int characters);
    static QString nothingReadableMessage();
    static QString tooLongMessage();

signals:
    void busyChanged(bool busy);
    void progress(int percent);
    void textCopied(int characters, const QString &trayMessage);
    void nothingReadable(const QString &message);
    void proposalsFound(const QVector<orvex::SensitiveProposal> &proposals);
    void notAvailable(const QString &hint);
    void failed(const QString &message);
    void cancelled();

private:
    enum class Purpose { CopyText, FindSensitive };
    bool start(Purpose purpose, const QImage &picture, QRect area, const QRegion &shape);
    void deliver(Purpose purpose, OcrOutcome outcome, const OcrPage &page, const QRegion &shape);
    void joinWorker();

    const Settings &m_settings;
    QClipboard *m_clipboard;
    QString m_dataPath;
    std::unique_ptr<OcrEngine> m_engine;
    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    bool m_busy = false;
};

} // namespace orvex
