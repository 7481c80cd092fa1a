#pragma once

#include "document/IconFile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Loading a picture file for placing it on a capture: the format is chosen by
// the file name's extension (any case), never by the content, and each
// format fails with its own message.  Files come from anywhere: only
// regular files are read, the file's size and the picture's pixels are
// bounded before anything is decoded.

namespace orvex {

enum class PictureFormat { Unknown, Bmp, Gif, Png, Jpeg, Icon };

// ".bmp", ".gif", ".png", ".jpg", ".jpeg", ".ico", ".cur" in any case.
PictureFormat pictureFormatForName(const QString &fileName);
// The extension with its dot as the name gives it (".JPG"), or empty.
QString pictureExtension(const QString &fileName);

struct PictureLimits {
    qint64 maxFileBytes = 64LL * 1024 * 1024;
    qint64 maxPixels = 40LL * 1000 * 1000; // 160 MB at 32 bits per pixel
};

namespace picturemsg {
inline const QString notWindowsImage = QStringLiteral("This file isn't a Windows image file.");
inline const QString notGif = QStringLiteral("This file isn't a GIF file.");
inline const QString notPng = QStringLiteral("This file isn't a PNG file.");
inline const QString tooLarge = QStringLiteral("This picture is too large.");
inline const QString damaged = QStringLiteral("This file is damaged or cut short.");
// `reason` is the system's, such as "Permission denied".
inline QString cannotOpen(const QString &reason)
{
    return QStringLiteral("Cannot open this file: %1.").arg(reason);
}
} // namespace picturemsg

struct PictureLoad {
    enum class Outcome {
        Loaded,        // `picture` holds it
        Failed,        // `message` says why
        NothingLoaded, // another extension, or an icon file without images
        ChooseIcon,    // an icon or cursor file with several images: `iconSource`
    };
    Outcome outcome = Outcome::NothingLoaded;
    PictureFormat format = PictureFormat::Unknown;
    // BMP and JPEG: Format_RGB32.  GIF and PNG: Format_ARGB32 (their
    // transparency kept for the preview).  Icons: iconPicture().
    QImage picture;
    QString message;
    // The message is the icon reader's (an error box) rather than the
    // picture loader's (caption "Error", OK).
    bool iconMessage = false;
    // Icons: the image chosen (the only one for a single-image file), which
    // the commit draws by its mask, and its directory entry.
    std::optional<IconImage> icon;
    int iconIndex = 0;
    IconSource iconSource;

    bool loaded() const { return outcome == Outcome::Loaded; }
};

PictureLoad loadPicture(const QString &path, const PictureLimits &limits = {});
// The same from bytes already read.
PictureLoad decodePicture(const QByteArray &data, PictureFormat format, const PictureLimits &limits = {});

// The failure text of a format.
QString pictureFailureText(PictureFormat format);

// How a failed load's message box looks: the icon reader's messages like
// every error box of the program (its caption "Tessaly", one Yes button),
// the picture loader's own with the caption "Error" and OK.
struct PictureMessageLook {
    QString caption;
    bool yesButton = false;
};
PictureMessageLook pictureMessageLook(const PictureLoad &load);

} // namespace orvex
