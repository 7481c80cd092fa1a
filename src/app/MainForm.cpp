#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/MenuLayout.h"
#include "app/MenuText.h"
#include "capture/CaptureEngine.h"
#include "editor/EditorForm.h"
#include "base/WindowHints.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace orvex {

namespace {

TMainForm *g_mainForm = nullptr;

const char *const kMenuImageFiles[18] = {
    ":/menu/00-desktop.svg", ":/menu/01-window.svg", ":/menu/02-hunter.svg",  ":/menu/03-send.svg",
    ":/menu/04-undo.svg",    ":/menu/05-save.svg",   ":/menu/06-copy.svg",    ":/menu/07-options.svg",
    ":/menu/08-editor.svg",  ":/menu/09-help.svg",   nullptr,                 ":/menu/11-about.svg",
    ":/menu/12-exit.svg",    ":/menu/13-depository.svg", ":/menu/14-print.svg", ":/menu/15-mail.svg",
    nullptr,                 ":/menu/17-paste.svg",
};

// Tool cursors: file and hot spot on a 32 x 32 picture.
struct ToolCursorSpec {
    const char *file;
    int x, y;
};
const ToolCursorSpec kToolCursors[8] = {
    {nullptr, 0, 0},
    {":/cursors/1-crosshair.svg", 16, 16},
    {":/cursors/2-pencil.svg", 7, 24},
    {":/cursors/3-disc.svg", 16, 16},
    {":/cursors/4-dropper.svg", 7, 24},
    {":/cursors/5-stamp.svg", 16, 26},
    {":/cursors/6-goodies.svg", 6, 21},
    {":/cursors/7-move.svg", 10, 10},
};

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

TMainForm *mainForm()
{
    return g_mainForm;
}

TMainForm::TMainForm(Platform &platform, QStringList arguments, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), m_platform(platform),
      m_arguments(std::move(arguments))
{
    g_mainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setAttribute(Qt::WA_QuitOnClose, false);

    // Application-wide key releases pass here before any window sees them.
    qApp->installEventFilter(this);

    m_appIcon = QIcon(QStringLiteral(":/orvex.svg"));
    m_busyIcon = QIcon(QStringLiteral(":/busy.svg"));
    qApp->setWindowIcon(m_appIcon);
    for (int i = 0; i < 18; ++i)
        if (kMenuImageFiles[i])
            m_menuImages[i] = QIcon(QString::fromLatin1(kMenuImageFiles[i]));
    buildMenus();

    // The program's own folder is not writable on a Linux install; pictures
    // go to the user's Pictures folder by default.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    ExeFolder = QDir::cleanPath(pictures) + QLatin1Char('/');

    const QRect work = m_platform.screen->workArea();
    WorkAreaHeight = work.isValid() ? work.bottom() + 1 - work.top() : m_platform.screen->screenSize().height();

    m_tray = new QSystemTrayIcon(this);
    connect(m_tray, &QSystemTrayIcon::activated, this, &TMainForm::TrayNotify);
    SetTrayIcon(m_appIcon);
    m_tray->setToolTip(QStringLiteral("Tessaly v.3.6"));
    m_tray->show();

    loadToolCursors();
    setupCaptureView();

    LoadSettings();
    RegisterHotKeys();
    connect(m_platform.hotKeys.get(), &GlobalHotKeys::activated, this, &TMainForm::HotKeyMessage);

    const int bpp = m_platform.screen->bitsPerPixel();
    ScreenBytesPerPixel = bpp == 24 ? 3 : bpp == 32 ? 4 : 0;

    // The clipboard tells us when it changes; no need to wait for the pointer
    // to move over the tray icon.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (clipboardHasBitmap())
            UpdatePasteItems();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { EndSession(); });
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

void TMainForm::setWindows(const AppWindows &w)
{
    windows = w;
    connectEditor();
}

void TMainForm::start()
{
    // The command line runs once, after start-up, from the event loop.
    if (!m_arguments.isEmpty())
        QTimer::singleShot(0, this, &TMainForm::RunCommandLine);
}

// ---------------------------------------------------------------- settings

SettingsEnvironment TMainForm::settingsEnvironment() const
{
    SettingsEnvironment env;
    env.screenWidth = m_platform.screen->screenSize().width();
    env.workAreaHeight = WorkAreaHeight;
    env.exeFolder = ExeFolder;
    return env;
}

void TMainForm::LoadSettings()
{
    if (loadSettings(*m_platform.registry, settingsEnvironment(), settings) == LoadResult::DefaultsUsed)
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"),
                              QStringLiteral("Cannot read data from system registry! The program will use data by default."),
                              QMessageBox::Ok);
    ApplySettings();
}

