#include "app/MainForm.h"

#include "app/MainFormShell.h"
#include "app/OptionsHostImpl.h"
#include "app/AboutForm.h"
#include "app/CommandLineRunner.h"
#include "app/FormHelp.h"
#include "app/HelpWindow.h"
#include "app/HotKeyController.h"
#include "app/HotKeyText.h"
#include "app/KeyFilter.h"
#include "app/SecondStarts.h"
#include "app/TrayMenus.h"
#include "capture/CaptureController.h"
#include "depository/DepositForm.h"
#include "editor/ArrowForm.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "editor/ZoomForm.h"
#include "effects/EffectsController.h"
#include "effects/RotateForm.h"
#include "hunter/HunterForm.h"
#include "options/OptionForm.h"
#include "output/SaveController.h"
#include "print/PrintController.h"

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
#include <QTextBrowser>
#include <QColorDialog>
#include <QComboBox>
#include <QTimer>
#include <QWindow>
#include <QToolButton>

#include <algorithm>

namespace orvex {

namespace {

QColor toQColor(Colour c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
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
    m_optionsHost = std::make_unique<OptionsHostImpl>(*this);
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
    qApp->installEventFilter(this);

    m_capture = std::make_unique<CaptureController>(m_platform, m_settings, m_session, *m_shell);
    m_view = std::make_unique<CaptureViewController>(m_platform, m_settings, m_session, this, *m_shell);
    m_saving = std::make_unique<SaveController>(m_platform, m_settings, *m_shell);
    m_effects = std::make_unique<EffectsController>(m_settings, m_session, *m_shell);
    m_commandLine = std::make_unique<CommandLineRunner>(m_platform, m_settings, m_session, *m_saving, *m_shell);
    listenToSecondStarts();
    auto state = [this] { return commandState(); };
    m_keys = std::make_unique<KeyFilter>(state, [this](Command c) { runCommand(c); });
    m_keys->letterOfKey = [this](quint32 scanCode) { return m_platform.hotKeys->letterOfKey(scanCode); };
    m_keys->abortPrinting = [this] { return m_print && m_print->abortPrinting(); };
    m_hotKeys = std::make_unique<HotKeyController>(m_platform, m_settings, state, [this](Command c) {
        runCommand(c);
        if (c == Command::CaptureDesktop || c == Command::CaptureWindow)
            bringToForeground();
    });

    LoadSettings();
    m_hotKeys->RegisterHotKeys();

    // The clipboard tells us when it changes; no need to wait for the pointer
    // to move over the tray icon.
    m_clipboard = std::make_unique<ClipboardController>(m_settings, *m_shell, QGuiApplication::clipboard());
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

void TMainForm::runGoody(const QString &name)
{
    struct GoodyCommand {
        const char *apply;
        const char *dialog;
        EffectKind kind;
    };
    static const GoodyCommand goodies[] = {
        {"BInv", nullptr, EffectKind::Inverse},         {"BGrey", nullptr, EffectKind::Grey},
        {"BSharp", "BSharpSet", EffectKind::Sharpness}, {"BGauss", "BGaussSet", EffectKind::Smooth},
        {"BRelief", "BReliefSet", EffectKind::Relief},  {"BRgb", "BRgbSet", EffectKind::Rgb},
        {"BHls", "BHlsSet", EffectKind::Hls},           {"BBlend", "BBlendSet", EffectKind::ColorBlend},
        {"BGcorr", "BGcorrSet", EffectKind::Gamma},
    };
    for (const GoodyCommand &g : goodies) {
        if (name == QLatin1String(g.apply)) {
            m_effects->applyEffect(g.kind);
            return;
        }
        if (g.dialog && name == QLatin1String(g.dialog)) {
            m_effects->openEffectDialog(g.kind);
            return;
        }
    }
    // "Transform" (rotate and resize) comes with its own window later.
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
    m_view->setZoomForm(w.ZoomForm);
    if (w.FormPreview)
        m_print = std::make_unique<PrintController>(*w.FormPreview, this,
                                                    [this](DialogMarker marker) { m_shell->setOpenDialog(marker); });
    if (TEditorForm *editor = w.EditorForm) {
        // The toolbox's colour dialog, marked as open while it runs.
        connect(editor, &TEditorForm::colourDialogWanted, this, [this, editor](QRgb start) {
            m_shell->setOpenDialog(DialogMarker::ColourDialog);
            const QColor chosen = QColorDialog::getColor(QColor::fromRgb(start), editor);
            m_shell->setOpenDialog(DialogMarker::None);
            if (chosen.isValid())
                editor->applyDialogColour(chosen.rgb());
        });
        // The "..." beside either arrow: the arrow options, stored for the next arrow.
        connect(editor, &TEditorForm::arrowOptionsClicked, this,
                [this, editor](FigureKind kind) { openArrowOptions(*editor, kind, m_session, m_settings, *m_shell); });
        // The Goodies buttons apply their effect to the selection; their "..."
        // buttons open the effect's dialog, which applies it on OK.
        connect(editor, &TEditorForm::goodyButtonClicked, this, [this](const QString &name) { runGoody(name); });
        // The Picture tool: "..." loads a picture to place, the combo box
        // mirrors it.
        connect(editor, &TEditorForm::selectPictureClicked, this, [this, editor] {
            m_view->BSelectImageClick();
            editor->ComboBox1->setEnabled(m_view->placement().flipEnabled());
        });
        connect(editor, &TEditorForm::mirrorChosen, this,
                [this](int index) { m_view->setPictureFlip(PictureFlip(std::clamp(index, 0, 3))); });
        // "Blend" lays the committed picture over what was under it; its
        // "..." chooses the alpha first.
        connect(editor, &TEditorForm::blendPictureClicked, this,
                [this] { m_effects->blendPicture(m_view->placement().shown(), m_view->placement().position()); });
        connect(editor, &TEditorForm::blendPictureSetClicked, this, [this] {
            m_effects->openPictureBlendDialog(m_view->placement().shown(), m_view->placement().position());
        });
    }
    refreshCommands();
}

void TMainForm::start()
{
    // The command line runs once, after start-up, from the event loop.
    if (!m_arguments.isEmpty())
        QTimer::singleShot(
            0, this, [this] { m_commandLine->RunCommandLine(m_arguments, m_capture->workAreaHeight(), m_exeFolder); });
    // Then those of second starts.
    if (m_secondStarts)
        QTimer::singleShot(0, m_secondStarts.get(), &SecondStarts::begin);
}

void TMainForm::listenToSecondStarts()
{
    if (!m_platform.instance)
        return;
    SecondStarts::Hooks hooks;
    hooks.mayRun = [this](CommandLineAction action) {
        const bool send = action == CommandLineAction::SendActiveWindow || action == CommandLineAction::SendPart;
        const bool window = action == CommandLineAction::CaptureActiveWindow;
        const Command command = send ? Command::SendToFile : window ? Command::CaptureWindow : Command::CaptureDesktop;
        const MenuItem item = send ? MenuItem::SendItem : window ? MenuItem::Capture : MenuItem::CatchScreen;
        const CommandState state = commandState();
        return state.isEnabled(item) && state.mayRun(command);
    };
    hooks.idle = [this] { return m_session.phase == CapturePhase::Idle && !m_capture->sendInProgress(); };
    hooks.run = [this](const QStringList &arguments, const QString &folder, std::function<void(int)> done) {
        m_commandLine->RunHandedOver(arguments, folder, m_capture->workAreaHeight(), m_exeFolder, std::move(done));
    };
    hooks.abandon = [this] { m_commandLine->abandonHandedOver(); };
    hooks.showRunning = [this] {
        if (commandState().trayMenu && !QApplication::activeModalWidget())
            popupTrayMenu();
    };
    m_secondStarts = std::make_unique<SecondStarts>(*m_platform.instance, std::move(hooks));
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
    case Command::Options: OptionsItem1Click(); break;
    // Each of these comes with its own subsystem's controller.
    case Command::Hunter:
    case Command::Copy: m_clipboard->CopyItem2Click(); break;
    case Command::Paste: m_clipboard->ItemPasteClick(); break;
    case Command::Print:
        if (m_print)
            m_print->print(m_view->CopySelection(), PictureSource::CaptureView);
        break;
    case Command::Mail:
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
    in.clipboardHasPicture = m_clipboard && m_clipboard->hasPicture();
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
    setBackgroundColour(m_settings.BackgroundColor);
    // The selection frame takes its pen from the settings when it is drawn.
    if (m_settings.QuickSavePath.isEmpty())
        m_settings.QuickSavePath = m_exeFolder;
    m_saving->applySettings();
    if (!QFileInfo(m_settings.QuickSavePath).isDir() && !QDir().mkpath(m_settings.QuickSavePath))
        throw StartupError{QStringLiteral("Cannot create such ") + m_settings.QuickSavePath +
                           QStringLiteral(" directory.")};
}

void TMainForm::setBackgroundColour(Colour colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(colour));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TMainForm::ApplyMenuSettings(bool afterOptions)
{
    refreshCommands();
    m_menus->setSaveCaption(saveCaptionFromSettings(m_settings.QuickSaving, afterOptions));
}

// ---------------------------------------------------------------- tray

void TMainForm::TrayNotify(QSystemTrayIcon::ActivationReason reason)
{
    m_clipboard->refresh();
    const CommandState state = commandState();
    if (reason == QSystemTrayIcon::Context) {
        if (state.trayMenu)
            popupTrayMenu();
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
            } else if (m_platform.capabilities.trayMenuOnClick && state.trayMenu) {
                // Some status bars show no menu on a right click: the left
                // click opens it there.
                popupTrayMenu();
            }
            break;
        }
    }
    refreshCommands();
}

void TMainForm::popupTrayMenu()
{
    QMenu *menu = m_menus->PopupMenu1;
    // A menu without a window of ours under it becomes a window of its own
    // where the desktop places windows itself, and a tiling one would
    // stretch it over the screen; one of fixed size is left floating.
    if (!m_platform.capabilities.placesWindows)
        menu->setFixedSize(menu->sizeHint());
    menu->popup(QCursor::pos());
    menu->activateWindow();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // A modal window blocks input to every other window of the program, the
    // tray icon's included, and then a click on the icon could not bring
    // the window forward.  Qt leaves a window alone that the modal window is
    // an ancestor of; so the tray's window becomes the modal window's
    // transient, before the window is shown and Qt decides who is blocked.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal() && w->windowHandle())
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->inherits("QSystemTrayIconSys") && top->windowHandle())
                    top->windowHandle()->setTransientParent(w->windowHandle());
    }
    return QWidget::eventFilter(watched, event);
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

