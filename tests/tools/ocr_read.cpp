// ocr_read [--boxes] PICTURE: the words the program's recogniser reads in a
// picture file (read as the search for secrets reads: enlarged twice), one
// line of text per visual line; with --boxes one word a line as
// "x y w h text" in picture pixels.  For the end-to-end tests.
#include "ocr/OcrEngine.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QTextStream>

#include <cstdio>

using namespace orvex;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool boxes = args.removeAll(QStringLiteral("--boxes")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: ocr_read [--boxes] PICTURE\n");
        return 2;
    }
    const QFileInfo file(args[0]);
    // Only a picture the test wrote: a regular file of a screen's size.
    if (!file.isFile() || file.size() > 256 * 1024 * 1024) {
        std::fprintf(stderr, "not a picture file\n");
        return 2;
    }
    QImageReader reader(file.filePath());
    reader.setAllocationLimit(512);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "unreadable picture\n");
        return 2;
    }
    OcrEngine engine;
    if (!engine.open(OcrEngine::defaultDataPath(), QStringLiteral("eng"))) {
        std::fprintf(stderr, "no English language data\n");
        return 77;
    }
    OcrPage page;
    if (engine.recognize(picture, QRect(), page, nullptr, {}, sensitiveTextOptions()) != OcrOutcome::Done) {
        std::fprintf(stderr, "the reading failed\n");
        return 1;
    }
    QTextStream out(stdout);
    if (boxes) {
        for (const OcrWord &w : page.words)
            out << w.box.x() << ' ' << w.box.y() << ' ' << w.box.width() << ' ' << w.box.height() << ' ' << w.text
                << '\n';
    } else {
        out << pageText(page) << '\n';
    }
    return 0;
}
