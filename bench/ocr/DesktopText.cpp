#include "DesktopText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

namespace ocrbench {

namespace {

void wallpaper(QPainter &p, QSize size)
{
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(38, 84, 124));
    g.setColorAt(1, QColor(92, 140, 160));
    p.fillRect(QRect(QPoint(0, 0), size), g);
}

// A window frame with a title bar; returns its client area.
QRect window(QPainter &p, const QRect &outer, const QString &title, const QColor &client)
{
    p.fillRect(outer, QColor(60, 60, 64));
    const QRect bar(outer.left() + 1, outer.top() + 1, outer.width() - 2, 26);
    p.fillRect(bar, QColor(44, 62, 92));
    QFont f = QGuiApplication::font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(bar.adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    const QRect inner(outer.left() + 1, bar.bottom() + 1, outer.width() - 2, outer.bottom() - bar.bottom() - 1);
    p.fillRect(inner, client);
    return inner;
}

const char *const kTerminalLines[] = {
    "user@buildhost:~/src/orvex$ git log --oneline | head -3",
    "4506ff1 Pixelate and Redact for the editor",
    "f7e8507 Every way a picture leaves the program",
    "2ad1ab4 A text box opened again shows the last text",
    "user@buildhost:~/src/orvex$ cat deploy.env",
    "# where the nightly build goes",
    "DEPLOY_USER=@MAIL@",
    "DEPLOY_HOST=@IP4@",
    "DEPLOY_HOST6=@IP6@",
    "API_TOKEN=@TOKEN@",
    "BACKUP_URL=@URL@",
    "user@buildhost:~/src/orvex$ sha256sum release.tar.gz",
    "@HASH@  release.tar.gz",
    "user@buildhost:~/src/orvex$ grep -c payment orders.log",
    "Customer paid with card @CARD@ on Tuesday",
    "Invoice 5555 5555 5555 4445 was sent to the office",
    "user@buildhost:~/src/orvex$ df -h /home",
    "Filesystem      Size  Used Avail Use% Mounted on",
    "/dev/sda2       457G  201G  233G  47% /home",
    "user@buildhost:~/src/orvex$ uptime",
    " 14:02:11 up 17 days,  3:41,  2 users,  load average: 0.52, 0.61, 0.58",
    "user@buildhost:~/src/orvex$ ls /usr/share/tesseract-ocr/5/tessdata",
    "configs  eng.traineddata  osd.traineddata  pdf.ttf  tessconfigs",
    "user@buildhost:~/src/orvex$ make -j2 2>&1 | tail -2",
    "[100%] Linking CXX executable orvex",
    "[100%] Built target orvex",
    "user@buildhost:~/src/orvex$ echo version 5.3.0 released 2024-05-17",
    "version 5.3.0 released 2024-05-17",
    "user@buildhost:~/src/orvex$ ",
};

struct Secret {
    const char *marker, *category, *text;
};

const Secret kSecrets[] = {
    {"@MAIL@", "E-mail", "alice.wong@example.com"},
    {"@IP4@", "IP address", "192.168.17.42"},
    {"@IP6@", "IP address", "2001:db8:85a3::8a2e:370:7334"},
    {"@TOKEN@", "Token", "ghp_8fK2mQ9xLr4TzW1vB7nYc3Hd6Js0PaEu5GiX"},
    {"@URL@", "URL", "https://backup:Sup3rS3cret@files.example.org/nightly"},
    {"@HASH@", "Token", "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"},
    {"@CARD@", "Card number", "4111 1111 1111 1111"},
};

const char *const kDialogLines[] = {
    "Choose how the pages are printed. The printer keeps",
    "these settings until you change them again.",
    "",
    "Paper size:  A4 (210 x 297 mm)",
    "Orientation:  Portrait    Landscape",
    "Copies:  2        Pages:  1-4, 7",
    "Print in colour when the printer can",
    "Save ink by printing both sides of the paper",
    "",
    "Last printed on Monday at 12:30:45 by the office printer.",
    "Total price for this order was $1,234.56 including tax.",
};

const char *const kSampleText[] = {
    "The quick brown fox jumps over the lazy dog while five",
    "boxing wizards jump quickly. Pack my box with twelve dozen",
    "liquor jugs, then open the settings window and choose a",
    "folder for the pictures. Saved 37 files (4.2 MB) in 0.8 s;",
    "press Ctrl+S to save again or Esc to close the editor.",
    "Version 3.6 reads BMP, JPEG, GIF and PNG files from disk.",
};

} // namespace

Desktop makeDesktop()
{
    Desktop d;
    d.picture = QImage(1920, 1080, QImage::Format_RGB32);
    QPainter p(&d.picture);
    wallpaper(p, d.picture.size());

    // The terminal.
    const QRect term = window(p, QRect(40, 40, 1080, 900), QStringLiteral("user@buildhost: ~/src/orvex"),
                              QColor(28, 28, 30));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(11);
    p.setFont(mono);
    const QFontMetrics fm(mono);
    d.terminal = term.adjusted(8, 6, -8, -6);
    int y = d.terminal.top();
    for (const char *raw : kTerminalLines) {
        QString line = QString::fromLatin1(raw);
        for (const Secret &s : kSecrets) {
            const int at = int(line.indexOf(QLatin1String(s.marker)));
            if (at < 0)
                continue;
            line.replace(at, int(qstrlen(s.marker)), QLatin1String(s.text));
            const int x = d.terminal.left() + fm.horizontalAdvance(line.left(at));
            // The ink of the string, which a proposal must cover.
            const QRect ink = fm.tightBoundingRect(QLatin1String(s.text)).translated(x, y + fm.ascent());
            d.planted.append({QString::fromLatin1(s.category), QString::fromLatin1(s.text), ink});
        }
        p.setPen(line.startsWith(QLatin1String("user@")) ? QColor(120, 220, 120) : QColor(220, 220, 220));
        p.drawText(QPoint(d.terminal.left(), y + fm.ascent()), line);
        if (!line.contains(QLatin1Char('=')) && !line.contains(QLatin1String("release.tar")) &&
            !line.contains(QLatin1String("with card")))
            d.ordinaryText += line + QLatin1Char('\n');
        y += fm.lineSpacing();
    }

    // The dialog, in the default font.
    const QRect dlg = window(p, QRect(1180, 200, 680, 420), QStringLiteral("Print settings"), QColor(236, 236, 236));
    d.dialog = dlg;
    QFont ui = QGuiApplication::font();
    p.setFont(ui);
    p.setPen(Qt::black);
    const QFontMetrics um(ui);
    y = dlg.top() + 16;
    for (const char *raw : kDialogLines) {
        const QString line = QString::fromLatin1(raw);
        p.drawText(QPoint(dlg.left() + 20, y + um.ascent()), line);
        d.ordinaryText += line + QLatin1Char('\n');
        y += um.lineSpacing() + 4;
    }
    // Buttons.
    int bx = dlg.right() - 3 * 100;
    for (const char *caption : {"OK", "Cancel", "Apply"}) {
        const QRect b(bx, dlg.bottom() - 44, 88, 28);
        p.fillRect(b, QColor(250, 250, 250));
        p.setPen(QColor(150, 150, 150));
        p.drawRect(b.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(b, Qt::AlignCenter, QString::fromLatin1(caption));
        d.ordinaryText += QString::fromLatin1(caption) + QLatin1Char(' ');
        bx += 100;
    }

    // The taskbar.
    p.fillRect(QRect(0, 1080 - 32, 1920, 32), QColor(30, 30, 34));
    p.setFont(ui);
    p.setPen(Qt::white);
    p.drawText(QRect(12, 1080 - 32, 400, 32), Qt::AlignVCenter, QStringLiteral("Terminal      Print settings"));
    p.drawText(QRect(1920 - 120, 1080 - 32, 100, 32), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("14:02"));
    return d;
}

QImage makeTextSample(qreal points, QString &truth, QRect &textArea, bool terminal)
{
    QFont f = terminal ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
    f.setPointSizeF(points);
    const QFontMetrics fm(f);
    int width = 0;
    for (const char *line : kSampleText)
        width = std::max(width, fm.horizontalAdvance(QString::fromLatin1(line)));
    const int lines = int(std::size(kSampleText));
    QImage img(width + 120, lines * fm.lineSpacing() + 120, QImage::Format_RGB32);
    QPainter p(&img);
    wallpaper(p, img.size());
    const QRect client = window(p, img.rect().adjusted(20, 20, -20, -20), QStringLiteral("Notes"),
                                terminal ? QColor(28, 28, 30) : QColor(248, 248, 246));
    p.setFont(f);
    p.setPen(terminal ? QColor(220, 220, 220) : QColor(20, 20, 20));
    truth.clear();
    textArea = client;
    int y = client.top() + 12;
    for (const char *line : kSampleText) {
        p.drawText(QPoint(client.left() + 30, y + fm.ascent()), QString::fromLatin1(line));
        truth += QString::fromLatin1(line) + QLatin1Char('\n');
        y += fm.lineSpacing();
    }
    return img;
}

} // namespace ocrbench
