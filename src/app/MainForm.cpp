#include "app/MainForm.h"

#include "app/MainFormShell.h"
#include "app/AboutForm.h"
#include "app/CommandLineRunner.h"
#include "app/FormHelp.h"
#include "app/HotKeyController.h"
#include "app/HotKeyText.h"
#include "app/KeyFilter.h"
#include "app/TrayMenus.h"
#include "capture/CaptureController.h"
#include "depository/DepositForm.h"
#include "editor/CaptureViewController.h"
#include "editor/EditorForm.h"
#include "editor/ZoomForm.h"
#include "effects/EffectsController.h"
#include "effects/RotateForm.h"
#include "hunter/HunterForm.h"
#include "output/SaveController.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

namespace orvex {

namespace {

QColor toQColor(Colour c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

bool clipboardHasBitmap()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

} // namespace

TMainForm::TMainForm(Platform &platform, QStringList arguments, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), m_platform(platform),
      m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setAttribute(Qt::WA_QuitOnClose, false);

    // The program's own folder is not writable on a Linux install; pictures
    // go to the user's Pictures folder by default.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    m_exeFolder = QDir::cleanPath(pictures) + QLatin1Char('/');

    m_shell = std::make_unique<Shell>(*this);
    m_menus = std::make_unique<TrayMenus>(this);
    qApp->setWindowIcon(m_menus->applicationIcon());
    connect(m_menus.get(), &TrayMenus::triggered, this, [this](Command command, MenuItem) {
        // A capture from the menu waits until the menu is gone from the
        // screen: the windows under it need a moment to repaint.
        if (command == Command::CaptureDesktop || command == Command::CaptureWindow || command == Command::SendToFile)
            QTimer::singleShot(250, this, [this, command] { runCommand(command); });
        else
            runCommand(command);
    });
    connect(m_menus.get(), &TrayMenus::aboutToShow, this, &TMainForm::PopupMenu2Popup);
    connect(m_menus->trayIcon(), &QSystemTrayIcon::activated, this, &TMainForm::TrayNotify);
    m_menus->trayIcon()->show();

    m_capture = std::make_unique<CaptureController>(m_platform, m_settings, m_session, *m_shell);
    m_view = std::make_unique<CaptureViewController>(m_platform, m_settings, m_session, this, *m_shell);
    m_saving = std::make_unique<SaveController>(m_platform, m_settings, *m_shell);
    m_effects = std::make_unique<EffectsController>(m_settings, m_session, *m_shell);
    m_commandLine = std::make_unique<CommandLineRunner>(m_platform, m_settings, m_session, *m_saving, *m_shell);
    auto state = [this] { return commandState(); };
    m_keys = std::make_unique<KeyFilter>(state, [this](Command c) { runCommand(c); });
    m_hotKeys = std::make_unique<HotKeyController>(m_platform, m_settings, state, [this](Command c) {
        runCommand(c);
        if (c == Command::CaptureDesktop || c == Command::CaptureWindow)
            bringToForeground();
    });

    LoadSettings();
    m_hotKeys->RegisterHotKeys();

    // The clipboard tells us when it changes; no need to wait for the pointer
    // to move over the tray icon.
    // Asking the clipboard may mean a round trip to another program, so it
    // is asked when it changes and when the tray is clicked, not at every
    // refresh.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        m_clipboardPicture = clipboardHasBitmap();
        refreshCommands();
    });
    m_clipboardPicture = clipboardHasBitmap();
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { EndSession(); });
}

TMainForm::~TMainForm() = default;

CaptureController &TMainForm::capture() const
{
    return *m_capture;
}
CaptureViewController &TMainForm::view() const
{
    return *m_view;
}
SaveController &TMainForm::saving() const
{
    return *m_saving;
}

EffectsController &TMainForm::effects() const
{
    return *m_effects;
}
TrayMenus &TMainForm::menus() const
{
    return *m_menus;
}
Settings &TMainForm::settings()
{
    return m_settings;
}

void TMainForm::setWindows(const AppWindows &w)
{
    m_windows = w;
    m_view->setEditor(w.EditorForm);
    refreshCommands();
}

void TMainForm::start()
{
    // The command line runs once, after start-up, from the event loop.
    if (!m_arguments.isEmpty())
        QTimer::singleShot(
            0, this, [this] { m_commandLine->RunCommandLine(m_arguments, m_capture->workAreaHeight(), m_exeFolder); });
}

// ---------------------------------------------------------------- commands

