/*
 * Shows the bundled help page in a window that holds a single text browser. The constructor wires
 * the link handling and opens the page, and showTopic reloads it at an anchor and brings the
 * window forward.
 */
#include "app/HelpWindow.h"

#include <QDesktopServices>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace orvex {

namespace {
const QUrl kHelpPage(QStringLiteral("qrc:/Help.html"));
}

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tessaly Help"));
    // Closing the help window does not count toward quitting the application, even when it is the
    // last window closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    // Links inside the help move within it; a link to a web page is the
    // user's browser's business (started and left alone).
    Browser->setOpenLinks(false);
    connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // Relative and qrc links are resolved against the help page, so "#commandline" stays
        // inside the bundled page. Schemes other than http, https and mailto are ignored.
        if (url.scheme() == QLatin1String("qrc") || url.isRelative())
            Browser->setSource(kHelpPage.resolved(url));
        else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
                 url.scheme() == QLatin1String("mailto"))
            QDesktopServices::openUrl(url);
    });
    Browser->setSource(kHelpPage);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(720, 560);
}

void THelpWindow::showTopic(const QString &topic)
{
    QUrl url = kHelpPage;
    if (!topic.isEmpty())
        url.setFragment(topic);
    Browser->setSource(url);
    // The scroll is reset so that an empty topic shows the page's beginning, even after an earlier
    // topic scrolled further down.
    if (topic.isEmpty())
        Browser->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}

} // namespace orvex
