/*
 * Tests command-line handling against a fixed environment. parseCommandLine turns the switch text
 * and an optional target into a CommandLineRequest. applyCommandLine writes that request into
 * Settings, and saveDialogPreset reads the settings back for the save dialog. The helpers give
 * every case the same 1280 x 1024 screen and the same distinct stored values, so each assertion
 * can tell what a switch changed from what stayed. Case tables run under SCOPED_TRACE, so a
 * failing row names its input.
 */
#include "app/CommandLine.h"
#include "base/Settings.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orvex;

namespace {

// A 1280 x 1024 screen whose taskbar leaves a work area 994 rows high.
CommandLineEnvironment environment()
{
    CommandLineEnvironment env;
    env.screenWidth = 1280;
    env.screenHeight = 1024;
    env.workAreaHeight = 994;
    env.workingDirectory = QStringLiteral("/home/u");
    // Relative targets fall back to this folder when no working directory is known.
    env.defaultFolder = QStringLiteral("/home/u/Pictures/");
    return env;
}

// The target is appended only when it is not empty, so an empty target gives a one-argument
// command line.
CommandLineRequest parse(const QString &first, const QString &target = {})
{
    QStringList args{first};
    if (!target.isEmpty())
        args << target;
    return parseCommandLine(args, environment());
}

// Every part edge and the delay get distinct values, so a test can see whether a switch overwrote
// any of them.
Settings storedSettings()
{
    Settings s;
    s.QuickSavePath = QStringLiteral("/home/u/Pictures/");
    s.PartLeft = 1;
    s.PartTop = 2;
    s.PartRight = 3;
    s.PartBottom = 4;
    s.CaptureDelay = 3;
    return s;
}

} // namespace

TEST(CommandLine, ActionsFollowTheSwitchOrder)
{
    using A = CommandLineAction;
    struct Case {
        const char *first;
        A action;
        bool help, save, exit, hideEditor;
    };
    // Switches are matched without regard to case, as /C/S shows. /f and /fa win over a capture
    // switch in either order, /cur is no action, and /? still lets the switches after it act. Only
    // a desktop capture that exits hides the editor.
    const Case cases[] = {
        {"/c/s/x", A::CaptureDesktop, false, true, true, true},
        {"/c", A::CaptureDesktop, false, false, false, false},
        {"/C/S", A::CaptureDesktop, false, true, false, false},
        {"/ca/s/x", A::CaptureActiveWindow, false, true, true, false},
        {"/cur", A::None, false, false, false, false},
        {"/ca/cur", A::CaptureActiveWindow, false, false, false, false},
        {"/cur/c", A::CaptureDesktop, false, false, false, false},
        {"/cur/tb/x", A::None, false, false, true, false},
        {"/fa", A::SendActiveWindow, false, false, false, false},
        {"/f/c", A::SendPart, false, false, false, false},
        {"/c/fa", A::SendActiveWindow, false, false, false, false},
        {"/ca/f", A::SendPart, false, false, false, false},
        {"/?", A::None, true, false, false, false},
        {"/?/c/x", A::CaptureDesktop, true, false, true, true},
        {"capture", A::None, false, false, false, false},
        {"", A::None, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const CommandLineRequest r = parse(QString::fromLatin1(c.first));
        EXPECT_EQ(r.commandLine, QString::fromLatin1(c.first).toLower());
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.showHelp, c.help);
        EXPECT_EQ(r.save, c.save);
        EXPECT_EQ(r.exitAfterAction, c.exit);
        EXPECT_EQ(r.hideEditorOnCapture, c.hideEditor);
        EXPECT_EQ(r.sendActiveWindow, c.action == A::SendActiveWindow);
    }
}

TEST(CommandLine, CaptureSwitchIsNotFoundInsideLongerSwitches)
{
    // "/c" inside "/ca" and "/cur" does not count, yet "/cu", which is no switch, does.
    EXPECT_FALSE(hasSwitch(QStringLiteral("/ca/cur"), QStringLiteral("/c")));
    EXPECT_TRUE(hasSwitch(QStringLiteral("/ca/cur/c"), QStringLiteral("/c")));
    EXPECT_TRUE(hasSwitch(QStringLiteral("/cu"), QStringLiteral("/c")));
    // /s and /x are found in any order.
    EXPECT_TRUE(commandLineSaves(QStringLiteral("/x/s")));
    EXPECT_TRUE(commandLineExits(QStringLiteral("/x/s")));
    EXPECT_FALSE(commandLineSaves(QStringLiteral("/x")));
}