void TMainForm::SaveSettings()
{
    if (!saveSettings(*m_platform.registry, settings))
        QMessageBox::critical(nullptr, QStringLiteral("Tessaly"), QStringLiteral("Cannot write into system registry!"),
                              QMessageBox::Ok);
}

void TMainForm::ApplySettings()
{
    ApplyMenuSettings();
    HotKeyCaptions();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(settings.BackgroundColor));
    setPalette(pal);
    setAutoFillBackground(true);
    // The selection frame takes its pen from the settings when it is drawn.
    if (settings.QuickSavePath.isEmpty())
        settings.QuickSavePath = ExeFolder;
    SaveDialogFilterIndex = filterIndexForDefault(settings.DefaultFormat);
    SaveDialogDefaultExt = defaultSuffixForDefault(settings.DefaultFormat);
    if (!QFileInfo(settings.QuickSavePath).isDir() && !QDir().mkpath(settings.QuickSavePath))
        throw StartupError{QStringLiteral("Cannot create such ") + settings.QuickSavePath + QStringLiteral(" directory.")};
}

void TMainForm::ApplyMenuSettings(bool afterOptions)
{
    struct Bit {
        QAction *item;
        MenuBit bit;
    };
    const Bit bits[] = {
        {CatchScreen, MenuCatchScreen}, {Capture, MenuCapture},         {HunterItem, MenuHunterItem},
        {SendItem, MenuSendItem},       {UndoItem1, MenuUndoItem1},     {SaveItem1, MenuSaveItem1},
        {CopyItem1, MenuCopyItem1},     {ItemPaste, MenuItemPaste},     {PrintItem1, MenuPrintItem1},
        {EditorItem1, MenuEditorItem1}, {DepositoryItem1, MenuDepositoryItem1}, {HelpItem1, MenuHelpItem1},
        {AboutItem1, MenuAboutItem1},   {Undo, MenuUndo},               {SaveItem2, MenuSaveItem2},
        {CopyItem2, MenuCopyItem2},     {ItemPaste2, MenuItemPaste2},   {PrintItem2, MenuPrintItem2},
        {Sendmail, MenuSendmail},       {OptionsItem2, MenuOptionsItem2}, {EditorItem2, MenuEditorItem2},
        {DepositoryItem2, MenuDepositoryItem2}, {HelpItem2, MenuHelpItem2}, {AboutItem2, MenuAboutItem2},
        {CloseItem2, MenuCloseItem2},
    };
    for (const Bit &b : bits)
        b.item->setVisible(settings.menuShown(b.bit));
    DepositoryItem1->setEnabled(settings.DepositoryOn && DepositoryItem1->isVisible());
    DepositoryItem2->setEnabled(settings.DepositoryOn && DepositoryItem2->isVisible());
    const QString save = settings.QuickSaving ? QStringLiteral("Save quick All")
                                              : (afterOptions ? QStringLiteral("Save All") : QStringLiteral("Save"));
    setMenuCaption(SaveItem1, save);
    setMenuCaption(SaveItem2, save);
    updateSeparators(PopupMenu1);
    updateSeparators(PopupMenu2);
}

void TMainForm::updateSeparators(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    QVector<MenuEntry> entries;
    for (QAction *a : actions)
        entries.append({a->isSeparator(), a->isSeparator() || a->isVisible()});
    const QVector<bool> shown = separatorVisibility(entries);
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->isSeparator())
            actions[i]->setVisible(shown[i]);
}

