#pragma once

#include "ocr/OcrPage.h"
#include "ocr/OcrRecognizer.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace orvex {

// Whether text recognition can run in a language, and if not, what to
// install.
struct OcrAvailability {
    bool ready = false;
    QString hint; // for the user when not ready
};

struct OcrOptions {
    // How many times the picture is enlarged before it is read; 0 chooses
    // by the height of its text lines (small text reads better enlarged).
    int scale = 0;
    // A recognition that runs longer than this stops with what it has not
    // got: a picture no screen shows, or a machine too busy to help.
    int timeLimitMs = 30000;
};

// Secrets are searched at twice the size whatever the text's height: on a
// whole screen the recogniser splits fewer lines and loses fewer characters
// at the ends of words, and a secret missed is worse than a second more.
OcrOptions sensitiveTextOptions();

// Text recognition over the Tesseract library, which lives in a module
// loaded on first use.  One engine holds one language's data; it is used by
// one thread at a time.
class OcrEngine {
public:
    OcrEngine();
    ~OcrEngine();
    OcrEngine(const OcrEngine &) = delete;
    OcrEngine &operator=(const OcrEngine &) = delete;

    // The folder of the language data: $TESSDATA_PREFIX when set, else the
    // first of the usual install folders that exists (empty when none).
    static QString defaultDataPath();
    // The languages whose data lie in `dataPath`, sorted ("osd", which
    // finds the script and orientation, is no language).
    static QStringList installedLanguages(const QString &dataPath);
    // Every part of `language` ("eng", "eng+deu") must be installed as a
    // regular file of a sane size; the hint names the package to install.
    static OcrAvailability availability(const QString &dataPath, const QString &language);
    // The Debian package that carries a language's data.
    static QString packageFor(const QString &language);
    // The recognition module: where it lies (empty when it cannot be
    // found), why it cannot be used (empty when it can, or when it was not
    // loaded yet and is there), and a new recogniser from it (loaded on the
    // first call).
    static QString modulePath();
    static QString moduleProblem();
    static std::unique_ptr<OcrRecognizer> createRecognizer(QString *error = nullptr);

    // Loads the language's data (again only when it changed).  False when
    // it is missing or unreadable.
    bool open(const QString &dataPath, const QString &language);
    bool isOpen() const;

    // Reads the words of `area` of `picture` (the whole picture when empty).
    // Boxes come back in picture pixels.  `cancel` is polled while the
    // words are recognised; `progress` is called as they are.
    OcrOutcome recognize(const QImage &picture, QRect area, OcrPage &out, const std::atomic<bool> *cancel = nullptr,
                         const OcrProgress &progress = {}, const OcrOptions &options = {});

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Screens mix light text on dark windows with dark text on light ones; the
// recogniser's page layout wants dark on light throughout.  Every pixel
// whose surroundings are dark on average is inverted.
void darkTextOnLight(QImage &grey);

// The usual height of the text lines of a picture, from the ink of their
// tallest to their lowest letters, in pixels (0 when no text is seen).
int estimateLineHeight(const QImage &picture);

} // namespace orvex
