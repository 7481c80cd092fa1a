#include "ocr/OcrEngine.h"

#include "base/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

const char *const kDataSuffix = ".traineddata";
// Half the side of the square whose mean brightness tells the background
// around a pixel: several lines of screen text.
constexpr int kPolarityRadius = 24;
// The largest language file shipped is about 20 MB (the "best" models
// under 100 MB); anything bigger is not language data.
constexpr qint64 kMaxDataFileBytes = 256ll * 1024 * 1024;
// A folder with more entries than this is not a language data folder.
constexpr int kMaxDataFolderEntries = 2000;
// The recogniser's own memory grows with the picture; 40 megapixels is a
// 4K screen at scale 2 and then some.
constexpr qint64 kMaxRecognisedPixels = 40ll * 1000 * 1000;

QString dataFile(const QString &dataPath, const QString &name)
{
    return QDir(dataPath).filePath(name + QLatin1String(kDataSuffix));
}

// Text whose lines are lower than this (as estimateLineHeight measures
// them) is enlarged twice before it is read: below about 10 pt on a 96 DPI
// screen.  Measured on the default font: 9 pt text reads 98.8 % right as it
// is and 100 % enlarged; from 11 pt on enlarging gains nothing and doubles
// the time.
constexpr int kSmallLineHeight = 11;

// A language file must be a regular file (a pipe or a device would hang or
// feed the loader without end) of a size a language file can have.
bool usableDataFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && info.size() > 0 && info.size() <= kMaxDataFileBytes;
}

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
template <typename ToPicture>
QVector<QRect> glyphBoxes(const tesseract::ResultIterator &word, const QString &text, const ToPicture &toPicture)
{
    QVector<QRect> boxes;
    tesseract::ResultIterator it(word);
    do {
        const std::unique_ptr<char[]> symbol(it.GetUTF8Text(tesseract::RIL_SYMBOL));
        int l = 0, t = 0, r = 0, b = 0;
        if (!symbol || !it.BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b))
            return {};
        const QRect box = toPicture(l, t, r, b);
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

} // namespace

int estimateLineHeight(const QImage &picture)
{
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return 0;
    darkTextOnLight(grey);
    // In narrow columns the rows with ink run together into one run per
    // line of text, with rows of background between lines.  Runs shorter
    // than a letter are rules and specks; far taller ones are frames and
    // pictures.
    constexpr int kColumn = 48, kMinHeight = 6, kMaxHeight = 64;
    const int w = grey.width(), h = grey.height();
    std::vector<int> heights;
    for (int x0 = 0; x0 < w; x0 += kColumn) {
        const int x1 = std::min(w, x0 + kColumn);
        int run = 0;
        for (int y = 0; y <= h; ++y) {
            bool ink = false;
            if (y < h) {
                const uchar *row = grey.constScanLine(y);
                for (int x = x0; x < x1 && !ink; ++x)
                    ink = row[x] < 128;
            }
            if (ink) {
                ++run;
            } else {
                if (run >= kMinHeight && run <= kMaxHeight)
                    heights.push_back(run);
                run = 0;
            }
        }
    }
    if (heights.empty())
        return 0;
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

void darkTextOnLight(QImage &grey)
{
    const int w = grey.width(), h = grey.height();
    if (w == 0 || h == 0)
        return;
    // Sums over the rows and columns so far, one row and column of zeros
    // in front: the mean of any box in four lookups.
    std::vector<quint32> sums(size_t(w + 1) * size_t(h + 1), 0);
    const auto at = [&](int x, int y) -> quint32 & { return sums[size_t(y) * size_t(w + 1) + size_t(x)]; };
    for (int y = 0; y < h; ++y) {
        const uchar *row = grey.constScanLine(y);
        quint32 line = 0;
        for (int x = 0; x < w; ++x) {
            line += row[x];
            at(x + 1, y + 1) = at(x + 1, y) + line;
        }
    }
    const int r = kPolarityRadius;
    for (int y = 0; y < h; ++y) {
        uchar *row = grey.scanLine(y);
        const int y0 = std::max(0, y - r), y1 = std::min(h, y + r + 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - r), x1 = std::min(w, x + r + 1);
            const quint32 sum = at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
            const quint32 count = quint32((x1 - x0) * (y1 - y0));
            if (sum < count * 128)
                row[x] = uchar(255 - row[x]);
        }
    }
}

struct OcrEngine::Impl {
    std::unique_ptr<tesseract::TessBaseAPI> api;
    QString dataPath, language;
};

OcrOptions sensitiveTextOptions()
{
    OcrOptions o;
    o.scale = 2;
    return o;
}

OcrEngine::OcrEngine() : d(std::make_unique<Impl>()) {}

OcrEngine::~OcrEngine()
{
    if (d->api)
        d->api->End();
}

QString OcrEngine::defaultDataPath()
{
    const QString fromEnv = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!fromEnv.isEmpty())
        return fromEnv;
    for (const char *dir : {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
                            "/usr/share/tessdata", "/usr/local/share/tessdata"}) {
        if (QFileInfo(QString::fromLatin1(dir)).isDir())
            return QString::fromLatin1(dir);
    }
    return QString();
}

QStringList OcrEngine::installedLanguages(const QString &dataPath)
{
    QStringList out;
    if (dataPath.isEmpty())
        return out;
    const QDir dir(dataPath);
    const QStringList names = dir.entryList({QStringLiteral("*") + QLatin1String(kDataSuffix)}, QDir::Files);
    for (const QString &file : names) {
        if (out.size() >= kMaxDataFolderEntries)
            break;
        const QString name = file.chopped(int(qstrlen(kDataSuffix)));
        if (name != QStringLiteral("osd") && usableOcrLanguage(name) && usableDataFile(dir.filePath(file)))
            out.append(name);
    }
    out.sort();
    return out;
}

