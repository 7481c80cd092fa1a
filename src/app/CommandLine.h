#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvex {

struct Settings;

// The command that a start with arguments carries out, first match in this
// order: "/fa", "/f", "/ca", "/c".
enum class CommandLineAction {
    None,                // no action switch: the text waits for the next capture or send
    SendActiveWindow,    // "/fa"
    SendPart,            // "/f"
    CaptureActiveWindow, // "/ca"
    CaptureDesktop,      // "/c"
};

// The desktop part sent to a file; right and bottom are exclusive.
struct PartRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PartRect &) const = default;
};

// What the screen looks like when the command line is read.
struct CommandLineEnvironment {
    int screenWidth = 0;
    int screenHeight = 0;
    int workAreaHeight = 0;
    // Relative target folders are taken from here (the process's current
    // folder).  When this is not an absolute path, defaultFolder is used.
    QString workingDirectory;
    // The default quick-save folder, with a trailing '/'.
    QString defaultFolder;
};

// Everything one start's arguments ask for.  Built by parseCommandLine
// without touching anything; the main window applies it.
struct CommandLineRequest {
    // The first argument lower-cased: the main window keeps it as its
    // CommandLine, which the capture and send commands read ("/s", "/x",
    // the part edges) and clear.
    QString commandLine;

    bool showHelp = false; // "/?": show the help window (independent of the action)
    CommandLineAction action = CommandLineAction::None;
    bool save = false;            // "/s"
    bool exitAfterAction = false; // "/x"

    // Settings for the run.  Plain fields are set on every start with an
    // argument; optional ones only when the arguments name a value.
    bool quickSaving = false;
    bool withTaskBar = false;
    bool withCursor = false;
    bool soundOn = true;
    std::optional<QString> quickSavePath; // absolute, normalised, trailing '/'
    std::optional<QString> quickSaveName; // one file name component, never with '/'
    std::optional<int> defaultFormat;     // 0 BMP, 1 JPEG, 2 GIF, 3 PNG
    std::optional<int> captureDelay;      // 0..60
    bool sendActiveWindow = false;        // "/fa" turns SendActiveWindow on; otherwise it stays
    std::optional<PartRect> part;         // "/f" with at least one edge switch

    // Main-window state.
    bool showOptionDialogs = true;    // the four show flags of the output options ("/woff" absent)
    bool hideEditorOnCapture = false; // "/c" with "/x": the capture is never edited

    // When quick saving is off and a target was given, the save dialog starts
    // in QuickSavePath with QuickSaveName and the default format's filter
    // (saveDialogPreset, after applyCommandLine).
    bool prepareSaveDialog = false;

    // True when the second argument named a folder or a name that could not
    // be used safely (control characters, too long, only dots, empty); the
    // stored value was kept.
    bool targetPartIgnored = false;
};

// Reads the program's arguments (without the program name): the switches
// from the first, the target file or folder from the second.  Pure: never
// touches the file system and never runs anything.
CommandLineRequest parseCommandLine(const QStringList &arguments, const CommandLineEnvironment &env);

// Stores the request's settings changes in the record.
void applyCommandLine(const CommandLineRequest &request, Settings &settings);

struct SaveDialogPreset {
    QString folder;
    QString fileName;
    int filterIndex = 1; // 1 BMP, 2 JPEG, 3 GIF, 4 PNG
};

// Initial folder, file name and filter of the save dialog from the settings
// (any DefaultFormat outside 0..3 counts as BMP).
SaveDialogPreset saveDialogPreset(const Settings &settings);

// --- used by the capture and send commands on the kept command line

// A switch counts as present when its text occurs in the lower-cased first
// argument; "/c" does not count where it begins "/ca" or "/cur".
bool hasSwitch(const QString &commandLine, const QString &switchText);
inline bool commandLineSaves(const QString &commandLine)
{
    return hasSwitch(commandLine, QStringLiteral("/s"));
}
inline bool commandLineExits(const QString &commandLine)
{
    return hasSwitch(commandLine, QStringLiteral("/x"));
}

struct PartLimits {
    int horizontal = 0; // the screen width
    int vertical = 0;   // the screen height with the taskbar's area, else the work-area height
};
PartLimits partLimits(int screenWidth, int screenHeight, int workAreaHeight, bool withTaskBar);

// Reads "/pl=", "/pt=", "/pr=" and "/pb=" into rect.  When none of them
// occurs, rect is left alone and false is returned.  Otherwise absent or
// unreadable edges become 0, 0, the horizontal limit and the vertical
// limit, and reversed edges are swapped.
bool readPartRectangle(const QString &commandLine, const PartLimits &limits, PartRect &rect);

} // namespace orvex
