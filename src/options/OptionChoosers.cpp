/*
 * Runs Qt's standard dialogs for the Options dialog's colour, cursor-file and folder choices, and
 * turns a cancelled dialog into an empty answer.
 */
#include "options/OptionChoosers.h"

#include "options/OptionSamples.h"

#include <QColorDialog>
#include <QFileDialog>

namespace orvex {

std::optional<Colour> QtOptionChoosers::chooseColour(QWidget *owner, Colour start)
{
    const QColor c = QColorDialog::getColor(sampleColor(start), owner);
    // The dialog returns an invalid colour when cancelled; otherwise the choice goes back through
    // settingsColour into the stored form.
    if (!c.isValid())
        return std::nullopt;
    return settingsColour(c);
}

QString QtOptionChoosers::chooseCursorFile(QWidget *owner)
{
    // The entry shows its own text; the patterns behind it stay hidden.
    return QFileDialog::getOpenFileName(owner, QString(), QString(), QStringLiteral("(*.cur, *.ani) (*.cur *.ani)"),
                                        nullptr, QFileDialog::HideNameFilterDetails);
}

QString QtOptionChoosers::chooseFolder(QWidget *owner, const QString &title)
{
    return QFileDialog::getExistingDirectory(owner, title);
}

} // namespace orvex
