/*
 * Builds the About dialog in code: a 64-pixel icon from the resources, a centred rich-text label
 * with the program's name, version and links, and one OK button that accepts the dialog. The
 * window stays on top of others.
 */
#include "app/AboutForm.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/orvex.svg")).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("AboutText"));
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignCenter);
    // Links open in the desktop's browser and mail program.
    text->setOpenExternalLinks(true);
    text->setText(
        QStringLiteral("<p><b style='font-size:14pt'>Tessaly</b><br>version 3.6</p>"
                       "<p>Screen capture with a built-in screenshot editor.</p>"
                       "<p>Web site: <a href='https://www.example.org/tessaly/'>www.example.org/tessaly</a><br>"
                       "Support: <a href='mailto:support@example.org'>support@example.org</a></p>"));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The size hint is read only after every widget is in the layout; fixing the size any earlier
    // would lock the dialog too small for its contents.
    setFixedSize(sizeHint());
}

} // namespace orvex
