#pragma once

#include <QDir>
#include <QString>
#include <cstdint>

namespace orvex {

class RegistryKey;

// 0x00BBGGRR, red in the low byte, as stored in the registry.
using Colour = std::uint32_t;

// Flags packed into the "Settings" value.
namespace SettingsBits {
constexpr std::uint32_t QuickSaving = 0x1;
constexpr std::uint32_t SoundOn = 0x2;
constexpr std::uint32_t WithTaskBar = 0x4;
constexpr std::uint32_t WithCursor = 0x8;
constexpr std::uint32_t CustomCursor = 0x10;
constexpr std::uint32_t SaveOnExit = 0x20;
constexpr std::uint32_t SendActiveWindow = 0x40;
constexpr std::uint32_t DepositoryOn = 0x80;
constexpr std::uint32_t PngInterlace = 0x100;
constexpr std::uint32_t UndoOn = 0x400;
constexpr std::uint32_t ZoomOffDrawing = 0x800;
constexpr std::uint32_t ZoomOffMoving = 0x1000;
constexpr std::uint32_t Default = SoundOn | SaveOnExit | UndoOn; // 0x422
} // namespace SettingsBits

// Bit numbers of "Menu": one flag per configurable menu item.
enum MenuBit : int {
    MenuCatchScreen = 0,
    MenuCapture = 1,
    MenuHunterItem = 2,
    MenuSendItem = 3,
    MenuUndoItem1 = 4,
    MenuSaveItem1 = 5,
    MenuCopyItem1 = 6,
    MenuItemPaste = 7,
    MenuPrintItem1 = 8,
    MenuEditorItem1 = 9,
    MenuDepositoryItem1 = 10,
    MenuHelpItem1 = 11,
    MenuAboutItem1 = 12,
    MenuUndo = 13,
    MenuSaveItem2 = 14,
    MenuCopyItem2 = 15,
    MenuItemPaste2 = 16,
    MenuPrintItem2 = 17,
    MenuSendmail = 18,
    MenuOptionsItem2 = 19,
    MenuEditorItem2 = 20,
    MenuDepositoryItem2 = 21,
    MenuHelpItem2 = 22,
    MenuUnusedBit23 = 23,
    MenuAboutItem2 = 24,
    MenuCloseItem2 = 25,
};
constexpr std::uint32_t MenuDefault = 0x037FFFFF; // every item, bit 23 clear
constexpr std::uint32_t MenuValidMask = 0x037FFFFF;

// Buffer sizes of the text values, terminator included.
constexpr int PathBufferSize = 261;
constexpr int HotKeyNameBufferSize12 = 10;
constexpr int HotKeyNameBufferSize36 = 6;
constexpr int OcrLanguageBufferSize = 64;

// The whole configuration of the program, held by the main window.
struct Settings {
    // integers
    std::int32_t FrameWidth = 1;
    std::int32_t FrameStyle = 0;
    std::int32_t JpegQuality = 100;
    std::int32_t TextWidth = 150;
    std::int32_t CaptureDelay = 0;
    std::int32_t HotSpotX = 2;
    std::int32_t HotSpotY = 4;
    std::int32_t PngCompression = 9;
    std::int32_t HunterWidth = 210;
    std::int32_t HunterHeight = 274;
    std::int32_t PartLeft = 0;
    std::int32_t PartRight = 0; // screen width
    std::int32_t PartTop = 0;
    std::int32_t PartBottom = 0; // work-area height
    std::int32_t UndoLevels = 10;
    std::int32_t DefaultFormat = 0;
    std::int32_t ArrowAngle = 30;
    std::int32_t ArrowLength = 14;
    std::int32_t HotKeyModifiers[6] = {0, 1, 2, 2, 2, 2};
    std::int32_t PixelateBlockSize = 12; // 2..64

    // colours
    Colour FrameColor = 0x0000FF;
    Colour BackgroundColor = 0xC0C0C0;
    Colour DefaultPenColor = 0x000000;
    Colour DefaultTextBorderColor = 0x000000;
    Colour DefaultTextBackColor = 0xFFFFFF;
    Colour PngTransparentColor = 0xFFFFFF;
    Colour RedactColor = 0x000000;

