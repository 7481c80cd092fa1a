/*
 * Builds and runs the program's top level. The constructor creates the menus, the command router
 * and the shell adapters first, then each subsystem controller in the order their dependencies
 * need, lets each one register its commands, loads the settings and, unless a command line that
 * ends by itself defers it, enters the tray. Every menu click, key and hot key goes through the
 * router, which asks commandState() what is enabled; refreshCommands() pushes that same state to
 * the menus and the toolbox. Windows made after this one arrive through setWindows(), start()
 * queues the command line on the event loop, and the three exit paths share the m_quitting flag.
 */
#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/AppPictureOutputs.h"
#include "app/CommandLine.h"
#include "app/CommandLineRunner.h"
#include "app/CommandRouter.h"
#include "app/FormHelp.h"
#include "app/HelpWindow.h"
#include "app/HotKeyController.h"
#include "app/HotKeyText.h"
#include "app/KeyFilter.h"
#include "app/LaterWindows.h"
#include "app/OcrWiring.h"
#include "app/OptionsHostImpl.h"
#include "app/SecondStarts.h"
#include "app/ShellAdapters.h"
#include "app/ToolboxWiring.h"
#include "app/TrayMenus.h"
#include "capture/CaptureController.h"
#include "clipboard/ClipboardController.h"
#include "depository/DepositForm.h"
#include "depository/DepositoryController.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/ViewOutputs.h"
#include "editor/ZoomForm.h"
#include "effects/EffectsController.h"
#include "effects/RotateController.h"
#include "effects/RotateForm.h"
#include "hunter/HunterController.h"
#include "hunter/HunterForm.h"
#include "mail/MailController.h"
#include "options/OptionForm.h"
#include "output/SaveController.h"
#include "print/FormPreview.h"
#include "print/PrintController.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

