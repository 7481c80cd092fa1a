#include "ocr/OcrEngine.h"

#include "base/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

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

const char *const kModuleName = "liborvex_ocr.so";

// The recognition module, loaded once for the program run and kept.
struct RecognizerModule {
    QMutex mutex;
    bool tried = false;
    CreateOcrRecognizer create = nullptr;
    QString error;
};

RecognizerModule &recognizerModule()
{
    static RecognizerModule module;
    return module;
}

// The folder of the running program, never the current folder or a path
// from the environment: the module runs with the program's rights.
QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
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
    std::unique_ptr<OcrRecognizer> recognizer;
    bool open = false;
    QString dataPath, language;
};

QString OcrEngine::modulePath()
{
    // Installed, the module lies in lib/orvex beside bin/; in the build
    // tree in lib/orvex under the program's folder (the tests' programs one
    // folder further down).
    const QString dir = programFolder();
    if (dir.isEmpty())
        return QString();
    for (const QString &candidate : {dir + QStringLiteral("/../lib/orvex/"), dir + QStringLiteral("/lib/orvex/")}) {
        const QString path = QDir::cleanPath(candidate + QLatin1String(kModuleName));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

std::unique_ptr<OcrRecognizer> OcrEngine::createRecognizer(QString *error)
{
    RecognizerModule &m = recognizerModule();
    QMutexLocker lock(&m.mutex);
    if (!m.tried) {
        m.tried = true;
        const QString path = modulePath();
        if (path.isEmpty()) {
            m.error = QStringLiteral("the module %1 is missing beside the program").arg(QLatin1String(kModuleName));
        } else {
            // Kept for the whole run: the recognisers it makes live as
            // long as the controller.
            auto *library = new QLibrary(path);
            m.create = reinterpret_cast<CreateOcrRecognizer>(library->resolve(ORVEX_OCR_RECOGNIZER_ENTRY));
            if (!m.create) {
                m.error = library->errorString();
                delete library;
            }
        }
    }
    if (!m.create) {
        if (error)
            *error = m.error;
        return nullptr;
    }
    return std::unique_ptr<OcrRecognizer>(m.create());
}

QString OcrEngine::moduleProblem()
{
    RecognizerModule &m = recognizerModule();
    {
        QMutexLocker lock(&m.mutex);
        if (m.tried)
            return m.create ? QString() : m.error;
    }
    return modulePath().isEmpty()
               ? QStringLiteral("the module %1 is missing beside the program").arg(QLatin1String(kModuleName))
               : QString();
}

OcrOptions sensitiveTextOptions()
{
    OcrOptions o;
    o.scale = 2;
    return o;
}

OcrEngine::OcrEngine() : d(std::make_unique<Impl>()) {}

OcrEngine::~OcrEngine() = default;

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
    if (const QString problem = moduleProblem(); !problem.isEmpty()) {
        a.hint = QStringLiteral("Text recognition is not available: %1.").arg(problem);
        return a;
    }
    a.ready = true;
    return a;
}

bool OcrEngine::open(const QString &dataPath, const QString &language)
{
    if (d->open && d->dataPath == dataPath && d->language == language)
        return true;
    d->open = false;
    if (!availability(dataPath, language).ready)
        return false;
    if (!d->recognizer)
        d->recognizer = createRecognizer();
    if (!d->recognizer)
        return false;
    if (!d->recognizer->open(QDir(dataPath).absolutePath().toLocal8Bit(), language.toLatin1()))
        return false;
    d->open = true;
    d->dataPath = dataPath;
    d->language = language;
    return true;
}

bool OcrEngine::isOpen() const
{
    return d->open;
}

OcrOutcome OcrEngine::recognize(const QImage &picture, QRect area, OcrPage &out, const std::atomic<bool> *cancel,
                                const OcrProgress &progress, const OcrOptions &options)
{
    out = OcrPage();
    if (!d->open)
        return OcrOutcome::Failed;
    area = (area.isEmpty() ? picture.rect() : area) & picture.rect();
    if (area.isEmpty())
        return OcrOutcome::Done;
    const qint64 pixels = qint64(area.width()) * area.height();
    if (pixels > kMaxRecognisedPixels)
        return OcrOutcome::Failed;
    int scale = options.scale;
    if (scale <= 0) {
        // Small text reads better enlarged.
        const int height = estimateLineHeight(picture.copy(area));
        scale = height > 0 && height < kSmallLineHeight ? 2 : 1;
    }
    while (scale > 1 && pixels * scale * scale > kMaxRecognisedPixels)
        --scale;

    // Grey is all the recogniser looks at; scaling it is a third of the
    // work of scaling colour.
    QImage grey = picture.copy(area).convertToFormat(QImage::Format_Grayscale8);
    if (scale > 1)
        grey = grey.scaled(grey.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (grey.isNull())
        return OcrOutcome::Failed;
    darkTextOnLight(grey);

    QVector<RecognizedWord> words;
    // Screens show about 96 pixels per inch; telling the recogniser keeps
    // its size rules right.
    const OcrOutcome outcome = d->recognizer->read(grey, 96 * scale, cancel, progress, options.timeLimitMs, words);
    if (outcome != OcrOutcome::Done)
        return outcome;

    // Back to picture pixels, boxes growing outward.
    const auto toPicture = [&](const QRect &r) {
        const int left = area.left() + r.left() / scale, top = area.top() + r.top() / scale;
        const int right = area.left() + (r.right() + 1 + scale - 1) / scale;
        const int bottom = area.top() + (r.bottom() + 1 + scale - 1) / scale;
        return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & area;
    };
    int line = -1;
    for (const RecognizedWord &word : words) {
        if (word.lineStart || line < 0)
            ++line;
        OcrWord w;
        w.text = word.text;
        w.box = toPicture(word.box);
        w.line = line;
        w.confidence = word.confidence;
        for (const QRect &glyph : word.glyphs)
            w.glyphs.append(toPicture(glyph));
        out.words.append(w);
    }
    if (progress)
        progress(100);
    return OcrOutcome::Done;
}

} // namespace orvex
