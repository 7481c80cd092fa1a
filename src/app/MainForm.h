#pragma once

#include "base/Settings.h"
#include "capture/WindowList.h"
#include "editor/CaptureViewLogic.h"
#include "editor/EditHistory.h"
#include "editor/IconFile.h"
#include "editor/WindowPick.h"
#include "output/ImageWriters.h"
#include "output/OutputOptions.h"
#include "base/Platform.h"

#include <QCursor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QVector>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QKeyEvent;
class QProcess;
class QTimer;
class QFileDialog;
class QMouseEvent;
class QContextMenuEvent;

namespace orvex {

class TEditorForm;
class TZoomForm;
class THunterForm;
class TOptionForm;
class TDepositForm;
class TRotateForm;
class TFormPreview;
class TFormHelp;
class TScreenPaint;
class TShapeFrame;

// The windows created at start, in their creation order after the main window.
struct AppWindows {
    TRotateForm *RotateForm = nullptr;
    TFormHelp *FormHelp = nullptr;
    TDepositForm *DepositForm = nullptr;
    THunterForm *HunterForm = nullptr;
    TOptionForm *OptionForm = nullptr;
    TFormPreview *FormPreview = nullptr;
    TZoomForm *ZoomForm = nullptr;
    TEditorForm *EditorForm = nullptr;
};

// Raised during start-up when the program cannot go on (shown, then the
// program ends).
struct StartupError {
    QString message;
};

// Values of OpenDialogMarker: which modal window is open.
namespace DialogMarker {
constexpr int None = -1;
constexpr int Options = 1;
constexpr int Arrow = 2;
constexpr int About = 3;
constexpr int PrintPreview = 4;
constexpr int SaveDialog = 6;
constexpr int OpenPicture = 7;
constexpr int IconList = 8;
constexpr int FontDialog = 9;
constexpr int ColourDialog = 10;
constexpr int FormatOptions = 19;
constexpr int DepositoryModal = 20;
constexpr int HunterFormatOptions = 21;
} // namespace DialogMarker

// Ids of the global hot keys.
namespace HotKeyId {
constexpr int CaptureDesktop = 1001;
constexpr int CaptureWindow = 1002;
constexpr int Options = 1003;
constexpr int Exit = 1004;
constexpr int SendToFile = 1005;
constexpr int HunterFinish = 1006;
} // namespace HotKeyId

// The hub of the program: owns the tray icon, both popup menus, the hot keys,
// the settings and all capture state.  Hidden while idle; it becomes the
// full-screen capture view when a capture is shown.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    TMainForm(Platform &platform, QStringList arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Connects the windows created after this one (program entry, step 3).
    void setWindows(const AppWindows &windows);
    // Runs once the event loop runs: the deferred command line.
    void start();

    Platform &platform() { return m_platform; }

    // --- settings and their effect on the user interface
    Settings settings;
    SettingsEnvironment settingsEnvironment() const;
    void LoadSettings();
    void SaveSettings();
    void ApplySettings();
    void ApplyMenuSettings(bool afterOptions = false);
    void HotKeyCaptions();
    void RegisterHotKeys();
    void UnregisterHotKeys();

    // --- state flags
    bool CaptureShown = false;
    bool WindowPickMode = false;
    bool SendInProgress = false;
    bool CountdownRunning = false;
    bool HideEditorOnCapture = false;
    bool CursorImageTaken = false;
    int OpenDialogMarker = DialogMarker::None;
    QString CommandLine;
    QString ExeFolder;
    int WorkAreaHeight = 0;
    int ScreenBytesPerPixel = 4;
    int CountdownValue = 0;
    QString LastSaveName;

    // Save dialog defaults set from the settings.
    int SaveDialogFilterIndex = 1;
    QString SaveDialogDefaultExt = QStringLiteral("bmp");
    QString SaveDialogFolder;   // empty: the dialog's own choice
    QString SaveDialogFileName;

    // --- the capture pictures
    QImage CaptureImage;
    QImage OriginalImage;