namespace orvex {

namespace {

// Unpacks a colour stored with red in the lowest byte, green in the next and blue in the third,
// ignoring the top byte. For 0x00FF8000 this gives red 0x00, green 0x80 and blue 0xFF.
QColor toQColor(Colour c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// Construction order matters: every controller takes its shell from m_shells, so the menus, the
// router and the adapters come first, and a controller that takes another by reference comes after
// that one.
TMainForm::TMainForm(Platform &platform, QStringList arguments, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), m_platform(platform),
      m_arguments(std::move(arguments))
{
    setObjectName(QStringLiteral("MainForm"));
    // Parsed with an empty environment only to learn the action and whether the run exits after
    // it; nothing else from this request is used here.
    const CommandLineRequest request = parseCommandLine(m_arguments, {});
    // True when a capture or send is asked for and the program should exit afterwards; the tray
    // icon and hot keys then wait until start() finds the run still going.
    m_trayDeferred = request.action != CommandLineAction::None && request.exitAfterAction;
    setWindowTitle(QStringLiteral("Tessaly"));
    // Closing this window does not end the program; only the exit paths below call quit or exit.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The program's own folder is not writable on a Linux install; pictures
    // go to the user's Pictures folder by default.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Some systems report no Pictures folder, and the home folder is used then.
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    // Cleaned and always ending in a slash, so a file name can be appended directly.
    m_exeFolder = QDir::cleanPath(pictures) + QLatin1Char('/');

    m_menus = std::make_unique<TrayMenus>(this);
    // The router asks for the state each time it runs a command, so it always sees the current
    // capture phase, dialog and settings.
    m_router = std::make_unique<CommandRouter>([this] { return commandState(); });
    m_shells = std::make_unique<ShellAdapters>(*this, *m_menus, *m_router, [this] { refreshCommands(); });
    m_optionsHost = std::make_unique<OptionsHostImpl>(*this);
    qApp->setWindowIcon(m_menus->applicationIcon());
    connect(m_menus.get(), &TrayMenus::triggered, this, [this](Command command, MenuItem item) {
        // A capture from the menu waits until the menu is gone from the
        // screen: the windows under it need a moment to repaint.
        if (command == Command::CaptureDesktop || command == Command::CaptureWindow || command == Command::SendToFile)
            QTimer::singleShot(250, this, [this, command, item] { m_router->run(command, item); });
        else
            m_router->run(command, item);
    });
    connect(m_menus.get(), &TrayMenus::aboutToShow, this, &TMainForm::PopupMenu2Popup);
    connect(m_menus->trayIcon(), &QSystemTrayIcon::activated, this, &TMainForm::TrayNotify);
    // Without live screen reading the Hunter item is not offered, and the menus carry the reason.
    if (!m_platform.capabilities.readsScreenLive)
        m_menus->setUnavailableReason(MenuItem::HunterItem, noLiveScreenText());
    // Installed on the application, so eventFilter sees the events of every object, not only those
    // of this window.
    qApp->installEventFilter(this);

    m_capture = std::make_unique<CaptureController>(m_platform, m_settings, m_session, m_shells->capture);
    m_view = std::make_unique<CaptureViewController>(m_platform, m_settings, m_session, this, m_shells->view);
    m_saving = std::make_unique<SaveController>(m_platform, m_settings, m_shells->saving);
    // The clipboard tells us when it changes; no need to wait for the pointer
    // to move over the tray icon.
    m_clipboard = std::make_unique<ClipboardController>(m_shells->clipboard, QGuiApplication::clipboard());
    // The outputs take the saving and clipboard controllers by reference, so both must exist
    // first.
    m_outputs = std::make_unique<AppPictureOutputs>(m_settings, *m_saving, *m_clipboard);
    m_viewOutputs = std::make_unique<CaptureViewOutputs>(m_settings, *m_view, *m_outputs, m_shells->viewOutputs);
    m_effects = std::make_unique<EffectsController>(m_settings, m_session, m_shells->effects);
    m_commandLine = std::make_unique<CommandLineRunner>(m_platform, m_settings, m_session, *m_saving,
                                                        m_shells->commandLine);
    // The mail controller writes through the outputs' own attachment writer, so it can only be set
    // once m_outputs exists.
    m_outputs->setMail(std::make_unique<MailController>(*m_platform.mail, *m_platform.sound, m_settings,
                                                        m_outputs->attachmentWriter()));
    m_ocr = std::make_unique<OcrWiring>(
        OcrWiring::Parts{m_settings, m_session, *m_view, *m_menus, [this] { refreshCommands(); }});

    // Registration comes after every controller exists, because the registered handlers reach into
    // the controllers.
    m_capture->registerCommands(*m_router);
    m_view->registerCommands(*m_router);
    m_viewOutputs->registerCommands(*m_router);
    m_clipboard->registerCommands(*m_router);
    m_ocr->registerCommands(*m_router);
    registerCommands(*m_router);
    // Needs m_commandLine and m_capture, both created above; it does nothing on a platform with no
    // instance service.
    listenToSecondStarts();

    auto state = [this] { return commandState(); };
    // Keys run their commands through the router, so a key does nothing while its menu item is
    // disabled.
    m_keys = std::make_unique<KeyFilter>(state, [this](Command c) { m_router->run(c); });
    m_keys->letterOfKey = [this](quint32 scanCode) { return m_platform.hotKeys->letterOfKey(scanCode); };
    m_keys->abortPrinting = [this] { return m_outputs->abortPrinting(); };
    connectUndoKeys(*m_keys, *m_view, m_session);
    // A capture started by a hot key also brings the program forward, so that the view it shows is
    // in front.
    m_hotKeys = std::make_unique<HotKeyController>(m_platform, m_settings, state, [this](Command c) {
        m_router->run(c);
        if (c == Command::CaptureDesktop || c == Command::CaptureWindow)
            bringToForeground();
    });

    // Runs after every controller exists, because ApplySettings reaches into the menus and the
    // saving controller; a quick-save folder that cannot be made throws StartupError out of this
    // constructor.
    LoadSettings();
    if (!m_trayDeferred)
        enterTray();
    // When the desktop session ends, the shorter exit runs: settings saved if asked, attachments
    // removed, and no history cleared.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { EndSession(); });
}

TMainForm::~TMainForm() = default;

// The main window's own commands; the later windows' commands come from
// registerLaterWindowCommands.
void TMainForm::registerCommands(CommandRegistry &commands)
{
    commands.add(Command::Help, [this] { HelpItem1Click(); });
    commands.add(Command::About, [this] { AboutItem1Click(); });
    commands.add(Command::Options, [this] { OptionsItem1Click(); });
    commands.add(Command::Exit, [this] { CloseItem1Click(); });
    registerLaterWindowCommands(commands, *this);
}

DialogMarkerPort &TMainForm::markers() const
{
    return m_shells->tray;
}

TrayMenus &TMainForm::menus() const
{
    return *m_menus;
}
Settings &TMainForm::settings()
{
    return m_settings;
}

// Can be called again with a new set, or with empty handles to let go of the windows before they
// are destroyed.
void TMainForm::setWindows(const AppWindows &w)
{
    // The controllers over the earlier windows go first: they may reach
    // into their windows as they go.
    m_outputs->releaseWindows();
    // The controllers over the previous windows are dropped, and rotate() and hunter() build new
    // ones when next asked.
    m_hunter.reset();
    m_rotate.reset();
    // created() is used so that a toolbox that was never built is not built now just to be
    // disconnected.
    if (TEditorForm *earlier = m_windows.EditorForm.created())
        earlier->disconnect(this);
    m_view->setEditor(nullptr);
    m_view->setZoomForm(nullptr);

    // Copying the handles copies their slot pointers, so a window built later through any copy
    // lands in the shared slot and every copy sees it.
    m_windows = w;
    // Each controller comes with its window, when that is first needed.
    m_view->setToolboxBuilder([this] { toolbox(); });
    m_view->setZoomFormSource([this] { return static_cast<TZoomForm *>(m_windows.ZoomForm); });
    if (TZoomForm *zoom = w.ZoomForm.created())
        m_view->setZoomForm(zoom);
    // available() is true before the window exists; the print controller, and with it the preview
    // window, is made only when the outputs call this factory.
    if (w.FormPreview.available())
        m_outputs->setPrinting(
            [this] { return std::make_unique<PrintController>(*m_windows.FormPreview, this, markers()); });
    if (w.DepositForm.available())
        m_outputs->setDepository([this] {
            return std::make_unique<DepositoryController>(m_settings, *m_outputs, m_shells->depository,
                                                          QGuiApplication::clipboard(), *m_windows.DepositForm);
        });
    // A toolbox that exists already is wired now (tests hand one in).
    if (w.EditorForm.created())
        toolbox();
    // The menus and toolbox buttons reflect the windows just connected.
    refreshCommands();
}

void TMainForm::start()
{
    // The command line runs once, after start-up, from the event loop.
    if (!m_arguments.isEmpty())
        QTimer::singleShot(0, this, [this] {
            // Uses the folder chosen in the constructor, Pictures or home, as the default place
            // for files.
            m_commandLine->RunCommandLine(m_arguments, m_capture->workAreaHeight(), m_exeFolder);
            // Still here: a countdown or a capture on its way.
            if (!m_quitting)
                enterTray();
        });
    // Then those of second starts.
    if (m_secondStarts)
        QTimer::singleShot(0, m_secondStarts.get(), &SecondStarts::begin);
}

void TMainForm::listenToSecondStarts()
{
    // Without the platform's instance service no second start can be heard, and m_secondStarts
    // stays null.
    if (!m_platform.instance)
        return;
    SecondStarts::Hooks hooks;
    // Maps a handed-over action to the command a user would run: both send actions map to
    // SendToFile, CaptureActiveWindow to CaptureWindow, and any other action, None included, to
    // CaptureDesktop.
    hooks.mayRun = [this](CommandLineAction action) {
        const bool send = action == CommandLineAction::SendActiveWindow || action == CommandLineAction::SendPart;
        const bool window = action == CommandLineAction::CaptureActiveWindow;
        const Command command = send ? Command::SendToFile : window ? Command::CaptureWindow : Command::CaptureDesktop;
        // Accepted when the router would run it now.
        const CommandState state = commandState();
        // Both the item's gate and the command itself must be allowed, the same test the router
        // applies.
        return state.isEnabled(gateOf(command)) && state.mayRun(command);
    };
    // Handed-over work waits while a capture is under way or a send is still running.
    hooks.idle = [this] { return m_session.phase == CapturePhase::Idle && !m_capture->sendInProgress(); };
    hooks.run = [this](const QStringList &arguments, const QString &folder, std::function<void(int)> done) {
        m_commandLine->RunHandedOver(arguments, folder, m_capture->workAreaHeight(), m_exeFolder, std::move(done));
    };
    hooks.abandon = [this] { m_commandLine->abandonHandedOver(); };
    // A second start with nothing to run shows the tray menu instead, but not over a modal dialog
    // or when the state has the tray menu off.
    hooks.showRunning = [this] {
        if (commandState().trayMenu && !QApplication::activeModalWidget())
            popupTrayMenu();
    };
    m_secondStarts = std::make_unique<SecondStarts>(*m_platform.instance, std::move(hooks));
}

// ---------------------------------------------------------------- commands

void TMainForm::runCommand(Command command)
{
    // Goes through the router, so a disabled command is ignored rather than run.
    m_router->run(command);
}

// Gathers the inputs from the session, the settings and the controllers, and leaves every decision
// to the free commandState function.
CommandState TMainForm::commandState() const
{
    CommandInputs in;
    in.capture = m_session.phase;
    in.hunterOpen = m_hunterOpen;
    in.hunterAvailable = m_platform.capabilities.readsScreenLive;
    // Checks for null because the state can be asked for while the constructor is still creating
    // the controllers.
    in.sending = m_capture && m_capture->sendInProgress();
    in.dialog = markers().openDialog();
    in.depositoryOn = m_settings.DepositoryOn;
    // A run that has shown nothing takes no paste: the clipboard's owner,
    // another program, is not asked.
    in.clipboardHasPicture = m_clipboard && (!m_trayDeferred || m_inTray) && m_clipboard->hasPicture();
    in.menuShown = m_settings.MenuItemShown;
    in.undoCount = m_session.History.undoCount();
    in.redoCount = m_session.History.redoCount();
    in.undoOn = m_settings.UndoOn;
    if (m_ocr)
        m_ocr->addInputs(in);
    // Qualified, so it calls the free function and not this member.
    return orvex::commandState(in);
}

void TMainForm::refreshCommands()
{
    const CommandState state = commandState();
    m_menus->apply(state);
    // The toolbox's undo and redo buttons are updated only when the toolbox was built; this never
    // builds it.
    if (TEditorForm *editor = m_windows.EditorForm.created())
        editor->setUndoRedoEnabled(state.toolboxUndo, state.toolboxRedo);
}

// Runs just before a tray menu opens, so the save caption follows whether a part is selected at
// that moment.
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
    // Unreadable settings do not stop the program: a message naming the store is shown and the
    // defaults stay in use.
    if (loadSettings(*m_platform.registry, env, m_settings) == LoadResult::DefaultsUsed)
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), settingsUnreadableMessage(*m_platform.registry),
                              QMessageBox::Ok);
    ApplySettings();
}

