/*
 * Lays out the toolbox's bottom line in a fixed-height sunken frame: the shrinking status label, a
 * progress bar hidden at first, and the expand button. setText() and alignment() pass through to
 * the label, keeping only the horizontal part of the alignment. Around a long effect the bar is
 * shown, moved and hidden, and each repaint() draws at once instead of waiting for the event loop.
 */
#include "editor/toolbox/StatusPanel.h"

#include "editor/toolbox/StatusLabel.h"
#include "editor/toolbox/ToolboxButton.h"

#include <QBoxLayout>
#include <QIcon>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

namespace orvex {

TStatusPanel::TStatusPanel(QWidget *parent, int ppi) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel3"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setFixedHeight(toolboxPx(ppi, 20));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(toolboxPx(ppi, 1), 0, toolboxPx(ppi, 1), 0);
    layout->setSpacing(toolboxPx(ppi, 2));
    // " Line and others" is wider than the line at 96 PPI: the label shrinks its font to fit.
    StatusCaption = new TStatusLabel(this);
    StatusCaption->setObjectName(QStringLiteral("StatusCaption"));
    // Ignored width keeps a long status text from widening the line; the label shrinks its text
    // instead.
    StatusCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(StatusCaption, 1);
    ProgressB = new QProgressBar(this);
    ProgressB->setObjectName(QStringLiteral("ProgressB"));
    ProgressB->setRange(0, 100);
    ProgressB->setValue(0);
    ProgressB->setTextVisible(false);
    ProgressB->setFixedHeight(toolboxPx(ppi, 12));
    ProgressB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ProgressB->hide();
    // Stretch 2 against the label's 1 gives the bar two thirds of the shared width while it is
    // shown.
    layout->addWidget(ProgressB, 2);
    SpeedButShowEditor = makeToolboxButton(this, "SpeedButShowEditor", QStringLiteral("Editor"), "expand", false,
                                           QSize(toolboxPx(ppi, 18), toolboxPx(ppi, 17)), ppi);
    layout->addWidget(SpeedButShowEditor);
    connect(SpeedButShowEditor, &QToolButton::clicked, this, &TStatusPanel::expandClicked);
}

void TStatusPanel::setText(const QString &text, Qt::Alignment alignment)
{
    // The text is always centred vertically, whatever vertical alignment the caller passes.
    StatusCaption->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    StatusCaption->setText(text);
}

QString TStatusPanel::text() const
{
    return StatusCaption->text();
}

Qt::Alignment TStatusPanel::alignment() const
{
    return StatusCaption->alignment() & Qt::AlignHorizontal_Mask;
}

void TStatusPanel::showExpanded(bool expanded)
{
    SpeedButShowEditor->setIcon(QIcon(toolboxPicturePath(expanded ? "collapse" : "expand")));
}

void TStatusPanel::showProgress(int maximum)
{
    // The maximum is kept at 1 or more, since a 0..0 range turns a QProgressBar into a busy
    // indicator.
    ProgressB->setRange(0, std::max(1, maximum));
    ProgressB->setValue(0);
    ProgressB->show();
    ProgressB->repaint();
}

void TStatusPanel::setProgress(int position)
{
    // QProgressBar ignores a value outside its range, so clamping makes an overshoot show a full
    // bar rather than being dropped.
    ProgressB->setValue(std::min(position, ProgressB->maximum()));
    ProgressB->repaint();
}

void TStatusPanel::hideProgress()
{
    ProgressB->hide();
}

} // namespace orvex