void TMainForm::PopupMenu2Popup()
{
    const bool part = PartSelectedQuery && PartSelectedQuery();
    QString caption;
    if (part)
        caption = settings.QuickSaving ? QStringLiteral("Save quick Part") : QStringLiteral("Save Part");
    else
        caption = settings.QuickSaving ? QStringLiteral("Save quick All") : QStringLiteral("Save All");
    setMenuCaption(SaveItem1, caption);
    setMenuCaption(SaveItem2, caption);
}

void TMainForm::UpdatePasteItems()
{
    ItemPaste->setEnabled(ItemPaste->isVisible() && CaptureShown);
    ItemPaste2->setEnabled(ItemPaste2->isVisible() && ItemPaste->isEnabled());
}

// ---------------------------------------------------------------- menus

QAction *TMainForm::addItem(QMenu *menu, const QString &caption, int image, const QString &shortcutText)
{
    auto *a = new QAction(menu);
    if (image >= 0)
        a->setIcon(m_menuImages[image]);
    setMenuCaption(a, caption);
    setMenuShortcutText(a, shortcutText);
    menu->addAction(a);
    return a;
}

void TMainForm::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    CatchScreen = addItem(PopupMenu1, QStringLiteral("Capture Desktop"), 0);
    Capture = addItem(PopupMenu1, QStringLiteral("Capture active window"), 1);
    HunterItem = addItem(PopupMenu1, QStringLiteral("Hunter"), 2);
    SendItem = addItem(PopupMenu1, QStringLiteral("Send to file"), 3, QStringLiteral("Ctrl+F"));
    N4 = PopupMenu1->addSeparator();
    UndoItem1 = addItem(PopupMenu1, QStringLiteral("Undo capture"), 4, QStringLiteral("Ctrl+U"));
    N5 = PopupMenu1->addSeparator();
    SaveItem1 = addItem(PopupMenu1, QStringLiteral("Save"), 5, QStringLiteral("Ctrl+S"));
    CopyItem1 = addItem(PopupMenu1, QStringLiteral("Copy to clipboard"), 6, QStringLiteral("Ctrl+C"));
    ItemPaste = addItem(PopupMenu1, QStringLiteral("Paste from clipboard"), 17, QStringLiteral("Ctrl+V"));
    PrintItem1 = addItem(PopupMenu1, QStringLiteral("Print"), 14, QStringLiteral("Ctrl+P"));
    N1 = PopupMenu1->addSeparator();
    OptionsItem1 = addItem(PopupMenu1, QStringLiteral("Options"), 7);
    EditorItem1 = addItem(PopupMenu1, QStringLiteral("Screenshot Editor"), 8);
    DepositoryItem1 = addItem(PopupMenu1, QStringLiteral("Screenshot Depository"), 13, QStringLiteral("Ctrl+D"));
    N2 = PopupMenu1->addSeparator();
    HelpItem1 = addItem(PopupMenu1, QStringLiteral("Help"), 9, QStringLiteral("F1"));
    AboutItem1 = addItem(PopupMenu1, QStringLiteral("About"), 11);
    N3 = PopupMenu1->addSeparator();
    CloseItem1 = addItem(PopupMenu1, QStringLiteral("Exit"), 12);
    for (QAction *a : {UndoItem1, SaveItem1, CopyItem1, ItemPaste, PrintItem1, EditorItem1})
        a->setEnabled(false);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Undo = addItem(PopupMenu2, QStringLiteral("Undo capture"), 4, QStringLiteral("Ctrl+U"));
    N6 = PopupMenu2->addSeparator();
    SaveItem2 = addItem(PopupMenu2, QStringLiteral("Save"), 5, QStringLiteral("Ctrl+S"));
    CopyItem2 = addItem(PopupMenu2, QStringLiteral("Copy to clipboard"), 6, QStringLiteral("Ctrl+C"));
    ItemPaste2 = addItem(PopupMenu2, QStringLiteral("Paste from clipboard"), 17, QStringLiteral("Ctrl+V"));
    PrintItem2 = addItem(PopupMenu2, QStringLiteral("Print"), 14, QStringLiteral("Ctrl+P"));
    Sendmail = addItem(PopupMenu2, QStringLiteral("Send e-mail"), 15, QStringLiteral("Ctrl+M"));
    N7 = PopupMenu2->addSeparator();
    OptionsItem2 = addItem(PopupMenu2, QStringLiteral("Options"), 7);
    EditorItem2 = addItem(PopupMenu2, QStringLiteral("Screenshot Editor"), 8);
    DepositoryItem2 = addItem(PopupMenu2, QStringLiteral("Screenshot Depository"), 13, QStringLiteral("Ctrl+D"));
    N9 = PopupMenu2->addSeparator();
    HelpItem2 = addItem(PopupMenu2, QStringLiteral("Help"), 9, QStringLiteral("F1"));
    AboutItem2 = addItem(PopupMenu2, QStringLiteral("About"), 11);
    N10 = PopupMenu2->addSeparator();
    CloseItem2 = addItem(PopupMenu2, QStringLiteral("Exit"), 12);
    ItemPaste2->setEnabled(false);

    for (QMenu *menu : {PopupMenu1, PopupMenu2})
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::PopupMenu2Popup);

    auto run = [this](QAction *a, std::function<void()> TMainForm::*command) {
        connect(a, &QAction::triggered, this, [this, command] {
            if (auto &f = this->*command)
                f();
        });
    };
    // A capture from the menu waits until the menu is gone from the screen.
    connect(CatchScreen, &QAction::triggered, this, [this] { runAfterMenusClose(&TMainForm::CatchScreenClick); });
    connect(Capture, &QAction::triggered, this, [this] { runAfterMenusClose(&TMainForm::CaptureClick); });
    connect(SendItem, &QAction::triggered, this, [this] { runAfterMenusClose(&TMainForm::SendItemClick); });
    for (QAction *a : {UndoItem1, Undo})
        connect(a, &QAction::triggered, this, &TMainForm::UndoClick);
    for (QAction *a : {SaveItem1, SaveItem2})
        connect(a, &QAction::triggered, this, [this] { SaveItem2Click(); });
    for (QAction *a : {CopyItem1, CopyItem2})
        run(a, &TMainForm::CopyItem2Click);
    for (QAction *a : {ItemPaste, ItemPaste2})
        run(a, &TMainForm::ItemPasteClick);
    for (QAction *a : {PrintItem1, PrintItem2})
        run(a, &TMainForm::PrintItem2Click);
    run(Sendmail, &TMainForm::SendmailClick);
    for (QAction *a : {OptionsItem1, OptionsItem2})
        run(a, &TMainForm::OptionsItem1Click);
    for (QAction *a : {DepositoryItem1, DepositoryItem2})
        run(a, &TMainForm::DepositoryItem1Click);
    connect(HunterItem, &QAction::triggered, this, &TMainForm::HunterItemClick);
    for (QAction *a : {EditorItem1, EditorItem2})
        connect(a, &QAction::triggered, this, &TMainForm::EditorItem2Click);
    for (QAction *a : {HelpItem1, HelpItem2})
        connect(a, &QAction::triggered, this, &TMainForm::HelpItem1Click);
    for (QAction *a : {AboutItem1, AboutItem2})
        connect(a, &QAction::triggered, this, &TMainForm::AboutItem1Click);
    for (QAction *a : {CloseItem1, CloseItem2})
        connect(a, &QAction::triggered, this, &TMainForm::CloseItem1Click);
}