void TMainForm::SaveSettings()
{
    // Failure is reported only by the message; the program goes on with the settings it has.
    if (!saveSettings(*m_platform.registry, m_settings))
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), QStringLiteral("Cannot write into system registry!"),
                              QMessageBox::Ok);
}

// Also runs after loading; its last step can throw StartupError.
void TMainForm::ApplySettings()
{
    ApplyMenuSettings();
    m_menus->setHotKeyTexts(HotKeyCaptions(m_settings));
    setBackgroundColour(m_settings.BackgroundColor);
    // The selection frame takes its pen from the settings when it is drawn.
    if (m_settings.QuickSavePath.isEmpty())
        m_settings.QuickSavePath = m_exeFolder;
    m_saving->applySettings();
    // mkpath also creates missing parent folders; if the folder is still unusable, StartupError
    // ends start-up with this text.
    if (!QFileInfo(m_settings.QuickSavePath).isDir() && !QDir().mkpath(m_settings.QuickSavePath))
        throw StartupError{QStringLiteral("Cannot create such ") + m_settings.QuickSavePath +
                           QStringLiteral(" directory.")};
}

void TMainForm::setBackgroundColour(Colour colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(colour));
    setPalette(pal);
    // Without auto-fill the palette's window colour would not be painted behind the widget.
    setAutoFillBackground(true);
}

