#pragma once

#include <QString>
#include <QStringList>

namespace orvex {

// The four file formats, numbered as the DefaultFormat setting numbers them.
enum class ImageFormat { Bmp = 0, Jpeg = 1, Gif = 2, Png = 3 };

// DefaultFormat 0..3; any other value counts as BMP.
ImageFormat formatFromDefault(int defaultFormat);

// ".bmp", ".jpg", ".gif" or ".png".
QString extensionFor(ImageFormat format);

// The format a chosen file name asks for, by its extension in any case:
// ".jpg" and ".jpeg" JPEG, ".gif" GIF, ".png" PNG, anything else (or none) BMP.
ImageFormat formatForFileName(const QString &fileName);

// The save dialog's filters, in order: index 1 BMP, 2 JPEG, 3 GIF, 4 PNG.
QStringList saveDialogFilters();
// Filter index (1..4) and default suffix ("bmp", ...) for DefaultFormat.
int filterIndexForDefault(int defaultFormat);
QString defaultSuffixForDefault(int defaultFormat);

// The file-name box's text after the user picks filter `filterIndex` (1..4;
// any other counts as 1): its extension replaced, or added when it has none.
// "shot.png" becomes "shot.gif" for filter 3; an empty text stays empty.
QString renameForFilter(const QString &text, int filterIndex);

// The process-wide quick-save counter: 1 at start, only ever grows.
int &quickSaveCounter();

// The full path of the next quick save: folder + base name + extension of
// DefaultFormat; while a file of that name exists, the base name gets the
// counter's next numbers (the counter advancing past each one tried).
// folder ends with '/'.
QString QuickSaveFileName(const QString &folder, const QString &baseName, int defaultFormat, int &counter);
QString QuickSaveFileName(const QString &folder, const QString &baseName, int defaultFormat);

} // namespace orvex
