#pragma once

#include <QFrame>
#include <QImage>

namespace orvex {

class TPictureBox;

// The line (border) preview above the tool's options: the pen or text as
// it will be drawn, the stamp or the floating picture, or "Wait, plz!"
// during a long effect.
class TPreviewPanel : public QFrame {
    Q_OBJECT
public:
    TPreviewPanel(QWidget *parent, int ppi);

    // The preview's size in its own pixels (empty before it is laid out).
    QSize pictureSize() const;
    // Screen pixels per unit of the preview (for pictures drawn in screen
    // pixels).
    qreal pixelScale() const;
    // Replaces the preview by a picture of pictureSize().
    void setPicture(QImage picture);
    // A blank preview with `picture` at its top-left.
    void showPicture(const QImage &picture);
    void clear();
    // "Wait, plz!" over what is shown, or a blank preview; painted at once,
    // since the work that follows holds the event loop.
    void showWaitText(bool on);

    TPictureBox *Image3 = nullptr;
};

} // namespace orvex