    // --- tray
    void SetTrayIcon(const QIcon &icon);
    void ShowCountdownIcon(int n);
    void TrayNotify(QSystemTrayIcon::ActivationReason reason);
    QIcon applicationIcon() const { return m_appIcon; }
    QIcon busyIcon() const { return m_busyIcon; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    // --- menus
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *CatchScreen = nullptr, *Capture = nullptr, *HunterItem = nullptr, *SendItem = nullptr,
            *N4 = nullptr, *UndoItem1 = nullptr, *N5 = nullptr, *SaveItem1 = nullptr, *CopyItem1 = nullptr,
            *ItemPaste = nullptr, *PrintItem1 = nullptr, *N1 = nullptr, *OptionsItem1 = nullptr,
            *EditorItem1 = nullptr, *DepositoryItem1 = nullptr, *N2 = nullptr, *HelpItem1 = nullptr,
            *AboutItem1 = nullptr, *N3 = nullptr, *CloseItem1 = nullptr;
    QAction *Undo = nullptr, *N6 = nullptr, *SaveItem2 = nullptr, *CopyItem2 = nullptr, *ItemPaste2 = nullptr,
            *PrintItem2 = nullptr, *Sendmail = nullptr, *N7 = nullptr, *OptionsItem2 = nullptr,
            *EditorItem2 = nullptr, *DepositoryItem2 = nullptr, *N9 = nullptr, *HelpItem2 = nullptr,
            *AboutItem2 = nullptr, *N10 = nullptr, *CloseItem2 = nullptr;
    // The menu the view's context menu and the tray show.
    QMenu *currentContextMenu() const { return CaptureShown || WindowPickMode ? PopupMenu2 : PopupMenu1; }
    void PopupMenu2Popup();
    void UpdatePasteItems();
    // Shows or hides separators so that none sits at an edge or beside another.
    void updateSeparators(QMenu *menu);

    // --- commands
    bool KeyReleaseShortcuts(QKeyEvent *event);
    void HelpItem1Click();
    void AboutItem1Click();
    void EditorItem2Click();
    void HunterItemClick();
    void CloseItem1Click();
    void HotKeyMessage(int id);
    void EndSession();

    // --- capture (desktop and active window), countdown, undo capture
    void CatchScreenClick();
    void CaptureClick();
    void CountdownTick();
    void DesktopGrab();
    void WindowGrab();
    void UndoClick();
    void SendItemClick();
    void RunCommandLine();
    // "/s" and "/x" of the command line after a capture or send.
    void commandLineFollowUp(bool takePartRectangle);
    // "/x": ends at once, without writing the settings.
    void endProgramNow();

    // --- saving
    OutputOptions Output;
    QString MailAttachment;
    enum class ImageSourceKind { CaptureView, Hunter, Depository, Rotate };
    ImageSourceKind ImageSource = ImageSourceKind::CaptureView;
    QFileDialog *SaveDialog = nullptr;
    void SaveItem2Click(bool forMail = false);
    void SaveSelectionWithDialog();
    void SaveImageWithDialog(QImage image);
    void SaveImageQuickly(QImage image);
    QString QuickSaveFileName();
    WriteOptions writeOptions() const;
    // Writes with the busy tray icon and the wait cursor; a failure is shown
    // in the standard error box (false).
    bool writeImageFile(ImageFormat format, QImage &image, const QString &fileName);
    // The format's option dialog when its show flag is on; false on Cancel.
    bool runFormatOptions(ImageFormat format, const QImage &picture, int marker);
    // Replaces the format option dialogs (tests); unset, the real dialogs run.
    std::function<bool(ImageFormat, const QImage &, int)> FormatOptionsDialog;

    // --- the capture view
    TScreenPaint *ScreenPaint = nullptr;
    TShapeFrame *Shape1 = nullptr;
    CaptureViewState View;
    EditHistory History;
    int FlipMode = 0;
    QTimer *CaptureTimer = nullptr;
    // The pointer picture drawn into desktop captures.
    std::optional<IconImage> CursorImages;
    QImage SendImage;
    QVector<ACTWINDOWPAR> WindowList;
    // The Selection of CaptureImage, cut to its shape.
    QImage CopySelection() const;
    void ScreenPaintMouseDown(QPoint pos);
    void ScreenPaintMouseMove(QPoint pos);
    void ScreenPaintMouseUp(QPoint pos);
    void ScreenPaintDblClick(QPoint pos);
    void Shape1MouseDown(QPoint pos);
    void Shape1MouseMove(QPoint pos);
    void Shape1MouseUp(QPoint pos);
    void ButClearClick();
    void ButClearAllClick();
    void ButUndoClick();
    void ButRedoClick();
    void applyViewUpdate(const ViewUpdate &update);
    void applyFrame();
    void updateUndoButtons();
    ToolContext toolContext() const;
    OutlinePen outlinePen() const;
    // The pointer moved over the margin around a window picture.
    void FormMouseMove();

    // Commands of other parts of the program; each is connected where it is
    // implemented.
    std::function<void()> CopyItem2Click, ItemPasteClick, PrintItem2Click, SendmailClick,
        OptionsItem1Click, DepositoryItem1Click;
    // True while a print job runs (Esc aborts it).
    std::function<bool()> IsPrinting;
    std::function<void()> AbortPrinting;
    std::function<bool()> PartSelectedQuery;
    std::function<void()> ShowHunter, StopCountdown;

    // Brings a top-level window of ours with this title forward; false when none.
    bool activateWindowTitled(const QString &title);
    void bringToForeground();
    void activateEditor();
    bool editorVisible() const;

    // Tool cursors 1..7 (index 0 unused).
    QCursor ToolCursor[8];

    AppWindows windows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void buildMenus();
    QAction *addItem(QMenu *menu, const QString &caption, int image, const QString &shortcutText = {});
    void loadToolCursors();
    void setupCaptureView();
    void connectEditor();
    void showView(const QRect &bounds, bool coverDocks);
    void startCountdown();
    void takeCursorPicture();
    bool ownWindowInFront(NativeWindow target);
    void runAfterMenusClose(void (TMainForm::*command)());
    QString helpFilePath();

    Platform &m_platform;
    QStringList m_arguments;
    QSystemTrayIcon *m_tray = nullptr;
    QIcon m_appIcon;
    QIcon m_busyIcon;
    QIcon m_menuImages[18];
    QImage m_countdownBase;
    WindowPickThrottle m_pickThrottle;
    QTimer *m_pickTimer = nullptr;
    bool m_quitting = false;
    QHash<int, bool> m_ctrlAtPress;
};

// The main window of this process (the program has exactly one).
TMainForm *mainForm();

} // namespace orvex