void TMainForm::loadToolCursors()
{
    for (int i = 1; i <= 7; ++i) {
        const QPixmap pm = QIcon(QString::fromLatin1(kToolCursors[i].file)).pixmap(32, 32);
        ToolCursor[i] = pm.isNull() ? QCursor(Qt::CrossCursor) : QCursor(pm, kToolCursors[i].x, kToolCursors[i].y);
    }
}

// ---------------------------------------------------------------- tray

void TMainForm::SetTrayIcon(const QIcon &icon)
{
    m_tray->setIcon(icon);
}

void TMainForm::ShowCountdownIcon(int n)
{
    if (m_countdownBase.isNull()) {
        m_countdownBase = QImage(32, 32, QImage::Format_ARGB32_Premultiplied);
        m_countdownBase.fill(Qt::transparent);
        QPainter p(&m_countdownBase);
        QIcon(QStringLiteral(":/countdown.svg")).paint(&p, m_countdownBase.rect());
    }
    SetTrayIcon(QIcon(QPixmap::fromImage(countdownIconPicture(m_countdownBase, n))));
}

void TMainForm::TrayNotify(QSystemTrayIcon::ActivationReason reason)
{
    const bool idle = !SendInProgress && OpenDialogMarker == DialogMarker::None;
    if (reason == QSystemTrayIcon::Context) {
        if (idle) {
            const QPoint at = QCursor::pos();
            PopupMenu1->popup(at);
            PopupMenu1->activateWindow();
        }
    } else if (reason == QSystemTrayIcon::Trigger) {
        if ((CaptureShown || !CatchScreen->isEnabled()) && idle) {
            bringToForeground();
            activateEditor();
        } else if (WindowPickMode && OpenDialogMarker == DialogMarker::None) {
            bringToForeground();
        } else {
            switch (OpenDialogMarker) {
            case DialogMarker::Options:
                if (activateWindowTitled(QStringLiteral("Options..."))) {
                    bringToForeground();
                    if (CaptureShown)
                        activateEditor();
                    activateWindowTitled(QStringLiteral("Options..."));
                }
                break;
            case DialogMarker::Arrow:
                if (activateWindowTitled(QStringLiteral("For arrow"))) {
                    bringToForeground();
                    activateEditor();
                    activateWindowTitled(QStringLiteral("For arrow"));
                }
                break;
            case DialogMarker::About:
                if (activateWindowTitled(QStringLiteral("About"))) {
                    bringToForeground();
                    if (CaptureShown)
                        activateEditor();
                    activateWindowTitled(QStringLiteral("About"));
                }
                break;
            case DialogMarker::IconList:
            case 12: case 13: case 14: case 15: case 16: case 17: case 18:
            case DialogMarker::FormatOptions: {
                static const char *const effectCaptions[] = {"Gamma", "Alpha Blending", "HLS", "RGB",
                                                             "Relief", "Smooth", "Sharpness"};
                QString title;
                if (OpenDialogMarker == DialogMarker::IconList)
                    title = QStringLiteral("Icon's list");
                else if (OpenDialogMarker == DialogMarker::FormatOptions)
                    title = LastSaveName;
                else
                    title = QString::fromLatin1(effectCaptions[OpenDialogMarker - 12]);
                if (activateWindowTitled(title)) {
                    bringToForeground();
                    activateEditor();
                    activateWindowTitled(title);
                }
                break;
            }
            case DialogMarker::HunterFormatOptions:
                bringToForeground();
                break;
            default:
                // Print preview, save, open, font and colour dialogs and the
                // depository: whichever modal window is up comes forward.
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    modal->raise();
                    modal->activateWindow();
                }
                break;
            }
        }
    }
    if (clipboardHasBitmap())
        UpdatePasteItems();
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
    if (QWidget *editor = static_cast<QWidget *>(windows.EditorForm); editor && editor->isVisible()) {
        editor->raise();
        editor->activateWindow();
    }
}

