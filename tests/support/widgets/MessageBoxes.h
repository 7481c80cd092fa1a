#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QVector>

namespace orvex::test {

// Answers every message box that opens while it lives (with its first
// button, or OK), keeping what each one said.
struct MessageBoxes {
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    QVector<Seen> seen;
    QTimer timer;

    MessageBoxes()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
                box->done(QMessageBox::Ok);
            }
        });
        timer.start();
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Seen &s : seen)
            out << s.text;
        return out;
    }
};

} // namespace orvex::test