void TMainForm::showView(const QRect &pixels, bool coverDocks)
{
    // The capture's bounds are in screen pixels, the window's in scaled units.
    const QRect bounds = widgetRectForPixels(pixels, devicePixelRatioF());
    // Covering the taskbar needs the full-screen state; a plain frameless
    // window of the screen's size is kept out of the docks' area by the
    // window manager, which is what a capture without the taskbar wants.
    keepOffTaskbar(*m_platform.windowHints, this);
    m_platform.windowHints->keepAboveDocks(quintptr(winId()), isVisible(), coverDocks);
    // A desktop that places windows itself would tile a window of the
    // screen's size somewhere; full screen is the one place it honours.
    if (coverDocks || !m_platform.capabilities.placesWindows) {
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
    for (const WindowInfo &info : m_platform.windows->windowTree(target))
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

void TMainForm::HelpItem1Click()
{
    if (!m_help) {
        m_help = std::make_unique<THelpWindow>();
        m_help->Browser->setFocus();
    }
    m_help->showTopic();
    // A tray program's windows stay out of the taskbar.
    keepOffTaskbar(*m_platform.windowHints, static_cast<QWidget *>(m_help.get()));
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

void TMainForm::OptionsItem1Click()
{
    // Built and connected on first use: most runs never open it.
    TOptionForm *options = m_windows.OptionForm;
    if (!options)
        return;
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
    m_shell->setOpenDialog(DialogMarker::Options);
    // The marker goes back and the toolbox comes forward even when the
    // dialog or its apply step throws.
    struct Restore {
        TMainForm &f;
        ~Restore()
        {
            f.m_shell->setOpenDialog(DialogMarker::None);
            if (f.m_session.CaptureShown())
                f.activateEditor();
        }
    } restore{*this};
    options->execute({m_settings, m_session.FlipMode, m_saving->Output});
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
    if (m_help)
        m_help->close();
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
