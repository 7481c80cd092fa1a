#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace orvex {

// The program's help: the bundled Help.html in a window of our own, with
// its contents and links, opened at a topic.  A window of ours rather than
// the desktop's browser, so that Exit closes exactly what Help opened and
// nothing of the user's.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget *parent = nullptr);

    // Shows the help at the topic's anchor ("commandline", ...); an empty
    // topic shows the beginning with the contents.
    void showTopic(const QString &topic = QString());

    QTextBrowser *Browser = nullptr;
};

} // namespace orvex
