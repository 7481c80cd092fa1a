#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

namespace orvex {

struct Settings;

// Every switch the parser reads, in the order of the command-line help,
// with the help's description of it.  The parser names its switches through
// knownSwitch, so a switch cannot be read without being listed here; the
// manual page, the AppStream description and --help are checked against or
// built from this table.
struct CommandLineSwitch {
    std::string_view text;
    std::string_view help;
};
inline constexpr std::array<CommandLineSwitch, 16> kCommandLineSwitches{{
    {"/?", "to call the Command Line help"},
    {"/f", "to send to file"},
    {"/fa", "to send to file an active window"},
    {"/c", "to capture the Desktop"},
    {"/ca", "to capture an active window"},
    {"/x", "to terminate this program"},
    {"/s", "to save the Screen's image into file"},
    {"/tb", "to include The Task Bar's area with capturing or sending"},
    {"/cur", "to include a cursor with capturing"},
    {"/moff", "to turn off the sound during capturing"},
    {"/woff", "not to show option window for saving"},
    {"/d=", "to capture with delay"},
    {"/pl=", "to capture the Desktop part (define the left point)"},
    {"/pr=", "to capture the Desktop part (define the right point)"},
    {"/pt=", "to capture the Desktop part (define the top point)"},
    {"/pb=", "to capture the Desktop part (define the bottom point)"},
}};

// The text of a listed switch; a switch missing from the table does not
// compile.
consteval std::string_view knownSwitch(std::string_view text)
{
    for (const CommandLineSwitch &s : kCommandLineSwitches)
        if (s.text == text)
            return text;
    throw "command-line switch missing from kCommandLineSwitches";
}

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
    // What a leading "~" of the target stands for; empty: nothing.
    QString homeFolder;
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
