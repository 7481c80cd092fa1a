// bench_ocr [--scales 1,2,3] [--runs N] [--keep DIR]
//
// Text recognition on desktop-like pictures drawn here with known text:
//  - time to read a 1920 x 1080 desktop (a terminal and a dialog) and a
//    600 x 200 selection of it (goals: under 2 s and under 300 ms);
//  - character accuracy on text in the default font at 9, 11 and 14 pt
//    (goal: at least 98 % at 11 pt and above), at each scale asked for;
//  - the sensitive-text detector on the desktop: every planted e-mail
//    address, IP address, token, URL with credentials and card number
//    found, and no proposal elsewhere;
//  - Pixelate and Redact over a whole-screen selection (goal: under 10 ms).
#include "DesktopText.h"

#include "effects/ApplyToSelection.h"
#include "ocr/OcrEngine.h"
#include "ocr/SensitiveText.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace orvex;

namespace {

// Sorts its own copy, so the caller's vector keeps its order. For an even count it returns the
// upper middle value: {5, 1, 3, 2} sorts to {1, 2, 3, 5} and index 4 / 2 = 2 gives 3, not 2.5. An
// empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// simplified() trims both ends and turns every run of spaces, tabs and line breaks into one space.
// A line break read as a space, or an extra indent, then costs no edit.
QString collapsed(const QString &s)
{
    return s.simplified();
}

// Levenshtein distance kept in two rows instead of a full table: prev is row i - 1, cur is row i.
// Each insertion, deletion or substitution costs 1, so "cat" against "cut" gives 1.
int editDistance(const QString &a, const QString &b)
{
    std::vector<int> prev(size_t(b.size()) + 1), cur(size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j)
        prev[size_t(j)] = j;
    for (int i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int sub = prev[size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            cur[size_t(j)] = std::min({sub, prev[size_t(j)] + 1, cur[size_t(j - 1)] + 1});
        }
        // After the swap prev holds the row just finished, which is why the result is read from
        // prev. When a is empty the loop never runs, and the result is row 0, that is b.size().
        std::swap(prev, cur);
    }
    return prev[size_t(b.size())];
}

// The share of truth characters read right: 1 minus the distance over the truth's length. With 200
// truth characters and 6 edits it gives 0.97. Extra text that is read can push the distance past
// the length, so the result is held at 0. The max with 1 keeps an empty truth from dividing by
// zero.
double accuracy(const QString &truth, const QString &read)
{
    const QString t = collapsed(truth), r = collapsed(read);
    return std::max(0.0, 1.0 - double(editDistance(t, r)) / double(std::max<qsizetype>(1, t.size())));
}

// CPU time of the whole process over all its threads, in ms. It can exceed the wall time when the
// engine works on several threads at once.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Timing {
    double wall = 0, cpu = 0;
};

// Median wall-clock and CPU time of `runs` recognitions.
Timing timeRecognition(OcrEngine &engine, const QImage &img, QRect area, int scale, int runs, OcrPage &page)
{
    std::vector<double> wall, cpu;
    OcrOptions options;
    options.scale = scale;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        // page is overwritten on every run, so the caller gets the page of the last run.
        engine.recognize(img, area, page, nullptr, {}, options);
        cpu.push_back(cpuMs() - c0);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return {median(wall), median(cpu)};
}

} // namespace