TEST(CommandLine, RunFlagsAreSetOnEveryStartWithAnArgument)
{
    Settings s = storedSettings();
    s.WithTaskBar = s.WithCursor = s.QuickSaving = true;
    s.SoundOn = false;
    // Any argument resets the run flags: taskbar, cursor and quick saving go off and sound goes
    // on.
    CommandLineRequest r = parse(QStringLiteral("/c"));
    EXPECT_TRUE(r.showOptionDialogs);
    applyCommandLine(r, s);
    EXPECT_FALSE(s.WithTaskBar);
    EXPECT_FALSE(s.WithCursor);
    EXPECT_FALSE(s.QuickSaving);
    EXPECT_TRUE(s.SoundOn);

    // Each flag named in this command line turns back from that reset, and these switches also
    // turn the option dialogs off.
    r = parse(QStringLiteral("/tb/cur/moff/woff/s"));
    EXPECT_FALSE(r.showOptionDialogs);
    applyCommandLine(r, s);
    EXPECT_TRUE(s.WithTaskBar);
    EXPECT_TRUE(s.WithCursor);
    EXPECT_TRUE(s.QuickSaving);
    EXPECT_FALSE(s.SoundOn);
    // Nothing else was named: the stored values stay.
    EXPECT_EQ(s.CaptureDelay, 3);
    EXPECT_EQ(s.PartRight, 3);
    EXPECT_EQ(s.QuickSavePath, QStringLiteral("/home/u/Pictures/"));
    EXPECT_FALSE(s.SendActiveWindow);
}

TEST(CommandLine, QuickSavingOnlyWithoutTarget)
{
    // /s quick-saves only without a target; with one, the save dialog is prepared instead, and /x
    // alone does neither.
    CommandLineRequest r = parse(QStringLiteral("/c/s"));
    EXPECT_TRUE(r.quickSaving);
    EXPECT_FALSE(r.prepareSaveDialog);

    r = parse(QStringLiteral("/c/s"), QStringLiteral("pic.jpeg"));
    EXPECT_FALSE(r.quickSaving);
    EXPECT_TRUE(r.prepareSaveDialog);

    r = parse(QStringLiteral("/c/x"));
    EXPECT_FALSE(r.quickSaving);
    EXPECT_FALSE(r.prepareSaveDialog);
}