void TMainForm::runCommand(Command command)
{
    switch (command) {
    case Command::CaptureDesktop: m_capture->CatchScreenClick(); break;
    case Command::CaptureWindow: m_capture->CaptureClick(); break;
    case Command::SendToFile: m_capture->SendItemClick(); break;
    case Command::UndoCapture: m_capture->UndoClick(); break;
    case Command::Save: m_saving->SaveItem2Click(); break;
    case Command::Editor: m_view->EditorItem2Click(); break;
    case Command::Help: HelpItem1Click(); break;
    case Command::About: AboutItem1Click(); break;
    case Command::Exit: CloseItem1Click(); break;
    // Each of these comes with its own subsystem's controller.
    case Command::Hunter:
    case Command::Copy:
    case Command::Paste:
    case Command::Print:
    case Command::Mail:
    case Command::Options:
    case Command::Depository: break;
    }
}

CommandState TMainForm::commandState() const
{
    CommandInputs in;
    in.capture = m_session.phase;
    in.hunterOpen = m_hunterOpen;
    in.sending = m_capture && m_capture->sendInProgress();
    in.dialog = m_openDialog;
    in.depositoryOn = m_settings.DepositoryOn;
    in.clipboardHasPicture = m_clipboardPicture;
    in.menuShown = m_settings.MenuItemShown;
    in.undoCount = m_session.History.undoCount();
    in.redoCount = m_session.History.redoCount();
    in.undoOn = m_settings.UndoOn;
    return orvex::commandState(in);
}

void TMainForm::refreshCommands()
{
    const CommandState state = commandState();
    m_menus->apply(state);
    if (TEditorForm *editor = m_windows.EditorForm) {
        editor->ButUndo->setEnabled(state.toolboxUndo);
        editor->ButRedo->setEnabled(state.toolboxRedo);
    }
}

void TMainForm::PopupMenu2Popup()
{
    m_menus->setSaveCaption(saveCaptionForSelection(m_settings.QuickSaving, m_session.PartSelected()));
    refreshCommands();
}

// ---------------------------------------------------------------- settings

void TMainForm::LoadSettings()
{
    SettingsEnvironment env;
    env.screenWidth = m_platform.screen->screenSize().width();
    env.workAreaHeight = m_capture->workAreaHeight();
    env.exeFolder = m_exeFolder;
    if (loadSettings(*m_platform.registry, env, m_settings) == LoadResult::DefaultsUsed)
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), settingsUnreadableMessage(*m_platform.registry),
                              QMessageBox::Ok);
    ApplySettings();
}

void TMainForm::SaveSettings()
{
    if (!saveSettings(*m_platform.registry, m_settings))
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), QStringLiteral("Cannot write into system registry!"),
                              QMessageBox::Ok);
}

void TMainForm::ApplySettings()
{
    ApplyMenuSettings();
    m_menus->setHotKeyTexts(HotKeyCaptions(m_settings));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(m_settings.BackgroundColor));
    setPalette(pal);
    setAutoFillBackground(true);
    // The selection frame takes its pen from the settings when it is drawn.
    if (m_settings.QuickSavePath.isEmpty())
        m_settings.QuickSavePath = m_exeFolder;
    m_saving->applySettings();
    if (!QFileInfo(m_settings.QuickSavePath).isDir() && !QDir().mkpath(m_settings.QuickSavePath))
        throw StartupError{QStringLiteral("Cannot create such ") + m_settings.QuickSavePath +
                           QStringLiteral(" directory.")};
}

void TMainForm::ApplyMenuSettings(bool afterOptions)
{
    refreshCommands();
    m_menus->setSaveCaption(saveCaptionFromSettings(m_settings.QuickSaving, afterOptions));
}

// ---------------------------------------------------------------- tray

void TMainForm::TrayNotify(QSystemTrayIcon::ActivationReason reason)
{
    m_clipboardPicture = clipboardHasBitmap();
    const CommandState state = commandState();
    if (reason == QSystemTrayIcon::Context) {
        if (state.trayMenu) {
            m_menus->PopupMenu1->popup(QCursor::pos());
            m_menus->PopupMenu1->activateWindow();
        }
    } else if (reason == QSystemTrayIcon::Trigger) {
        TrayClickInputs in;
        in.captureShown = m_session.CaptureShown();
        in.windowPick = m_session.WindowPickMode();
        in.catchScreenEnabled = state.isEnabled(MenuItem::CatchScreen);
        in.sending = m_capture->sendInProgress();
        in.dialog = m_openDialog;
        in.lastSaveName = m_saving->LastSaveName;
        const TrayClick click = trayClick(in);
        switch (click.kind) {
        case TrayClick::Kind::ShowCapture:
            bringToForeground();
            activateEditor();
            break;
        case TrayClick::Kind::BringForward: bringToForeground(); break;
        case TrayClick::Kind::ActivateTitled:
            if (activateWindowTitled(click.title)) {
                bringToForeground();
                if (click.withEditor)
                    activateEditor();
                activateWindowTitled(click.title);
            }
            break;
        case TrayClick::Kind::RaiseModal:
            if (QWidget *modal = QApplication::activeModalWidget()) {
                modal->raise();
                modal->activateWindow();
            }
            break;
        }
    }
    refreshCommands();
}

