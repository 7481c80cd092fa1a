#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

// Desktop-like pictures with known text drawn into them.
namespace ocrbench {

// A string drawn at a known place.
struct Planted {
    QString category; // "E-mail", "IP address", "Token", "Card number", "URL"
    QString text;
    QRect box;
};

struct Desktop {
    QImage picture;
    QVector<Planted> planted;
    QRect terminal;       // the terminal window's text area
    QRect dialog;         // the dialog window
    QString ordinaryText; // every word drawn that is not planted
};

// 1920 x 1080: a wallpaper, a dark terminal full of shell output (with the
// planted strings among ordinary lines), a light dialog of labels and
// buttons in the default font, a taskbar.
Desktop makeDesktop();

// Paragraphs of known text in the application's default font at `points`
// on a light window over a wallpaper (or, for a terminal, in the fixed
// font, light on dark); `truth` receives the text line by line, `textArea`
// the window part that holds it.
QImage makeTextSample(qreal points, QString &truth, QRect &textArea, bool terminal = false);

} // namespace ocrbench
