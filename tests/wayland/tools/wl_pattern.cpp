// wl_pattern: a Wayland client that shows a known picture, for tests that
// compare a capture with what was on the screen.
//
//   wl_pattern fullscreen READY_FILE        the whole output
//   wl_pattern window W H TITLE READY_FILE  a window of W x H logical units
//
// The picture gives every device pixel a colour that names its position
// (tests/support/PatternImage.h).  READY_FILE is written once the picture
// has been drawn and the compositor has shown it.

#include "PatternImage.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class PatternWidget : public QWidget {
public:
    explicit PatternWidget(QString ready) : m_ready(std::move(ready)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal dpr = devicePixelRatioF();
        QImage img = orvex::test::pattern(int(width() * dpr), int(height() * dpr));
        img.setDevicePixelRatio(dpr);
        QPainter p(this);
        p.drawImage(0, 0, img);
        if (!m_written && !m_ready.isEmpty() && isFullSize()) {
            m_written = true;
            // After the frame has reached the compositor.
            QTimer::singleShot(300, this, [this] {
                QFile f(m_ready);
                if (f.open(QIODevice::WriteOnly))
                    f.write(QByteArray::number(width()) + ' ' + QByteArray::number(height()) + ' ' +
                            QByteArray::number(devicePixelRatioF()) + '\n');
            });
        }
    }

private:
    bool isFullSize() const { return !isFullScreen() || size() == screen()->size(); }
    QString m_ready;
    bool m_written = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("fullscreen")) {
        auto *w = new PatternWidget(args[2]);
        w->setWindowFlag(Qt::FramelessWindowHint);
        w->setWindowTitle(QStringLiteral("pattern"));
        w->showFullScreen();
        return app.exec();
    }
    if (args.size() >= 6 && args[1] == QLatin1String("window")) {
        auto *w = new PatternWidget(args[5]);
        w->setWindowTitle(args[4]);
        w->resize(args[2].toInt(), args[3].toInt());
        w->show();
        return app.exec();
    }
    return 2;
}
