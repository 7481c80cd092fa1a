#include "app/Application.h"

#include "app/FormHelp.h"
#include "app/MainForm.h"
#include "depository/DepositForm.h"
#include "editor/EditorForm.h"
#include "editor/ZoomForm.h"
#include "effects/RotateForm.h"
#include "hunter/HunterForm.h"
#include "options/OptionForm.h"
#include "print/FormPreview.h"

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
        std::unique_ptr<TRotateForm> rotate;
        std::unique_ptr<TFormHelp> help;
        std::unique_ptr<TDepositForm> deposit;
        std::unique_ptr<THunterForm> hunter;
        std::unique_ptr<TOptionForm> options;
        std::unique_ptr<TFormPreview> preview;
        std::unique_ptr<TZoomForm> zoom;
        std::unique_ptr<TEditorForm> editor;
        AppWindows w;
        w.RotateForm = LazyWindow<TRotateForm>(rotate);
        w.FormHelp = LazyWindow<TFormHelp>(help);
        w.DepositForm = LazyWindow<TDepositForm>(deposit);
        w.HunterForm = LazyWindow<THunterForm>(hunter);
        w.OptionForm = LazyWindow<TOptionForm>(options);
        w.FormPreview = LazyWindow<TFormPreview>(preview);
        w.ZoomForm = LazyWindow<TZoomForm>(zoom);
        w.EditorForm = LazyWindow<TEditorForm>(editor);
        mainWindow->setWindows(w);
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
