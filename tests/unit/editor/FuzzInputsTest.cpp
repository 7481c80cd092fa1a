// Replays the fuzzers' seed corpus and every input a fuzzer ever failed on
// (fuzz/regressions/) through the same code the fuzzers run, here in the
// ordinary and the sanitizer builds.

#include "../../../fuzz/ReaderFuzzBodies.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace orvex;

namespace {

QStringList filesIn(const QString &folder)
{
    QStringList out;
    const QDir dir(QStringLiteral(ORVEX_SOURCE_DIR "/fuzz/") + folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace

TEST(FuzzInputs, RegressionsAndSeedsRunCleanly)
{
    for (const char *target : {"icon", "picture"}) {
        const QStringList files = filesIn(QStringLiteral("corpus/") + QLatin1String(target)) +
                                  filesIn(QStringLiteral("regressions/") + QLatin1String(target));
        EXPECT_FALSE(files.isEmpty()) << target;
        for (const QString &file : files) {
            SCOPED_TRACE(file.toStdString());
            if (QByteArray(target) == "icon")
                fuzz::iconReader(contents(file));
            else
                fuzz::pictureLoader(contents(file));
        }
    }
}

TEST(FuzzInputs, PictureSeedsAreGoodPictures)
{
    // A seed that does not load would only teach the fuzzer the failure paths.
    static const PictureFormat formats[] = {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Png,
                                            PictureFormat::Jpeg, PictureFormat::Icon};
    for (const QString &file : filesIn(QStringLiteral("corpus/picture"))) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray data = contents(file);
        ASSERT_FALSE(data.isEmpty());
        const PictureLoad load = decodePicture(data.mid(1), formats[uchar(data[0]) % 5]);
        EXPECT_TRUE(load.loaded() || load.outcome == PictureLoad::Outcome::ChooseIcon) << load.message.toStdString();
    }
    for (const QString &file : filesIn(QStringLiteral("corpus/icon"))) {
        SCOPED_TRACE(file.toStdString());
        const IconList list(readIconSource(contents(file)));
        EXPECT_TRUE(list.complete()) << list.message().toStdString();
        EXPECT_GE(list.items().size(), 1);
    }
}
