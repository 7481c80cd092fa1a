#pragma once

#include "print/PreviewModel.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>

#include <optional>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QSlider;

namespace orvex {

// "Configuration of a screenshot's position and a size for printing": the
// page at a reduced scale with its dotted printable area, the picture on it
// to be dragged into place, and the size from 10% to 1000%.  Built once and
// kept for the program run, so the size slider keeps its position from one
// print to the next.
class TFormPreview : public QDialog {
    Q_OBJECT
public:
    explicit TFormPreview(QWidget *parent = nullptr);
    ~TFormPreview() override;

    // The scroll box the page is shown in; the divisor is chosen for it.
    static QSize scrollBoxSize() { return QSize(393, 385); }

    // The picture and the page of the next showing.
    void setPrintJob(const PrintLayout &layout, const QImage &picture);
    // Where the job draws the picture (relative to the printable area, in
    // printer pixels): what the preview shows now.
    QRect target() const;
    const PrintPreviewModel *model() const { return m_model ? &*m_model : nullptr; }

    // Esc while the job is open: the preview closes as if cancelled.  False
    // when it was not showing.
    bool abortPrinting();
    bool aborted() const { return m_aborted; }

    // The window's handlers.
    void FormShow();
    void FormClose();
    void PaintBox1Paint(QPainter &painter);
    void PaintBox1MouseDown(QPoint at);
    void PaintBox1MouseMove(QPoint at);
    void PaintBox1MouseUp();
    void TrackBar1Change();
    void Label1Click(); // "100%"
    void Label2Click(); // "1000%"
    void Label3Click(); // "10%"

    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Panel1 = nullptr;    // the page
    QWidget *Shape1 = nullptr;    // the printable area's dotted outline
    QWidget *PaintBox1 = nullptr; // the picture
    QSlider *TrackBar1 = nullptr;
    QLabel *Label3 = nullptr;       // "10%"
    QLabel *Label1 = nullptr;       // "100%"
    QLabel *Label2 = nullptr;       // "1000%"
    QLabel *Panel3 = nullptr;       // the size
    QLabel *Panel2 = nullptr;       // the position
    QLabel *Image1 = nullptr;       // the track bar's thumb, hidden
    QPushButton *Button1 = nullptr; // "OK"
    QPushButton *Button2 = nullptr; // "Cancel"

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeControls();
    void showPicture();
    void placeLabels();

    QImage m_picture;
    std::optional<PrintPreviewModel> m_model;
    QPixmap m_shown; // the picture at its preview size, in device pixels
    bool m_aborted = false;
};

} // namespace orvex