void TMainForm::ApplyMenuSettings(bool afterOptions)
{
    refreshCommands();
    // afterOptions is passed on to the caption helper to choose the caption wording after the
    // options dialog.
    m_menus->setSaveCaption(saveCaptionFromSettings(m_settings.QuickSaving, afterOptions));
}

void TMainForm::mouseMoveEvent(QMouseEvent *event)
{
    // Lets the view react to the pointer before the base class handles the move.
    m_view->FormMouseMove();
    QWidget::mouseMoveEvent(event);
}

void TMainForm::contextMenuEvent(QContextMenuEvent *event)
{
    // The second tray menu is reused as the view's context menu, only while a capture is shown or
    // a window is being picked.
    if (m_session.CaptureShown() || m_session.WindowPickMode())
        m_menus->PopupMenu2->popup(event->globalPos());
}

// ---------------------------------------------------------------- other commands

void TMainForm::HelpItem1Click()
{
    // Built on first use and kept for the life of the form, so later Help requests reuse it.
    if (!m_help) {
        m_help = std::make_unique<THelpWindow>();
        m_help->Browser->setFocus();
    }
    m_help->showTopic();
    // A tray program's windows stay out of the taskbar.
    keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(m_help.get()));
    activateEditor();
}

void TMainForm::showCommandLineHelp()
{
    // Converting the handle builds the help window on first use; it is null only when no window
    // was connected.
    if (TFormHelp *help = m_windows.FormHelp) {
        // A tray program's windows stay out of the taskbar.
        keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(help));
        help->show();
        help->raise();
        help->activateWindow();
    }
}

