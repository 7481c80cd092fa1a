#include "ocr/OcrEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orvex;

namespace {

void ensureApp()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "unit_ocr";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

void touch(const QString &path, int bytes = 16)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}

// `lines` drawn in a sans font of `pixels` height, `ink` on `paper`.
QImage textPicture(const QStringList &lines, int pixels, QColor ink, QColor paper, QSize size = QSize(420, 120))
{
    ensureApp();
    QImage img(size, QImage::Format_RGB32);
    img.fill(paper);
    QPainter p(&img);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    p.setFont(f);
    p.setPen(ink);
    int y = pixels + 8;
    for (const QString &line : lines) {
        p.drawText(12, y, line);
        y += pixels * 3 / 2;
    }
    return img;
}

bool englishInstalled()
{
    return OcrEngine::availability(OcrEngine::defaultDataPath(), QStringLiteral("eng")).ready;
}

} // namespace

TEST(OcrData, InstalledLanguagesAreRegularFilesWithUsableNames)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("deu.traineddata")));
    touch(dir.filePath(QStringLiteral("chi_sim.traineddata")));
    touch(dir.filePath(QStringLiteral("osd.traineddata")));
    touch(dir.filePath(QStringLiteral("bad name.traineddata")));
    touch(dir.filePath(QStringLiteral("empty.traineddata")), 0);
    touch(dir.filePath(QStringLiteral("notes.txt")));
    QDir(dir.path()).mkdir(QStringLiteral("folder.traineddata"));
    ASSERT_EQ(mkfifo(qPrintable(dir.filePath(QStringLiteral("fifo.traineddata"))), 0600), 0);
    EXPECT_EQ(OcrEngine::installedLanguages(dir.path()), (QStringList{"chi_sim", "deu"}));
    EXPECT_TRUE(OcrEngine::installedLanguages(QString()).isEmpty());
}

TEST(OcrData, MissingDataNamesThePackage)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("eng.traineddata")));
    ASSERT_EQ(mkfifo(qPrintable(dir.filePath(QStringLiteral("fra.traineddata"))), 0600), 0);
    EXPECT_TRUE(OcrEngine::availability(dir.path(), QStringLiteral("eng")).ready);

    const OcrAvailability noGerman = OcrEngine::availability(dir.path(), QStringLiteral("eng+deu"));
    EXPECT_FALSE(noGerman.ready);
    EXPECT_TRUE(noGerman.hint.contains(QStringLiteral("tesseract-ocr-deu"))) << qPrintable(noGerman.hint);
    EXPECT_FALSE(noGerman.hint.contains(QStringLiteral("tesseract-ocr-eng")));
    // A pipe in the data folder would hang the loader: it is no language.
    const OcrAvailability pipe = OcrEngine::availability(dir.path(), QStringLiteral("fra"));
    EXPECT_FALSE(pipe.ready);
    EXPECT_TRUE(pipe.hint.contains(QStringLiteral("tesseract-ocr-fra")));
    EXPECT_FALSE(OcrEngine::availability(QString(), QStringLiteral("eng")).ready);
    EXPECT_FALSE(OcrEngine::availability(dir.path(), QStringLiteral("../eng")).ready);
    EXPECT_EQ(OcrEngine::packageFor(QStringLiteral("chi_sim")), QStringLiteral("tesseract-ocr-chi-sim"));

    OcrEngine engine;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(engine.open(dir.path(), QStringLiteral("fra")));
    EXPECT_FALSE(engine.isOpen());
    OcrPage page;
    EXPECT_EQ(engine.recognize(QImage(10, 10, QImage::Format_RGB32), QRect(), page), OcrOutcome::Failed);
}

TEST(OcrPicture, DarkSurroundingsAreInvertedAndLineHeightsMeasured)
{
    QImage grey(200, 100, QImage::Format_Grayscale8);
    grey.fill(30);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y)
            grey.scanLine(y)[x] = 240;
    darkTextOnLight(grey);
    EXPECT_EQ(grey.scanLine(50)[20], 240);       // light stays
    EXPECT_EQ(grey.scanLine(50)[180], 255 - 30); // dark turns light

    QImage empty(50, 50, QImage::Format_RGB32);
    empty.fill(Qt::white);
    EXPECT_EQ(estimateLineHeight(empty), 0);
    const QStringList lines = {QStringLiteral("Hgjpq Hgjpq Hgjpq"), QStringLiteral("Hgjpq Hgjpq Hgjpq")};
    const int small = estimateLineHeight(textPicture(lines, 12, Qt::black, Qt::white));
    const int large = estimateLineHeight(textPicture(lines, 24, Qt::white, QColor(20, 20, 30)));
    EXPECT_GE(small, 10);
    EXPECT_LE(small, 16);
    EXPECT_GE(large, 2 * small - 4);
    EXPECT_LE(large, 2 * small + 4);
}