bool TMainForm::activateWindowTitled(const QString &title)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) {
            w->raise();
            w->activateWindow();
            return true;
        }
    return false;
}

void TMainForm::activateEditor()
{
    if (QWidget *editor = static_cast<QWidget *>(m_windows.EditorForm); editor && editor->isVisible()) {
        editor->raise();
        editor->activateWindow();
    }
}

void TMainForm::bringToForeground()
{
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// ---------------------------------------------------------------- the view

void TMainForm::showView(const QRect &bounds, bool coverDocks)
{
    // Covering the taskbar needs the full-screen state; a plain frameless
    // window of the screen's size is kept out of the docks' area by the
    // window manager, which is what a capture without the taskbar wants.
    keepOffTaskbar(*m_platform.windowHints, this);
    if (coverDocks) {
        setGeometry(bounds);
        showFullScreen();
    } else {
        if (isFullScreen())
            showNormal();
        setGeometry(bounds);
        show();
    }
    raise();
    activateWindow();
}

bool TMainForm::ownWindowInFront(NativeWindow target)
{
    if (QApplication::activeWindow())
        return true;
    QSet<NativeWindow> ours;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->testAttribute(Qt::WA_WState_Created) && w->isVisible())
            ours.insert(static_cast<NativeWindow>(w->winId()));
    for (const WindowInfo &info : m_platform.screen->windowTree(target))
        if (ours.contains(info.id))
            return true;
    return false;
}

void TMainForm::mouseMoveEvent(QMouseEvent *event)
{
    m_view->FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

void TMainForm::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_session.CaptureShown() || m_session.WindowPickMode())
        m_menus->PopupMenu2->popup(event->globalPos());
}

// ---------------------------------------------------------------- other commands

QString TMainForm::helpFilePath()
{
    // The browser needs a real file; the help travels inside the program.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/Help.html");
    QFile res(QStringLiteral(":/Help.html"));
    if (res.open(QIODevice::ReadOnly)) {
        const QByteArray data = res.readAll();
        QFile existing(path);
        if (!existing.open(QIODevice::ReadOnly) || existing.readAll() != data) {
            existing.close();
            QFile out(path);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(data);
        }
    }
    return path;
}

void TMainForm::HelpItem1Click()
{
    if (!m_platform.help->show(helpFilePath())) {
        const QStringList lines = {
            QStringLiteral("Sorry, but our help file can't be run successfully under your Windows version."),
            QStringLiteral("For view it:"),
            QString(),
            QStringLiteral("- Use a desktop that provides xdg-open (package xdg-utils)."),
            QStringLiteral("- Install a web browser and make it the default one."),
        };
        QMessageBox::information(nullptr, QStringLiteral("Tessaly"), lines.join(QLatin1Char('\n')), QMessageBox::Ok);
    }
    activateEditor();
}

void TMainForm::AboutItem1Click()
{
    m_shell->setOpenDialog(DialogMarker::About);
    {
        TAboutForm about;
        about.exec();
    }
    m_shell->setOpenDialog(DialogMarker::None);
    if (m_session.CaptureShown())
        activateEditor();
}

void TMainForm::setHunterOpen(bool open)
{
    m_hunterOpen = open;
    refreshCommands();
}

void TMainForm::CloseItem1Click()
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (m_settings.SaveOnExit)
        SaveSettings();
    m_session.History.clear();
    m_menus->trayIcon()->hide();
    m_platform.help->closeLast();
    if (m_session.CountdownRunning())
        m_capture->UndoClick();
    m_hotKeys->UnregisterHotKeys();
    qApp->quit();
}

void TMainForm::EndSession()
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (m_settings.SaveOnExit)
        SaveSettings();
    qApp->quit();
}

void TMainForm::endProgramNow()
{
    // The view no longer covers the taskbar; the settings are not written.
    hide();
    m_menus->trayIcon()->hide();
    m_hotKeys->UnregisterHotKeys();
    m_quitting = true;
    QCoreApplication::exit(m_commandLine->CommandLineSaveFailed ? 1 : 0);
}

} // namespace orvex
