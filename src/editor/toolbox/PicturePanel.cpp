/*
 * Builds the Picture tool's option grid. The picture button spans both columns, with the flip box
 * under it, then Blend and its configuration button side by side, and a stretching empty row
 * below. Each click or choice is passed on as one of the panel's own signals, and the panel holds
 * no state beyond its widgets. The flip box and Blend start disabled and are switched through
 * showControls() or the two setters.
 */
#include "editor/toolbox/PicturePanel.h"

#include "editor/toolbox/ToolboxButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QToolButton>

namespace orvex {

TPicturePanel::TPicturePanel(QWidget *parent, int ppi) : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelImage"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(toolboxPx(ppi, 2));
    BSelectImage = new QToolButton(this);
    BSelectImage->setObjectName(QStringLiteral("BSelectImage"));
    BSelectImage->setText(QStringLiteral("..."));
    BSelectImage->setToolTip(QStringLiteral("Select picture"));
    BSelectImage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BSelectImage, &QToolButton::clicked, this, &TPicturePanel::selectPictureClicked);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The item order fixes the flip index: 0 normal, 1 horizontal, 2 vertical, 3 both. This is the
    // value showControls() sets and mirrorChosen carries.
    ComboBox1->addItems({QStringLiteral("normal"), QStringLiteral("horizontal"), QStringLiteral("vertical"),
                         QStringLiteral("horiz/vert")});
    ComboBox1->setEnabled(false);
    // Ignored width lets the panel's column, not the longest item, decide how wide the box is.
    ComboBox1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // activated fires only on a user's choice, even of the current item, so setCurrentIndex() in
    // showControls() does not come back as mirrorChosen.
    connect(ComboBox1, &QComboBox::activated, this, &TPicturePanel::mirrorChosen);
    BBlendPic = new QToolButton(this);
    BBlendPic->setObjectName(QStringLiteral("BBlendPic"));
    BBlendPic->setText(QStringLiteral("Blend"));
    BBlendPic->setToolTip(QStringLiteral("Blend"));
    BBlendPic->setEnabled(false);
    BBlendPic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(BBlendPic, &QToolButton::clicked, this, &TPicturePanel::blendPictureClicked);
    BBlendPicSet = new QToolButton(this);
    BBlendPicSet->setObjectName(QStringLiteral("BBlendPicSet"));
    BBlendPicSet->setText(QStringLiteral("..."));
    BBlendPicSet->setToolTip(QStringLiteral("Configuration"));
    connect(BBlendPicSet, &QToolButton::clicked, this, &TPicturePanel::blendPictureSetClicked);
    // These buttons take no focus, so clicking them leaves the keyboard focus where it was.
    for (QWidget *w : std::initializer_list<QWidget *>{BSelectImage, BBlendPic, BBlendPicSet})
        w->setFocusPolicy(Qt::NoFocus);
    // The flip box keeps the focus it gets from a click, so that Enter
    // commits and Esc, Delete or "." drop the picture while it is chosen.
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(BSelectImage, 0, 0, 1, 2);
    layout->addWidget(ComboBox1, 1, 0, 1, 2);
    layout->addWidget(BBlendPic, 2, 0);
    layout->addWidget(BBlendPicSet, 2, 1);
    layout->setRowStretch(3, 1);
}

void TPicturePanel::showControls(bool flipEnabled, int flip, bool blendEnabled)
{
    ComboBox1->setEnabled(flipEnabled);
    ComboBox1->setCurrentIndex(flip);
    setBlendEnabled(blendEnabled);
}

void TPicturePanel::setFlipEnabled(bool on)
{
    ComboBox1->setEnabled(on);
}

void TPicturePanel::setBlendEnabled(bool on)
{
    BBlendPic->setEnabled(on);
    BBlendPicSet->setEnabled(on);
}

bool TPicturePanel::flipBoxHasFocus() const
{
    // True while the flip box is the window's focus widget, which under its click-focus policy
    // follows a click on it.
    return window()->focusWidget() == ComboBox1;
}

} // namespace orvex
