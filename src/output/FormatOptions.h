#pragma once

#include "base/Settings.h"
#include "output/OutputOptions.h"
#include "output/SaveNaming.h"

#include <QImage>

class QWidget;

namespace orvex {

// Shows the option dialog of the format (TBMPForm, TJPGForm, TGifForm or
// TPNGForm) modally with the chosen file name as its caption and `picture`
// in its previews. On "Save" the dialog's choices go into settings and
// options and the result is true; on "Cancel" nothing changes and it is
// false. Whether the dialog is wanted at all (the show flags) is the
// caller's decision.
bool runFormatOptionsDialog(QWidget *parent, ImageFormat format, const QImage &picture, Settings &settings,
                            OutputOptions &options, const QString &caption);

} // namespace orvex
