/*
 * Tests OcrController against the installed recogniser. Pictures with known lines of text are
 * drawn with QPainter and read in the background, and results come back through signals caught by
 * QSignalSpy. Every test but the missing-language one skips when English language data is absent.
 * That test runs anywhere and checks that nothing starts. The cases cover copying to the
 * clipboard, limiting to a selection shape, blank input, cancelling, and proposals over sensitive
 * text.
 */
#include "ocr/OcrController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Black text on white, with baselines at 40, 74, 108 and so on, so the default 480 by 140 picture
// fits three lines; a two-line picture puts the second baseline at 74.
QImage textPicture(const QStringList &lines, QSize size = QSize(480, 140))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // A fixed family and pixel size keep glyph widths steady enough for the box bounds checked in
    // the sensitive-text test.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::black);
    int y = 40;
    for (const QString &line : lines) {
        p.drawText(20, y, line);
        y += 34;
    }
    return img;
}

bool englishInstalled()
{
    // Asks whether eng data is ready under the default data path; when it is not, the dependent
    // tests skip.
    return OcrEngine::availability(OcrEngine::defaultDataPath(), QStringLiteral("eng")).ready;
}

constexpr int kWait = 60000; // the recogniser is slow under the sanitizers

} // namespace

// copyText starts a reading and returns true, and a second call while busy returns false. The
// finished text replaces the clipboard. The signals give the count and a message, busy true then
// false, and progress from 0 to 100.
TEST(OcrController, CopyTextPutsTheTextOnTheClipboardAndCountsIt)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    Settings settings;
    OcrController ocr(settings);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    QSignalSpy copied(&ocr, &OcrController::textCopied), busy(&ocr, &OcrController::busyChanged),
        progress(&ocr, &OcrController::progress);
    ASSERT_TRUE(ocr.copyText(textPicture({QStringLiteral("Hello orvex 4711"), QStringLiteral("second line")})));
    EXPECT_TRUE(ocr.busy());
    // One reading at a time.
    EXPECT_FALSE(ocr.copyText(textPicture({QStringLiteral("other")})));
    ASSERT_TRUE(copied.wait(kWait));
    EXPECT_FALSE(ocr.busy());
    EXPECT_EQ(clipboard->text(), QStringLiteral("Hello orvex 4711\nsecond line"));
    // The count is 28: "Hello orvex 4711" is 16 characters, plus the newline and the 11 of "second
    // line".
    EXPECT_EQ(copied[0][0].toInt(), 28);
    EXPECT_EQ(copied[0][1].toString(), QStringLiteral("28 characters of text copied to the clipboard."));
    ASSERT_EQ(busy.size(), 2);
    EXPECT_TRUE(busy[0][0].toBool());
    EXPECT_FALSE(busy[1][0].toBool());
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.first()[0].toInt(), 0);
    EXPECT_EQ(progress.last()[0].toInt(), 100);
}

TEST(OcrController, OnlyTheWordsInsideTheSelectionsShapeAreCopied)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    Settings settings;
    OcrController ocr(settings);
    QSignalSpy copied(&ocr, &OcrController::textCopied);
    const QImage img = textPicture({QStringLiteral("Hello orvex 4711"), QStringLiteral("second line")});
    // The area holds both lines; the shape only the second.
    ASSERT_TRUE(ocr.copyText(img, QRect(0, 0, 480, 140), QRegion(0, 60, 480, 80)));
    ASSERT_TRUE(copied.wait(kWait));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("second line"));
}

TEST(OcrController, NothingReadableLeavesTheClipboardAlone)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    Settings settings;
    OcrController ocr(settings);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QSignalSpy nothing(&ocr, &OcrController::nothingReadable), copied(&ocr, &OcrController::textCopied);
    // A flat colour with nothing to read.
    QImage blank(300, 100, QImage::Format_RGB32);
    blank.fill(QColor(200, 220, 240));
    ASSERT_TRUE(ocr.copyText(blank));
    ASSERT_TRUE(nothing.wait(kWait));
    // The signal carries the same text as the static message.
    EXPECT_EQ(nothing[0][0].toString(), OcrController::nothingReadableMessage());
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// A 20-line, 600 by 720 picture keeps the reading running long enough to cancel. cancelled fires,
// nothing is copied, the controller is idle, and a fresh reading afterwards still succeeds.
TEST(OcrController, CancelStopsTheReadingAndChangesNothing)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    Settings settings;
    OcrController ocr(settings);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QSignalSpy cancelled(&ocr, &OcrController::cancelled), copied(&ocr, &OcrController::textCopied);
    QStringList lines;
    for (int i = 0; i < 20; ++i)
        lines << QStringLiteral("line %1 of a longer text to read").arg(i);
    ASSERT_TRUE(ocr.copyText(textPicture(lines, QSize(600, 720))));
    // Called straight after copyText, while the reading is under way.
    ocr.cancel();
    ASSERT_TRUE(cancelled.wait(kWait));
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_FALSE(ocr.busy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    // And the next reading works.
    QSignalSpy again(&ocr, &OcrController::textCopied);
    ASSERT_TRUE(ocr.copyText(textPicture({QStringLiteral("after")})));
    ASSERT_TRUE(again.wait(kWait));
}

// With an unknown language code neither copyText nor findSensitive starts: each returns false and
// emits notAvailable naming the package for that code. busy never changes.
TEST(OcrController, MissingLanguageDataNamesThePackage)
{
    Settings settings;
    settings.OcrLanguage = QStringLiteral("xyz");
    OcrController ocr(settings);
    QSignalSpy notAvailable(&ocr, &OcrController::notAvailable), busy(&ocr, &OcrController::busyChanged);
    EXPECT_FALSE(ocr.availability().ready);
    EXPECT_FALSE(ocr.copyText(textPicture({QStringLiteral("text")})));
    EXPECT_FALSE(ocr.findSensitive(textPicture({QStringLiteral("text")})));
    ASSERT_EQ(notAvailable.size(), 2);
    EXPECT_TRUE(notAvailable[0][0].toString().contains(QStringLiteral("tesseract-ocr-xyz")));
    EXPECT_TRUE(busy.isEmpty());
}

// A line holding one address yields one Email proposal. Its box starts past the words before it
// and spans the line, which a 20-pixel font on baseline 40 puts roughly between y 25 and 40.
TEST(OcrController, FindSensitiveProposesBoxesOverSecrets)
{
    if (!englishInstalled())
        GTEST_SKIP() << "no English language data";
    Settings settings;
    OcrController ocr(settings);
    QSignalSpy found(&ocr, &OcrController::proposalsFound);
    ASSERT_TRUE(ocr.findSensitive(textPicture({QStringLiteral("Write to bob@example.org today")})));
    ASSERT_TRUE(found.wait(kWait));
    const auto proposals = found[0][0].value<QVector<SensitiveProposal>>();
    ASSERT_EQ(proposals.size(), 1);
    EXPECT_EQ(proposals[0].category, SensitiveCategory::Email);
    EXPECT_EQ(proposals[0].text, QStringLiteral("bob@example.org"));
    // "Write to " is about 85 pixels wide at this size: the box starts
    // after it and stays on the line.
    EXPECT_GT(proposals[0].box.left(), 80);
    EXPECT_LT(proposals[0].box.top(), 25);
    EXPECT_GT(proposals[0].box.bottom(), 40);
}