    // texts
    QString QuickSavePath;
    QString QuickSaveName = QStringLiteral("Screenshot");
    QString CursorFile;
    QString HotKeyName[6] = {QStringLiteral("PrintScrn"), QStringLiteral("PrintScrn"), QStringLiteral("F"),
                             QStringLiteral("H"),         QStringLiteral("O"),         QStringLiteral("X")};
    // The text recognition's language data: one name or several joined by
    // '+' ("eng", "eng+deu").
    QString OcrLanguage = QStringLiteral("eng");

    // flags ("Settings")
    bool QuickSaving = false;
    bool SoundOn = true;
    bool WithTaskBar = false;
    bool WithCursor = false;
    bool CustomCursor = false;
    bool SaveOnExit = true;
    bool SendActiveWindow = false;
    bool DepositoryOn = false;
    bool PngInterlace = false;
    bool UndoOn = true;
    bool ZoomOffDrawing = false;
    bool ZoomOffMoving = false;

    // "Menu"
    std::uint32_t MenuItemShown = MenuDefault;

    bool menuShown(MenuBit bit) const { return (MenuItemShown >> bit) & 1u; }

    std::uint32_t packFlags() const;
    void unpackFlags(std::uint32_t bits);

    bool operator==(const Settings &) const = default;
};

// What the program knows about its surroundings when it loads the settings.
struct SettingsEnvironment {
    int screenWidth = 0;
    int workAreaHeight = 0;
    QString exeFolder; // the default quick-save folder, with a trailing '/'
    // A stored quick-save folder written as "~/..." is taken from here.
    QString homeFolder = QDir::homePath();
};

enum class LoadResult {
    Loaded,       // the key existed; missing values follow the missing-value rules
    DefaultsUsed, // the key could not be read: the caller shows the warning
};

// Defaults of every field, with the screen-dependent ones filled in.
Settings defaultSettings(const SettingsEnvironment &env);

// Reads the record from the key.  When the key cannot be opened, or holds no
// value at all, the defaults are used and the key is created so that the
// first Exit can write it.  Stored texts that are not UTF-8, hold control
// characters or (the quick-save name) leave the folder are refused: the
// field keeps its default.  Hot spots are kept within 0..65535.
LoadResult loadSettings(RegistryKey &key, const SettingsEnvironment &env, Settings &out);

// Why a quick-save name cannot be used, or empty when it can.  The name is
// one file inside the quick-save folder: no '/' (so "../x" cannot leave the
// folder), no control characters (after a NUL the system would see another
// name), not only dots or blanks, and it fits its registry buffer.  Empty is
// allowed.  Loading, the Options dialog and the command line share the rule,
// so that nothing one of them takes is refused by another.
QString quickSaveNameProblem(const QString &name);

// A folder as the user writes it, with a leading "~" standing for the home
// folder: "~" alone gives the home folder with a trailing '/', "~/x" the home
// folder's x; anything else (and everything when `home` is empty) is
// returned as it is.
QString expandHomeFolder(const QString &path, const QString &home);

// Why a quick-save folder (home already expanded) cannot be used, or empty
// when it can: it must be given, be absolute (a relative one would depend on
// the folder the program was started from), hold no control characters and,
// with the trailing '/' it is stored with, fit its registry buffer.
QString quickSaveFolderProblem(const QString &folder);

// The warning shown when loadSettings used the defaults: where an unreadable
// settings file was kept, when it was moved aside.
QString settingsUnreadableMessage(const RegistryKey &key);

// Writes every value in its documented order.  False when the key cannot be
// opened for writing (the caller shows the error); single write failures are
// not reported.
bool saveSettings(RegistryKey &key, const Settings &s);

// Whether `language` can name text recognition data: names of letters,
// digits and '_' (one sub-folder allowed, as in "script/Latin"), joined by
// '+'.  Nothing else may reach the data folder's path.
bool usableOcrLanguage(const QString &language);

// Names of the registry values, in the order they are written.
extern const char *const kRegistryKeyPath;

} // namespace orvex
