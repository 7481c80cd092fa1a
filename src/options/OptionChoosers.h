#pragma once

#include "options/OptionValues.h"

#include <QString>
#include <optional>

class QWidget;

namespace orvex {

// The common dialogs the Options dialog runs: colour, cursor file, folder.
// Tests put their own answers in place of the real dialogs.
class OptionChoosers {
public:
    virtual ~OptionChoosers() = default;
    // Nothing when cancelled.
    virtual std::optional<Colour> chooseColour(QWidget *owner, Colour start) = 0;
    // An existing .cur or .ani file; empty when cancelled.
    virtual QString chooseCursorFile(QWidget *owner) = 0;
    // An existing folder; empty when cancelled.
    virtual QString chooseFolder(QWidget *owner, const QString &title) = 0;
};

class QtOptionChoosers : public OptionChoosers {
public:
    std::optional<Colour> chooseColour(QWidget *owner, Colour start) override;
    QString chooseCursorFile(QWidget *owner) override;
    QString chooseFolder(QWidget *owner, const QString &title) override;
};

} // namespace orvex
