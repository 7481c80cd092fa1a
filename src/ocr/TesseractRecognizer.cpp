// The recognition module: Tesseract behind the OcrRecognizer interface.
#include "ocr/OcrRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace orvex {

namespace {

struct MonitorContext {
    tesseract::ETEXT_DESC *monitor = nullptr;
    const std::atomic<bool> *cancel = nullptr;
    const OcrProgress *progress = nullptr;
    int lastPercent = -1;
};

// Tesseract polls this between words: the place to report progress and to
// stop when asked.
bool pollMonitor(void *data, int)
{
    auto *c = static_cast<MonitorContext *>(data);
    const int percent = std::clamp(int(c->monitor->progress), 0, 100);
    if (c->progress && *c->progress && percent != c->lastPercent) {
        c->lastPercent = percent;
        (*c->progress)(percent);
    }
    return c->cancel && c->cancel->load(std::memory_order_relaxed);
}

// The box of each character of the word the iterator stands on, one box per
// QChar of `text`; empty when the symbols do not add up to the text.
QVector<QRect> glyphBoxes(const tesseract::ResultIterator &word, const QString &text)
{
    QVector<QRect> boxes;
    tesseract::ResultIterator it(word);
    do {
        const std::unique_ptr<char[]> symbol(it.GetUTF8Text(tesseract::RIL_SYMBOL));
        int l = 0, t = 0, r = 0, b = 0;
        if (!symbol || !it.BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b))
            return {};
        const QRect box(QPoint(l, t), QPoint(r - 1, b - 1));
        for (qsizetype i = 0, n = QString::fromUtf8(symbol.get()).size(); i < n; ++i)
            boxes.append(box);
        if (boxes.size() > text.size())
            return {};
    } while (!it.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL) && it.Next(tesseract::RIL_SYMBOL));
    if (boxes.size() != text.size())
        return {};
    return boxes;
}

// The recogniser asks OpenMP for four threads in places, whatever the
// machine has; on a busy machine those threads spin against each other and
// the recognition takes several times as long.  With dynamic adjustment
// OpenMP gives only the threads the load leaves free.  It is a setting of
// the calling thread, looked up at run time because the library may be
// built without OpenMP.
void letOpenMpFollowTheLoad()
{
    using SetDynamic = void (*)(int);
    static const auto setDynamic = reinterpret_cast<SetDynamic>(dlsym(RTLD_DEFAULT, "omp_set_dynamic"));
    if (setDynamic)
        setDynamic(1);
}

class TesseractRecognizer : public OcrRecognizer {
public:
    ~TesseractRecognizer() override
    {
        if (m_api)
            m_api->End();
    }

    bool open(const QByteArray &dataPath, const QByteArray &language) override
    {
        if (m_api) {
            m_api->End();
            m_api.reset();
        }
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        if (api->Init(dataPath.constData(), language.constData(), tesseract::OEM_LSTM_ONLY) != 0)
            return false;
        // Its notes on what it found go nowhere: the program does not log.
        api->SetVariable("debug_file", "/dev/null");
        m_api = std::move(api);
        return true;
    }

    OcrOutcome read(const QImage &grey, int dpi, const std::atomic<bool> *cancel, const OcrProgress &progress,
                    int timeLimitMs, QVector<RecognizedWord> &out) override
    {
        out.clear();
        if (!m_api || grey.format() != QImage::Format_Grayscale8)
            return OcrOutcome::Failed;
        tesseract::TessBaseAPI &api = *m_api;
        letOpenMpFollowTheLoad();
        api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);
        api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
        api.SetSourceResolution(dpi);

        tesseract::ETEXT_DESC monitor;
        MonitorContext context{&monitor, cancel, &progress};
        monitor.cancel = &pollMonitor;
        monitor.cancel_this = &context;
        if (timeLimitMs > 0)
            monitor.set_deadline_msecs(timeLimitMs);
        const int result = api.Recognize(&monitor);
        if (cancel && cancel->load()) {
            api.Clear();
            return OcrOutcome::Cancelled;
        }
        if (monitor.deadline_exceeded()) {
            api.Clear();
            return OcrOutcome::TimedOut;
        }
        if (result != 0) {
            api.Clear();
            return OcrOutcome::Failed;
        }
        std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
        // A line starts with the first word given out after its beginning,
        // also when the words before it in the line are left out.
        bool lineStart = true;
        if (it) {
            do {
                if (it->Empty(tesseract::RIL_WORD))
                    continue;
                if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
                    lineStart = true;
                const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
                int l = 0, t = 0, r = 0, b = 0;
                if (!text || !it->BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b))
                    continue;
                RecognizedWord w;
                w.text = QString::fromUtf8(text.get()).trimmed();
                if (w.text.isEmpty())
                    continue;
                w.box = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
                w.lineStart = lineStart;
                lineStart = false;
                w.confidence = it->Confidence(tesseract::RIL_WORD);
                w.glyphs = glyphBoxes(*it, w.text);
                out.append(w);
            } while (it->Next(tesseract::RIL_WORD));
        }
        api.Clear();
        return OcrOutcome::Done;
    }

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

} // namespace

} // namespace orvex

extern "C" Q_DECL_EXPORT orvex::OcrRecognizer *orvex_create_ocr_recognizer_v1()
{
    return new orvex::TesseractRecognizer;
}
