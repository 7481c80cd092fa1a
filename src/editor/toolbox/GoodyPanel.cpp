/*
 * Builds the Goodies options panel from one table, one grid row per entry. A row with both a
 * dialog name and an effect gets a narrow button plus a "..." beside it; any other row gets a
 * full-width button. Effect buttons emit effectClicked and "..." buttons emit effectDialogClicked,
 * each with the row's kind. A row without an effect connects its click to the panel signal it
 * names. Every button is also stored under its object name for button().
 */
#include "editor/toolbox/GoodyPanel.h"

#include "editor/toolbox/ToolboxButton.h"

#include <QGridLayout>
#include <QToolButton>

#include <optional>

namespace orvex {

namespace {

// Top to bottom.  A row with an effect applies it; its `configName` adds
// the "..." for the effect's dialog.  A row without an effect emits its
// own signal.
struct GoodyButtonRow {
    const char *name;
    const char *hint;
    const char *caption;
    const char *configName; // null: no dialog
    std::optional<EffectKind> effect;
    // Defaults to null, so effect rows leave it out.
    void (TGoodyPanel::*signal)() = nullptr;
};
const GoodyButtonRow kGoodyButtons[] = {
    {"BInv", "Inverse", "Inverse", nullptr, EffectKind::Inverse},
    {"BGrey", "Grey", "Grey", nullptr, EffectKind::Grey},
    {"BSharp", "Sharpness ", "Sharp", "BSharpSet", EffectKind::Sharpness},
    {"BGauss", "Smooth", "Smooth", "BGaussSet", EffectKind::Smooth},
    {"BRelief", "Relief", "Relief", "BReliefSet", EffectKind::Relief},
    {"BRgb", "RGB", "RGB", "BRgbSet", EffectKind::Rgb},
    {"BHls", "HLS", "HLS", "BHlsSet", EffectKind::Hls},
    {"BBlend", "Alpha Blend", "Blend", "BBlendSet", EffectKind::ColorBlend},
    {"BGcorr", "Gamma", "Gamma", "BGcorrSet", EffectKind::Gamma},
    {"BPixelate", "Pixelate", "Pixelate", "BPixelateSet", EffectKind::Pixelate},
    {"BRedact", "Redact", "Redact", "BRedactSet", EffectKind::Redact},
    {"ButRotate", "Transform", "Transform", nullptr, std::nullopt, &TGoodyPanel::transformClicked},
};

} // namespace

TGoodyPanel::TGoodyPanel(QWidget *parent, int ppi) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelGoody"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int r = 0;
    // add places the button in the current row r, which it captures by reference; a repeated name
    // would replace the earlier entry in m_buttons.
    const auto add = [&](const char *name, const char *hint, const char *caption, int column, int span) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QLatin1String(caption));
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedHeight(toolboxPx(ppi, 19));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(b, r, column, 1, span);
        m_buttons.insert(QLatin1String(name), b);
        return b;
    };
    for (const GoodyButtonRow &row : kGoodyButtons) {
        // A dialog name without an effect gets no "...", since effectDialogClicked needs a kind.
        const bool dialog = row.configName && row.effect;
        QToolButton *b = add(row.name, row.hint, row.caption, 0, dialog ? 1 : 2);
        if (const std::optional<EffectKind> effect = row.effect)
            connect(b, &QToolButton::clicked, this, [this, kind = *effect] { emit effectClicked(kind); });
        else if (row.signal)
            connect(b, &QToolButton::clicked, this, row.signal);
        if (dialog) {
            QToolButton *more = add(row.configName, "Configuration", "...", 1, 1);
            // The fixed width keeps column 1 narrow, while column 0 takes the stretch.
            more->setFixedWidth(toolboxPx(ppi, 20));
            connect(more, &QToolButton::clicked, this, [this, kind = *row.effect] { emit effectDialogClicked(kind); });
        }
        ++r;
    }
    layout->setColumnStretch(0, 1);
    // The stretch sits on the row after the last button, keeping the buttons at the top.
    layout->setRowStretch(r, 1);
}

} // namespace orvex
