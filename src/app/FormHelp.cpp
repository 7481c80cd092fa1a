#include "app/FormHelp.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvex {

QStringList TFormHelp::helpLines()
{
    // The spacing lines the descriptions up in the window's proportional font;
    // keep it (trailing blanks included) as it is.
    return {
        QStringLiteral("  /?        to call the Command Line help"),
        QStringLiteral("  /f         to send to file "),
        QStringLiteral("  /fa       to send to file an active window"),
        QStringLiteral("  /c        to capture the Desktop"),
        QStringLiteral("  /ca      to capture an active window"),
        QStringLiteral("  /x         to terminate this program"),
        QStringLiteral("  /s        to save the Screen's image into file"),
        QStringLiteral("  /tb       to include The Task Bar's area with capturing or sending"),
        QStringLiteral("  /cur     to include a cursor with capturing"),
        QStringLiteral("  /moff   to turn off the sound during capturing"),
        QStringLiteral("  /woff    not to show option window for saving"),
        QStringLiteral("  /d=      to capture with delay"),
        QStringLiteral("  /pl=     to capture the Desktop part (define the left point)"),
        QStringLiteral("  /pr=     to capture the Desktop part (define the right point)"),
        QStringLiteral("  /pt=     to capture the Desktop part (define the top point)"),
        QStringLiteral("  /pb=    to capture the Desktop part (define the bottom point)"),
        QString(),
        QStringLiteral("For more info look the Help (Overview-Command line)"),
    };
}

TFormHelp::TFormHelp(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(QStringLiteral("Command Line Help"));
    setModal(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Wrap rather than scroll sideways: the fallback face is wider than the
    // one the lines were laid out for.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif); // the face rarely exists here; keep a sans serif
    font.setPixelSize(13);
    Memo1->setFont(font);
    Memo1->setPlainText(helpLines().join(u'\n'));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    setFixedSize(382, 312);
}

} // namespace orvex
