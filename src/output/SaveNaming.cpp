/*
 * Maps the DefaultFormat setting, file-name extensions and save-dialog filter indexes onto one
 * ImageFormat numbering, and picks quick-save paths. A setting's number equals the enum value and
 * each filter index is that value plus one, so the dialog's filter list must stay in enum order. A
 * quick save tries the plain name first, then appends numbers from a counter that the two-argument
 * overload shares across the process.
 */
#include "output/SaveNaming.h"

#include <QFileInfo>

namespace orvex {

ImageFormat formatFromDefault(int defaultFormat)
{
    // Out-of-range values such as -1 or 4 fall back to BMP, so the ImageFormat cast only ever sees
    // 0..3.
    return defaultFormat >= 0 && defaultFormat <= 3 ? ImageFormat(defaultFormat) : ImageFormat::Bmp;
}

QString extensionFor(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Jpeg: return QStringLiteral(".jpg");
    case ImageFormat::Gif: return QStringLiteral(".gif");
    case ImageFormat::Png: return QStringLiteral(".png");
    case ImageFormat::Bmp: break;
    }
    return QStringLiteral(".bmp");
}

namespace {

// Position of the extension's dot in the last path element, or -1.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot counts only after the last slash: in "dir.v2/shot" the dot at 3 precedes the slash at
    // 6, so there is no extension.
    return dot > name.lastIndexOf(u'/') ? dot : -1;
}

} // namespace

ImageFormat formatForFileName(const QString &fileName)
{
    const qsizetype dot = extensionDot(fileName);
    if (dot < 0)
        return ImageFormat::Bmp;
    // Compared lowercased, so "SHOT.PNG" gives PNG; an unknown extension such as ".tif" falls to
    // BMP.
    const QString ext = fileName.mid(dot).toLower();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return ImageFormat::Jpeg;
    if (ext == QLatin1String(".gif"))
        return ImageFormat::Gif;
    if (ext == QLatin1String(".png"))
        return ImageFormat::Png;
    return ImageFormat::Bmp;
}

QStringList saveDialogFilters()
{
    return {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Joint photographic experts group (*.jpg)"),
            QStringLiteral("Graphics Interchange Format (*.gif)"), QStringLiteral("Portable Network Graphics (*.png)")};
}

int filterIndexForDefault(int defaultFormat)
{
    // DefaultFormat 2 (GIF) selects filter 3.
    return int(formatFromDefault(defaultFormat)) + 1;
}

QString defaultSuffixForDefault(int defaultFormat)
{
    return extensionFor(formatFromDefault(defaultFormat)).mid(1);
}

QString renameForFilter(const QString &text, int filterIndex)
{
    if (text.isEmpty())
        return text;
    const qsizetype dot = extensionDot(text);
    const QString stem = dot < 0 ? text : text.left(dot);
    // Filter 3 maps to format 2, GIF; an index outside 1..4 counts as filter 1, BMP.
    const int format = filterIndex >= 1 && filterIndex <= 4 ? filterIndex - 1 : 0;
    return stem + extensionFor(ImageFormat(format));
}

namespace {

// A dangling link counts as taken too: writing would follow it.
bool nameTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

int &quickSaveCounter()
{
    // Function-local static: every call of the two-argument overload shares this one counter,
    // starting at 1.
    static int counter = 1;
    return counter;
}

QString QuickSaveFileName(const QString &folder, const QString &baseName, int defaultFormat, int &counter)
{
    const QString ext = extensionFor(formatFromDefault(defaultFormat));
    const QString base = folder + baseName;
    // The unnumbered name is tried first and does not advance the counter.
    if (!nameTaken(base + ext))
        return base + ext;
    for (;;) {
        const QString candidate = base + QString::number(counter) + ext;
        // Advanced even for a free name: with counter 3 and "shot3.bmp" taken, "shot4.bmp" is
        // returned and the counter is left at 5.
        ++counter;
        if (!nameTaken(candidate))
            return candidate;
    }
}

QString QuickSaveFileName(const QString &folder, const QString &baseName, int defaultFormat)
{
    return QuickSaveFileName(folder, baseName, defaultFormat, quickSaveCounter());
}

} // namespace orvex
