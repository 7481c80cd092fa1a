#pragma once

#include "ocr/RedactProposals.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace orvex {

// The proposals to hide text, drawn as frames with their category over the
// widget that shows the capture, one picture pixel per device pixel at any
// scale.  A click on a frame chooses or unchooses it; Enter fills every
// chosen box in the picture and records it as one change; Esc leaves the
// picture as it was.  Either way the overlay closes and deletes itself.
class ProposalOverlay : public QWidget {
    Q_OBJECT
public:
    // `over` shows `picture` with picture pixel `origin` at its top-left
    // device pixel; the overlay covers it and follows its size.  `record`
    // runs once after the boxes were filled (repaint, history, commands).
    ProposalOverlay(QImage &picture, QVector<SensitiveProposal> proposals, QRgb colour, std::function<void()> record,
                    QWidget *over, QPoint origin = QPoint(0, 0));

    const RedactProposals &proposals() const { return m_model; }
    // The picture pixel under a position in the overlay's coordinates.
    QPoint picturePixelAt(QPointF pos) const;

    // Enter and Esc, also for the program's own keys.
    void applyChosen();
    void cancel();

    // The filling and its record run inside the guard, which may take
    // something off the picture meanwhile (a polygon's outline) and put it
    // back afterwards.
    using ChangeGuard = std::function<void(const std::function<void()> &change)>;
    void setChangeGuard(ChangeGuard guard) { m_guard = std::move(guard); }

signals:
    // Once, when the overlay closes: true when boxes were filled.
    void finished(bool applied);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close(bool applied);

    QImage &m_picture;
    RedactProposals m_model;
    QRgb m_colour;
    std::function<void()> m_record;
    ChangeGuard m_guard;
    QPoint m_origin;
    // The frames in device pixels, drawn 1:1 whatever the scale.
    QImage m_layer;
    bool m_done = false;
};

} // namespace orvex
