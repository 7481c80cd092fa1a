/*
 * Picks the option dialog that matches a save format and runs it, returning whether the user
 * saved.
 */
#include "output/FormatOptions.h"

#include "output/BmpOptionsForm.h"
#include "output/GifOptionsForm.h"
#include "output/JpgOptionsForm.h"
#include "output/PngOptionsForm.h"

namespace orvex {

bool runFormatOptionsDialog(QWidget *parent, ImageFormat format, const QImage &picture, Settings &settings,
                            OutputOptions &options, const QString &caption)
{
    switch (format) {
    case ImageFormat::Jpeg: return TJPGForm::run(parent, picture, settings, options, caption);
    case ImageFormat::Gif: return TGifForm::run(parent, picture, settings, options, caption);
    // The PNG dialog is the only one that is not given the picture, so it has no preview of it.
    case ImageFormat::Png: return TPNGForm::run(parent, settings, options, caption);
    // Bmp breaks out to the call after the switch, which also catches any value the cases do not
    // name, so the BMP dialog is the fallback.
    case ImageFormat::Bmp: break;
    }
    return TBMPForm::run(parent, picture, settings, options, caption);
}

} // namespace orvex
