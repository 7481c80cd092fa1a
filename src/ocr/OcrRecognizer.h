#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>

namespace orvex {

// How a recognition ended.
enum class OcrOutcome { Done, Cancelled, TimedOut, Failed };

// Called from the recognising thread with the percentage of words done.
using OcrProgress = std::function<void(int percent)>;

// A word as the recogniser found it in the picture it was handed.
struct RecognizedWord {
    QString text;
    QRect box;
    bool lineStart = false; // the first word of a text line
    float confidence = 0;
    // One box per QChar of `text`, or none.
    QVector<QRect> glyphs;
};

// The recogniser itself, in a module of its own that is loaded on first use:
// a program run that reads no text does not map the recognition library and
// everything it pulls in.  Built with the same compiler and Qt as the
// program; the entry point's name carries the interface's version.
class OcrRecognizer {
public:
    virtual ~OcrRecognizer() = default;
    // Loads a language's data (paths and names already checked).
    virtual bool open(const QByteArray &dataPath, const QByteArray &language) = 0;
    // Reads a grey picture (dark text on light) shown at `dpi`; polls
    // `cancel` and reports progress between words; stops after `timeLimitMs`.
    virtual OcrOutcome read(const QImage &grey, int dpi, const std::atomic<bool> *cancel, const OcrProgress &progress,
                            int timeLimitMs, QVector<RecognizedWord> &out) = 0;
};

using CreateOcrRecognizer = OcrRecognizer *(*)();
#define ORVEX_OCR_RECOGNIZER_ENTRY "orvex_create_ocr_recognizer_v1"

} // namespace orvex