QString OcrEngine::packageFor(const QString &language)
{
    // Debian names the packages with '-' for the '_' of the data files.
    QString name = language.toLower();
    name.replace(u'_', u'-');
    name.replace(u'/', u'-');
    return QStringLiteral("tesseract-ocr-") + name;
}

OcrAvailability OcrEngine::availability(const QString &dataPath, const QString &language)
{
    OcrAvailability a;
    if (!usableOcrLanguage(language)) {
        a.hint = QStringLiteral("Text recognition is not available: \"%1\" is no language name.").arg(language);
        return a;
    }
    QStringList missing;
    for (const QString &name : language.split(u'+')) {
        if (dataPath.isEmpty() || !usableDataFile(dataFile(dataPath, name)))
            missing.append(name);
    }
    if (!missing.isEmpty()) {
        QStringList packages;
        for (const QString &name : missing)
            packages.append(packageFor(name));
        a.hint = QStringLiteral("Text recognition is not available: the language data \"%1\" is not installed. "
                                "Install the package %2.")
                     .arg(missing.join(QStringLiteral("\", \"")), packages.join(QStringLiteral(", ")));
        return a;
    }
    a.ready = true;
    return a;
}

bool OcrEngine::open(const QString &dataPath, const QString &language)
{
    if (d->api && d->dataPath == dataPath && d->language == language)
        return true;
    if (d->api) {
        d->api->End();
        d->api.reset();
    }
    if (!availability(dataPath, language).ready)
        return false;
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    const QByteArray path = QDir(dataPath).absolutePath().toLocal8Bit();
    const QByteArray lang = language.toLatin1();
    if (api->Init(path.constData(), lang.constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return false;
    // Its notes on what it found go nowhere: the program does not log.
    api->SetVariable("debug_file", "/dev/null");
    d->api = std::move(api);
    d->dataPath = dataPath;
    d->language = language;
    return true;
}

bool OcrEngine::isOpen() const
{
    return bool(d->api);
}

OcrOutcome OcrEngine::recognize(const QImage &picture, QRect area, OcrPage &out, const std::atomic<bool> *cancel,
                                const OcrProgress &progress, const OcrOptions &options)
{
    out = OcrPage();
    if (!d->api)
        return OcrOutcome::Failed;
    area = (area.isEmpty() ? picture.rect() : area) & picture.rect();
    if (area.isEmpty())
        return OcrOutcome::Done;
    tesseract::TessBaseAPI &api = *d->api;
    letOpenMpFollowTheLoad();
    api.SetPageSegMode(tesseract::PSM_SPARSE_TEXT);

    // Grey is all the recogniser looks at; scaling it is a third of the
    // work of scaling colour.
    QImage grey;
    int scale = 1;
    const auto prepare = [&](int s) {
        scale = s;
        grey = picture.copy(area).convertToFormat(QImage::Format_Grayscale8);
        if (s > 1)
            grey = grey.scaled(grey.size() * s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (grey.isNull())
            return false;
        darkTextOnLight(grey);
        api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
        // Screens show about 96 pixels per inch; telling the recogniser
        // keeps its size rules right.
        api.SetSourceResolution(96 * s);
        return true;
    };
    const qint64 pixels = qint64(area.width()) * area.height();
    if (pixels > kMaxRecognisedPixels)
        return OcrOutcome::Failed;
    int chosen = options.scale;
    if (chosen <= 0) {
        // Small text reads better enlarged.
        const int height = estimateLineHeight(picture.copy(area));
        chosen = height > 0 && height < kSmallLineHeight ? 2 : 1;
    }
    while (chosen > 1 && pixels * chosen * chosen > kMaxRecognisedPixels)
        --chosen;
    if (!prepare(chosen))
        return OcrOutcome::Failed;

    tesseract::ETEXT_DESC monitor;
    MonitorContext context{&monitor, cancel, &progress};
    monitor.cancel = &pollMonitor;
    monitor.cancel_this = &context;
    if (options.timeLimitMs > 0)
        monitor.set_deadline_msecs(options.timeLimitMs);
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

    // Back to picture pixels, boxes growing outward.
    const auto toPicture = [&](int l, int t, int r, int b) {
        const int left = area.left() + l / scale, top = area.top() + t / scale;
        const int right = area.left() + (r + scale - 1) / scale, bottom = area.top() + (b + scale - 1) / scale;
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & area;
    };
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    int line = -1;
    if (it) {
        do {
            if (it->Empty(tesseract::RIL_WORD))
                continue;
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) || line < 0)
                ++line;
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
            int l = 0, t = 0, r = 0, b = 0;
            if (!text || !it->BoundingBox(tesseract::RIL_WORD, &l, &t, &r, &b))
                continue;
            OcrWord w;
            w.text = QString::fromUtf8(text.get()).trimmed();
            if (w.text.isEmpty())
                continue;
            w.box = toPicture(l, t, r, b);
            w.line = line;
            w.confidence = it->Confidence(tesseract::RIL_WORD);
            w.glyphs = glyphBoxes(*it, w.text, toPicture);
            out.words.append(w);
        } while (it->Next(tesseract::RIL_WORD));
    }
    api.Clear();
    if (progress)
        progress(100);
    return OcrOutcome::Done;
}

} // namespace orvex