bool TMainForm::editorVisible() const
{
    const QWidget *editor = static_cast<const QWidget *>(windows.EditorForm);
    return editor && editor->isVisible();
}

void TMainForm::bringToForeground()
{
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

// ---------------------------------------------------------------- keys

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Remember whether Ctrl was down when the key went down: people
        // often let go of Ctrl a moment before the letter.
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            m_ctrlAtPress.insert(key->key(), key->modifiers().testFlag(Qt::ControlModifier));
    }
    if (event->type() == QEvent::KeyRelease && watched->isWidgetType())
        return KeyReleaseShortcuts(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool TMainForm::KeyReleaseShortcuts(QKeyEvent *event)
{
    if (OpenDialogMarker == DialogMarker::DepositoryModal)
        return false;
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) ||
                      event->modifiers().testFlag(Qt::ControlModifier) || m_ctrlAtPress.value(event->key(), false);
    if (!event->isAutoRepeat())
        m_ctrlAtPress.remove(event->key());
    auto command = [ctrl](QAction *item, const std::function<void()> &f) {
        if (item->isEnabled() && ctrl && f)
            QTimer::singleShot(0, f);
    };
    switch (event->key()) {
    case Qt::Key_F1: QTimer::singleShot(0, this, &TMainForm::HelpItem1Click); break;
    case Qt::Key_U:
        if (Undo->isEnabled() && ctrl)
            QTimer::singleShot(0, this, &TMainForm::UndoClick);
        break;
    case Qt::Key_S:
        if (SaveItem2->isEnabled() && ctrl)
            QTimer::singleShot(0, this, [this] { SaveItem2Click(); });
        break;
    case Qt::Key_C: command(CopyItem2, CopyItem2Click); break;
    case Qt::Key_V: command(ItemPaste2, ItemPasteClick); break;
    case Qt::Key_P: command(PrintItem2, PrintItem2Click); break;
    case Qt::Key_M: command(Sendmail, SendmailClick); break;
    case Qt::Key_D: command(DepositoryItem1, DepositoryItem1Click); break;
    case Qt::Key_Escape:
        if (IsPrinting && IsPrinting()) {
            if (AbortPrinting)
                AbortPrinting();
            QMessageBox::information(nullptr, QStringLiteral("Tessaly"), QStringLiteral("Printing aborted"),
                                     QMessageBox::Ok);
        }
        break;
    default: break;
    }
    return true;
}

