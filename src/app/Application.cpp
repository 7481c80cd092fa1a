#include "app/Application.h"

#include "app/AppWindowSlots.h"
#include "app/MainForm.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>

namespace orvex {

namespace {

// The program cannot start: said on standard error too, for scripts, and
// the exit status is not 0.
int showFatal(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), text, QMessageBox::Ok);
    return 1;
}

} // namespace

int runApplication(Platform &platform, const QStringList &arguments, bool *showedNothing)
{
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        auto mainWindow = std::make_unique<TMainForm>(platform, arguments);
        // Each window is built the first time it is needed (a capture saved
        // from the command line needs none of them); all go before the main
        // window.
        AppWindowSlots windowSlots;
        mainWindow->setWindows(windowSlots.windows());
        // The controllers over those windows go before the windows do,
        // however the run ends.
        struct LetGo {
            TMainForm &f;
            ~LetGo() { f.setWindows({}); }
        } letGo{*mainWindow};
        mainWindow->start();
        const int rc = QApplication::exec();
        if (showedNothing)
            *showedNothing = !mainWindow->inTray();
        return rc;
    } catch (const StartupError &e) {
        return showFatal(e.message);
    } catch (const std::exception &e) {
        return showFatal(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace orvex
