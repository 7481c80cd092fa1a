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

int runApplication(Platform &platform, const QStringList &arguments)
{
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setQuitOnLastWindowClosed(false);
    try {
        auto mainWindow = std::make_unique<TMainForm>(platform, arguments);
        // Built on first use; gone, like the others, before the main window.
        std::unique_ptr<TFormHelp> help;
        std::unique_ptr<TOptionForm> options;
        AppWindows w;
        // The windows live as long as the program; the order matters only in
        // that the main window comes first and the editor toolbox last.
        auto rotate = std::make_unique<TRotateForm>();
        w.RotateForm = rotate.get();
        w.FormHelp = LazyWindow<TFormHelp>(help);
        auto deposit = std::make_unique<TDepositForm>();
        w.DepositForm = deposit.get();
        auto hunter = std::make_unique<THunterForm>();
        w.HunterForm = hunter.get();
        w.OptionForm = LazyWindow<TOptionForm>(options);
        auto preview = std::make_unique<TFormPreview>();
        w.FormPreview = preview.get();
        auto zoom = std::make_unique<TZoomForm>();
        w.ZoomForm = zoom.get();
        auto editor = std::make_unique<TEditorForm>();
        w.EditorForm = editor.get();
        mainWindow->setWindows(w);
        // The controllers over those windows go before the windows do,
        // however the run ends.
        struct LetGo {
            TMainForm &f;
            ~LetGo() { f.setWindows({}); }
        } letGo{*mainWindow};
        mainWindow->start();
        const int rc = QApplication::exec();
        return rc;
    } catch (const StartupError &e) {
        return showFatal(e.message);
    } catch (const std::exception &e) {
        return showFatal(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace orvex