// ---------------------------------------------------------------- commands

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
    OpenDialogMarker = DialogMarker::About;
    {
        TAboutForm about;
        about.exec();
    }
    OpenDialogMarker = DialogMarker::None;
    if (CaptureShown)
        activateEditor();
}

void TMainForm::EditorItem2Click()
{
    if (!editorVisible()) {
        bringToForeground();
        if (QWidget *editor = static_cast<QWidget *>(windows.EditorForm)) {
            keepOffTaskbar(*m_platform.windowHints, editor);
            editor->show();
        }
    }
    activateEditor();
}

void TMainForm::HunterItemClick()
{
    const bool depository = DepositoryItem1->isEnabled();
    DepositoryItem1->setEnabled(false);
    for (QAction *a : {CatchScreen, Capture, HunterItem, OptionsItem1, SendItem, AboutItem1})
        a->setEnabled(false);
    UndoItem1->setEnabled(true);
    if (ShowHunter)
        ShowHunter();
    UndoItem1->setEnabled(false);
    for (QAction *a : {CatchScreen, Capture, HunterItem, OptionsItem1, SendItem, AboutItem1})
        a->setEnabled(true);
    DepositoryItem1->setEnabled(depository);
}

void TMainForm::CloseItem1Click()
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (settings.SaveOnExit)
        SaveSettings();
    History.clear();
    m_tray->hide();
    m_platform.help->closeLast();
    CaptureTimer->stop();
    UnregisterHotKeys();
    qApp->quit();
}

void TMainForm::EndSession()
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (settings.SaveOnExit)
        SaveSettings();
    qApp->quit();
}

void TMainForm::HotKeyMessage(int id)
{
    switch (id) {
    case HotKeyId::CaptureDesktop:
        if (CatchScreen->isEnabled()) {
            CatchScreenClick();
            bringToForeground();
        }
        break;
    case HotKeyId::CaptureWindow:
        if (Capture->isEnabled()) {
            CaptureClick();
            bringToForeground();
        }
        break;
    case HotKeyId::Options:
        if (OptionsItem1->isEnabled() && OptionsItem1Click)
            OptionsItem1Click();
        break;
    case HotKeyId::Exit:
        CloseItem1Click();
        break;
    case HotKeyId::SendToFile:
        if (SendItem->isEnabled())
            SendItemClick();
        break;
    default:
        break;
    }
}

} // namespace orvex