TEST(OcrPage, TextByLinesAndWordsInsideAShape)
{
    OcrPage page;
    auto word = [&](const char *text, int x, int line, float confidence = 90) {
        page.words.append({QString::fromUtf8(text), QRect(x, line * 20, 30, 14), line, confidence, {}});
    };
    word("Hello", 0, 0);
    word("world", 40, 0);
    word("|", 80, 0, 20); // a frame edge read as a letter
    word("second", 0, 1);
    word("\xe2\x80\x94", 40, 1, 80); // a dash it is sure of stays
    EXPECT_EQ(pageText(page), QStringLiteral("Hello world\nsecond \u2014"));
    EXPECT_EQ(pageText(wordsInside(page, QRegion(35, 0, 40, 40))), QStringLiteral("world\n\u2014"));
    EXPECT_EQ(wordsInside(page, QRegion()).words.size(), 5);
    EXPECT_EQ(pageText(OcrPage()), QString());
}

TEST(OcrRecognition, ReadsDarkOnLightAndLightOnDarkWithBoxesInPicturePixels)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    OcrEngine engine;
    ASSERT_TRUE(engine.open(OcrEngine::defaultDataPath(), QStringLiteral("eng")));
    const QStringList lines = {QStringLiteral("Hello orvex 4711"), QStringLiteral("mail bob@example.org")};
    for (bool dark : {false, true}) {
        QImage img(600, 200, QImage::Format_RGB32);
        img.fill(dark ? QColor(20, 20, 24) : Qt::white);
        const QImage text = textPicture(lines, 20, dark ? QColor(230, 230, 230) : Qt::black,
                                        dark ? QColor(20, 20, 24) : Qt::white);
        QPainter(&img).drawImage(150, 60, text);
        OcrPage page;
        std::vector<int> progress;
        ASSERT_EQ(engine.recognize(img, QRect(100, 40, 480, 150), page, nullptr, [&](int p) { progress.push_back(p); }),
                  OcrOutcome::Done);
        EXPECT_EQ(pageText(page), lines.join(u'\n')) << dark;
        ASSERT_FALSE(page.words.isEmpty());
        // "Hello" starts 12 pixels into the text picture, at x 162.
        EXPECT_NEAR(page.words[0].box.left(), 162, 4);
        EXPECT_EQ(page.words[0].line, 0);
        EXPECT_EQ(page.words.back().line, 1);
        EXPECT_TRUE(QRect(100, 40, 480, 150).contains(page.words.back().box));
        EXPECT_EQ(page.words[0].glyphs.size(), 5);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
}

TEST(OcrRecognition, AskedToStopItStopsAndBlankPicturesHoldNoWords)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    OcrEngine engine;
    ASSERT_TRUE(engine.open(OcrEngine::defaultDataPath(), QStringLiteral("eng")));
    const QImage img = textPicture({QStringLiteral("Several words to read here"), QStringLiteral("and more of them")},
                                   16, Qt::black, Qt::white);
    const std::atomic<bool> stop{true};
    OcrPage page;
    EXPECT_EQ(engine.recognize(img, QRect(), page, &stop), OcrOutcome::Cancelled);
    EXPECT_TRUE(page.words.isEmpty());
    // The same engine reads the next picture as usual.
    EXPECT_EQ(engine.recognize(img, QRect(), page), OcrOutcome::Done);
    EXPECT_FALSE(page.words.isEmpty());

    QImage blank(300, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(engine.recognize(blank, QRect(), page), OcrOutcome::Done);
    EXPECT_TRUE(page.words.isEmpty());
    EXPECT_EQ(engine.recognize(blank, QRect(500, 500, 10, 10), page), OcrOutcome::Done);
    EXPECT_TRUE(page.words.isEmpty());
}