TEST(CommandLine, TargetSetsFolderNameAndFormat)
{
    struct Case {
        QString target;
        std::optional<QString> path;
        std::optional<QString> name;
        std::optional<int> format;
        bool ignored;
    };
    const std::nullopt_t none = std::nullopt;
    // The name limit counts UTF-8 bytes: 300 ASCII letters keep 260, while 200 two-byte characters
    // keep 130, again 260 bytes.
    const QString longName(300, u'n');
    const QString wideName(200, QChar(0xE9)); // two UTF-8 bytes each
    // The extension picks the format (bmp 0, jpeg 1, gif 2, png 3), in either case, and is dropped
    // from the name.
    const Case cases[] = {
        {"/home/u/shots/pic.png", "/home/u/shots/", "pic", 3, false},
        {"pic.jpeg", none, "pic", 1, false},
        {"Shot.JPG", none, "Shot", 1, false},
        {"anim.gif", none, "anim", 2, false},
        {"x.y.bmp", none, "x.y", 0, false},
        {"/pic.png", "/", "pic", 3, false},
        // Without an image extension an absolute path names a folder; its
        // last component counts as a file name unless it ends with '/'.
        {"/shots", "/", none, none, false},
        {"/home/u/shots/", "/home/u/shots/", none, none, false},
        {"/a/./b/../c//", "/a/c/", none, none, false},
        {"/../../etc/x.png", "/etc/", "x", 3, false},
        // Relative folders are taken from the current folder.
        {"shots/pic.png", "/home/u/shots/", "pic", 3, false},
        {"../../etc/x.png", "/etc/", "x", 3, false},
        // Anything else is a name, and a name never carries a folder.
        {"notes.txt", none, "notes.txt", none, false},
        {"a/b", none, "b", none, false},
        {"../../etc/x", none, "x", none, false},
        {"a\\b.png", none, "a\\b", 3, false},
        {"$(rm -rf ~);x.png", none, "$(rm -rf ~);x", 3, false},
        // Names that cannot be used keep the stored one.
        {".png", none, none, 3, true},
        {"a/", none, none, none, true},
        {"..", none, none, none, true},
        {"  ", none, none, none, true},
        {"/tmp/..png", "/tmp/", none, 3, true},
        {"bad\nname.png", none, none, 3, true},
        {"/tmp/x\ty/pic.png", none, "pic", 3, true},
        // Texts are cut to what the settings can store; a folder is not, as a
        // shortened folder would be some other folder.
        {longName, none, longName.left(260), none, false},
        {wideName + ".png", none, wideName.left(130), 3, false},
        {"/" + longName + "/pic.png", none, "pic", 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Every target follows /c/s, so each case goes through the quick-save path and name
        // fields.
        const CommandLineRequest r = parse(QStringLiteral("/c/s"), c.target);
        EXPECT_EQ(r.quickSavePath, c.path);
        EXPECT_EQ(r.quickSaveName, c.name);
        EXPECT_EQ(r.defaultFormat, c.format);
        EXPECT_EQ(r.targetPartIgnored, c.ignored);
    }
}

TEST(CommandLine, RelativeFolderWithoutCurrentFolderUsesDefaultFolder)
{
    CommandLineEnvironment env = environment();
    env.workingDirectory.clear();
    // With no working directory, "../x" is taken from /home/u/Pictures/ and gives /home/u/x/.
    const CommandLineRequest r = parseCommandLine({QStringLiteral("/c"), QStringLiteral("../x/pic.gif")}, env);
    EXPECT_EQ(r.quickSavePath, QStringLiteral("/home/u/x/"));
}

TEST(CommandLine, ALeadingTildeIsTheHomeFolder)
{
    // A quoted target, or one from a launcher, arrives with its "~" as typed.
    CommandLineEnvironment env = environment();
    // The working directory differs from home, so a "~" wrongly taken as a relative folder would
    // show up as /srv/run/.
    env.workingDirectory = QStringLiteral("/srv/run");
    env.homeFolder = QStringLiteral("/home/u");
    const struct {
        const char *target;
        const char *path;
        const char *name;
    } cases[] = {
        {"~/shots/pic.png", "/home/u/shots/", "pic"},
        {"~/shots/", "/home/u/shots/", nullptr},
        {"~", "/home/u/", nullptr},
        {"~/pic.png", "/home/u/", "pic"},
        // Only a leading "~" that stands for the folder itself.
        {"a~/pic.png", "/srv/run/a~/", "pic"},
        {"~pic.png", nullptr, "~pic"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const CommandLineRequest r = parseCommandLine({QStringLiteral("/c/s"), QString::fromUtf8(c.target)}, env);
        EXPECT_EQ(r.quickSavePath, c.path ? std::optional<QString>(QString::fromUtf8(c.path)) : std::nullopt);
        EXPECT_EQ(r.quickSaveName, c.name ? std::optional<QString>(QString::fromUtf8(c.name)) : std::nullopt);
        EXPECT_FALSE(r.targetPartIgnored);
    }
}

TEST(CommandLine, SaveDialogStartsAtTheTarget)
{
    Settings s = storedSettings();
    CommandLineRequest r = parse(QStringLiteral("/c/s"), QStringLiteral("/home/u/shots/pic.png"));
    applyCommandLine(r, s);
    EXPECT_EQ(s.DefaultFormat, 3);
    SaveDialogPreset p = saveDialogPreset(s);
    EXPECT_EQ(p.folder, QStringLiteral("/home/u/shots/"));
    EXPECT_EQ(p.fileName, QStringLiteral("pic"));
    // In these cases the filter index is the format plus one: png 3 gives 4, jpeg 1 gives 2.
    EXPECT_EQ(p.filterIndex, 4);

    s = storedSettings();
    applyCommandLine(parse(QStringLiteral("/c/s"), QStringLiteral("pic.jpeg")), s);
    p = saveDialogPreset(s);
    // A target with only a name keeps the stored quick-save folder.
    EXPECT_EQ(p.folder, QStringLiteral("/home/u/Pictures/"));
    EXPECT_EQ(p.fileName, QStringLiteral("pic"));
    EXPECT_EQ(p.filterIndex, 2);

    s.DefaultFormat = 7; // only possible through a hand-edited settings file
    // A format outside the known ones falls back to the first filter.
    EXPECT_EQ(saveDialogPreset(s).filterIndex, 1);
}

TEST(CommandLine, DelayReadsTwoCharactersThenOne)
{
    struct Case {
        const char *first;
        std::optional<int> delay;
    };
    // Two digits are kept only up to 60, so "75" gives 7 and "61" gives 6. An empty value, "x" or
    // "-1" sets nothing, and the stored 3 stays.
    const Case cases[] = {
        {"/c/d=5", 5}, {"/c/d=75", 7}, {"/c/d=x", std::nullopt}, {"/d=60/c", 60},         {"/d=61", 6},
        {"/d=05", 5},  {"/d=0", 0},    {"/d=", std::nullopt},    {"/d=-1", std::nullopt}, {"/c", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const CommandLineRequest r = parse(QString::fromLatin1(c.first));
        EXPECT_EQ(r.captureDelay, c.delay);
        Settings s = storedSettings();
        applyCommandLine(r, s);
        EXPECT_EQ(s.CaptureDelay, c.delay.value_or(3));
    }
}

TEST(CommandLine, SendReadsThePartRectangle)
{
    struct Case {
        const char *first;
        PartRect part;
    };
    // Missing edges default to 0 and to the limits, 1280 wide and 994 high. Crossed edges swap. A
    // value over the limit is read again one character shorter: 1920 becomes 192 and 99999 becomes
    // 999.
    const Case cases[] = {
        {"/f/pl=10/pt=10/pr=110/pb=60", {10, 10, 110, 60}},
        {"/f/pl=500/pr=100", {100, 0, 500, 994}},
        {"/f/pr=1920", {0, 0, 192, 994}},
        {"/f/pl=100/pt=5", {100, 5, 1280, 994}},
        // 1000 is beyond the work area; with the taskbar's area it is not.
        {"/f/pb=1000", {0, 0, 1280, 100}},
        {"/f/tb/pb=1000", {0, 0, 1280, 1000}},
        {"/f/pl=99999", {999, 0, 1280, 994}},
        {"/f/pl=x/pb=y", {0, 0, 1280, 994}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const CommandLineRequest r = parse(QString::fromLatin1(c.first));
        ASSERT_TRUE(r.part.has_value());
        EXPECT_EQ(*r.part, c.part);
        Settings s = storedSettings();
        applyCommandLine(r, s);
        EXPECT_EQ((PartRect{s.PartLeft, s.PartTop, s.PartRight, s.PartBottom}), c.part);
    }

    // No edge named: the stored part stays.
    Settings s = storedSettings();
    // /f without edges leaves part empty, and the stored 1, 2, 3, 4 survive.
    CommandLineRequest r = parse(QStringLiteral("/f"));
    EXPECT_FALSE(r.part.has_value());
    applyCommandLine(r, s);
    EXPECT_EQ((PartRect{s.PartLeft, s.PartTop, s.PartRight, s.PartBottom}), (PartRect{1, 2, 3, 4}));

    // Only a send reads the edges at once; a capture reads them after it.
    EXPECT_FALSE(parse(QStringLiteral("/c/s/pl=10")).part.has_value());
}

TEST(CommandLine, PartReaderTakesShortNumbersWithoutLimit)
{
    const PartLimits small{50, 40};
    PartRect rect{7, 7, 7, 7};
    // Without any edge switch the reader reports false and leaves rect as it was.
    EXPECT_FALSE(readPartRectangle(QStringLiteral("/c/s"), small, rect));
    EXPECT_EQ(rect, (PartRect{7, 7, 7, 7}));

    // "99" fails the limit as four and as three characters, but two
    // characters are taken whatever their value; the edges then swap.
    EXPECT_TRUE(readPartRectangle(QStringLiteral("/pl=99"), small, rect));
    // The default right edge of 50 and the left edge of 99 swap; top and bottom take 0 and the
    // vertical limit 40.
    EXPECT_EQ(rect, (PartRect{50, 0, 99, 40}));

    // The vertical limit is the work area's height, or the full screen height when the taskbar is
    // included.
    EXPECT_EQ(partLimits(1280, 1024, 994, false).vertical, 994);
    EXPECT_EQ(partLimits(1280, 1024, 994, true).vertical, 1024);
}