int main(int argc, char **argv)
{
    // Falls back to the offscreen platform only when the user has chosen none, so the bench runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"scales", "Scales to measure accuracy and time at (0: the engine's own choice).", "list", "0"});
    parser.addOption({"runs", "Runs per timing.", "n", "3"});
    parser.addOption({"keep", "Write the pictures into this folder.", "dir"});
    parser.process(app);
    // Text that is not a number, or 0, gives at least one run.
    const int runs = std::max(1, parser.value("runs").toInt());
    QList<int> scales;
    // "1,2,3" gives the scales 1, 2 and 3. An entry that is not a number gives 0, the engine's own
    // choice.
    for (const QString &s : parser.value("scales").split(u','))
        scales.append(s.toInt());

    const QString dataPath = OcrEngine::defaultDataPath();
    // Checked before open(), so when the language data is missing the engine's hint is printed and
    // the bench exits with 1.
    const OcrAvailability avail = OcrEngine::availability(dataPath, QStringLiteral("eng"));
    if (!avail.ready) {
        std::fprintf(stderr, "%s\n", qPrintable(avail.hint));
        return 1;
    }
    OcrEngine engine;
    QElapsedTimer openTimer;
    openTimer.start();
    if (!engine.open(dataPath, QStringLiteral("eng"))) {
        std::fprintf(stderr, "cannot load the language data\n");
        return 1;
    }
    std::printf("default font: %s; language data loaded in %.0f ms\n", qPrintable(QGuiApplication::font().family()),
                double(openTimer.nsecsElapsed()) / 1e6);

    const ocrbench::Desktop desk = ocrbench::makeDesktop();
    if (parser.isSet("keep"))
        desk.picture.save(parser.value("keep") + "/desktop.png");
    // A 600 x 200 part that starts at the terminal's left edge, 100 pixels below its top.
    const QRect selection(desk.terminal.left(), desk.terminal.top() + 100, 600, 200);
    std::printf("text lines of the desktop %d pixels high, of the 600 x 200 selection %d, of the dialog %d\n",
                estimateLineHeight(desk.picture), estimateLineHeight(desk.picture.copy(selection)),
                estimateLineHeight(desk.picture.copy(desk.dialog)));

    std::printf("\nmedian wall clock (CPU time) in ms; accuracy of characters\n");
    std::printf("%-6s %18s %18s %8s %8s %8s %8s %8s %8s\n", "scale", "1920x1080", "600x200", "9 pt", "11 pt", "14 pt",
                "term 9", "term 11", "term 14");
    for (int scale : scales) {
        OcrPage page;
        const Timing screen = timeRecognition(engine, desk.picture, QRect(), scale, runs, page);
        // The selection is timed at least five times, even when --runs asks for fewer.
        const Timing part = timeRecognition(engine, desk.picture, selection, scale, std::max(runs, 5), page);
        double acc[6];
        int i = 0;
        // k runs 0..5. k % 3 picks 9, 11 or 14 pt, and k >= 3 picks the terminal look, so k = 4 is
        // terminal text at 11 pt. i always equals k, so acc follows the column order of the
        // header.
        for (int k = 0; k < 6; ++k) {
            const qreal pt = k % 3 == 0 ? 9.0 : (k % 3 == 1 ? 11.0 : 14.0);
            QString truth;
            QRect area;
            const QImage sample = ocrbench::makeTextSample(pt, truth, area, k >= 3);
            if (parser.isSet("keep"))
                sample.save(parser.value("keep") + QStringLiteral("/text-%1pt.png").arg(pt));
            OcrOptions options;
            options.scale = scale;
            // The sample is read at this row's scale, and page then holds only this sample's
            // words.
            engine.recognize(sample, area, page, nullptr, {}, options);
            acc[i++] = accuracy(truth, pageText(page)) * 100;
            if (qEnvironmentVariableIsSet("OCR_BENCH_SHOW"))
                std::printf("%g pt%s: lines %d pixels high\n", pt, k >= 3 ? " terminal" : "",
                            estimateLineHeight(sample.copy(area)));
            if (qEnvironmentVariableIsSet("OCR_BENCH_SHOW"))
                std::printf("--- %g pt:\n%s\n", pt, qPrintable(pageText(page)));
        }
        std::printf("%-6d %9.0f (%6.0f) %9.0f (%6.0f) %7.1f%% %7.1f%% %7.1f%% %7.1f%% %7.1f%% %7.1f%%\n", scale,
                    screen.wall, screen.cpu, part.wall, part.cpu, acc[0], acc[1], acc[2], acc[3], acc[4], acc[5]);
    }

    // The detector on the whole desktop, read as the program reads it for
    // finding secrets.
    OcrPage page;
    QElapsedTimer detectTimer;
    detectTimer.start();
    const double detectCpu = cpuMs();
    // Read with the options used for finding secrets, not with any of the scales measured above,
    // so the detector sees what the program itself would read.
    engine.recognize(desk.picture, QRect(), page, nullptr, {}, sensitiveTextOptions());
    std::printf("\nreading the desktop for secrets: %.0f ms (CPU %.0f ms)\n", double(detectTimer.nsecsElapsed()) / 1e6,
                cpuMs() - detectCpu);
    if (qEnvironmentVariableIsSet("OCR_BENCH_SHOW")) {
        std::printf("--- desktop:\n%s\n", qPrintable(pageText(page)));
        OcrPage dlg;
        engine.recognize(desk.picture, desk.dialog, dlg);
        std::printf("--- dialog alone:\n%s\n", qPrintable(pageText(dlg)));
    }
    const QVector<SensitiveProposal> found = findSensitiveText(page);
    int recalled = 0, falseProposals = 0;
    if (qEnvironmentVariableIsSet("OCR_BENCH_SHOW")) {
        for (const SensitiveProposal &p : found)
            std::printf("proposal %s \"%s\" at %d,%d %dx%d\n", qPrintable(sensitiveCategoryLabel(p.category)),
                        qPrintable(p.text), p.box.x(), p.box.y(), p.box.width(), p.box.height());
        for (const OcrWord &w : page.words)
            if (w.box.top() > 190 && w.box.top() < 300 && w.box.left() < 700)
                std::printf("word \"%s\" at %d,%d %dx%d line %d\n", qPrintable(w.text), w.box.x(), w.box.y(),
                            w.box.width(), w.box.height(), w.line);
    }
    std::printf("\nplanted strings:\n");
    for (const ocrbench::Planted &pl : desk.planted) {
        // A planted string counts as found only when a single proposal box fully contains its box.
        // A proposal that covers only part of it does not count.
        bool covered = false;
        for (const SensitiveProposal &p : found)
            covered = covered || p.box.contains(pl.box);
        recalled += covered;
        std::printf("  %-11s %-55s %s\n", qPrintable(pl.category), qPrintable(pl.text), covered ? "found" : "MISSED");
    }
    for (const SensitiveProposal &p : found) {
        // A proposal counts as false only when it touches no planted box at all. This test is
        // looser than the one for recall, so a proposal that covers part of a planted string is
        // counted neither as found nor as false.
        bool planted = false;
        for (const ocrbench::Planted &pl : desk.planted)
            planted = planted || p.box.intersects(pl.box);
        if (!planted) {
            ++falseProposals;
            std::printf("  false proposal: %s \"%s\"\n", qPrintable(sensitiveCategoryLabel(p.category)),
                        qPrintable(p.text));
        }
    }
    std::printf("detector: %d of %d planted strings found, %d false proposals among %lld words\n", recalled,
                int(desk.planted.size()), falseProposals, qlonglong(page.words.size()));

    // Pixelate and Redact over a whole-screen selection.
    Selection whole;
    // A rectangle over the whole 1920 x 1080 picture, marked as a part selection.
    whole.Shape = SelectionShape::Rectangle;
    whole.setRect(0, 0, 1920, 1080);
    whole.PartSelected = true;
    for (const EffectTransform &t : {EffectTransform::pixelate(12), EffectTransform::redact(qRgb(0, 0, 0))}) {
        std::vector<double> ms;
        // 21 runs, so the median is the 11th value after sorting.
        for (int i = 0; i < 21; ++i) {
            // A fresh copy for each run means every effect starts from the original pixels, not
            // from a picture the last run already changed. The copy is made before the timer
            // starts.
            QImage img = desk.picture.copy();
            QElapsedTimer timer;
            timer.start();
            ApplyToSelection(img, whole, t);
            ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("%s over 1920 x 1080: %.2f ms (median of 21)\n",
                    t.kind == EffectKind::Pixelate ? "Pixelate 12" : "Redact", median(ms));
    }
    return 0;
}
