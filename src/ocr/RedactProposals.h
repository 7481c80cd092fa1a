#pragma once

#include "ocr/SensitiveText.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QVector>

namespace orvex {

// The proposals to hide text, each chosen or not.  All start chosen: the
// user unchooses the ones that hide nothing secret.
class RedactProposals {
public:
    explicit RedactProposals(QVector<SensitiveProposal> proposals = {});

    const QVector<SensitiveProposal> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool chosen(int index) const { return m_chosen.value(index, false); }
    int chosenCount() const;

    // The proposal under a picture pixel: of several, the smallest box, so
    // that one inside another can still be reached; -1 when none.
    int proposalAt(QPoint pixel) const;
    void toggle(int index);
    // Toggles the proposal under the pixel; false when there is none.
    bool toggleAt(QPoint pixel);

    // The chosen boxes cut to the picture `bounds`.
    QVector<QRect> chosenBoxes(const QRect &bounds) const;
    // Fills every chosen box with `colour` (blue, green and red; the fourth
    // byte of each pixel stays), all in one go.  False when nothing was
    // chosen inside the picture, and then the picture is untouched.
    bool applyTo(QImage &picture, QRgb colour) const;

private:
    QVector<SensitiveProposal> m_items;
    QVector<bool> m_chosen;
};

} // namespace orvex