void TMainForm::AboutItem1Click()
{
    {
        // The scope marks the About dialog open for the command state while exec runs, and clears
        // the mark at the end of the block, before the toolbox is activated.
        DialogMarkerScope open(markers(), DialogMarker::About);
        TAboutForm about;
        about.exec();
    }
    if (m_session.CaptureShown())
        activateEditor();
}

void TMainForm::OptionsItem1Click()
{
    // Built and connected on first use: most runs never open it.
    TOptionForm *options = m_windows.OptionForm;
    // Null only when no window was connected; converting the handle builds the dialog otherwise.
    if (!options)
        return;
    // Connected on every open, before the dialog shows.
    options->connectTo(m_platform, *m_optionsHost);
    // Its hot key works while it is up; a second modal loop would run the
    // dialog inside itself.
    if (options->isVisible()) {
        options->raise();
        options->activateWindow();
        return;
    }
    // A polygon still being drawn leaves no outline in the picture the
    // dialog previews.
    if (m_session.CaptureShown() && m_view->editor() && m_view->editor()->currentShape() == SelectionShape::Polygon &&
        EraseSelectionOutline(m_session.View, m_session.CaptureImage, m_view->outlinePen(), true))
        m_view->ScreenPaint->update();
    // The toolbox comes forward, once the marker is back, even when the
    // dialog or its apply step throws.
    struct Restore {
        TMainForm &f;
        ~Restore()
        {
            if (f.m_session.CaptureShown())
                f.activateEditor();
        }
    } restore{*this};
    DialogMarkerScope open(markers(), DialogMarker::Options);
    // The dialog edits the settings, the flip mode and the save output in place.
    options->execute({m_settings, m_session.FlipMode, m_saving->Output});
}

void TMainForm::setHunterOpen(bool open)
{
    m_hunterOpen = open;
    refreshCommands();
}

// The m_quitting check makes a second Exit, or an EndSession that arrives afterwards, do nothing.
void TMainForm::CloseItem1Click()
{
    if (m_quitting)
        return;
    m_quitting = true;
    // Runs with quitting() already true, so windows that close now take nothing back.
    closeLaterWindows(m_windows);
    if (m_settings.SaveOnExit)
        SaveSettings();
    m_session.History.clear();
    m_menus->trayIcon()->hide();
    if (m_help)
        m_help->close();
    // A countdown still running is cancelled so that no capture starts while the program ends.
    if (m_session.CountdownRunning())
        m_capture->UndoClick();
    m_hotKeys->UnregisterHotKeys();
    m_outputs->removeAttachments();
    qApp->quit();
}

// A shorter exit than CloseItem1Click: the history, tray icon, help window, countdown and hot keys
// are left as they are.
void TMainForm::EndSession()
{
    if (m_quitting)
        return;
    m_quitting = true;
    closeLaterWindows(m_windows);
    if (m_settings.SaveOnExit)
        SaveSettings();
    m_outputs->removeAttachments();
    qApp->quit();
}

// Unlike the other exits there is no guard here, and the settings are never saved.
void TMainForm::endProgramNow()
{
    // The view no longer covers the taskbar; the settings are not written.
    hide();
    m_menus->trayIcon()->hide();
    m_quitting = true;
    closeLaterWindows(m_windows);
    m_hotKeys->UnregisterHotKeys();
    m_outputs->removeAttachments();
    // The exit code is 1 when the command line's save failed and 0 otherwise.
    QCoreApplication::exit(m_commandLine->CommandLineSaveFailed ? 1 : 0);
}

} // namespace orvex
