/*
 * Runs CaptureController against a fake platform (screen, window tree, cursor, sound) and a
 * FakeCaptureShell that records every request the controller makes of the main window. Each test
 * builds a CaptureFixture, drives the controller through its click and tick methods, and then
 * checks three things: the CaptureSession fields, the shell's records and the fake's counters.
 * Grabs can be held back with deferGrabs and released with deliverGrabs, so the same checks also
 * cover captures that finish late or are undone while waiting. The closing group turns platform
 * capabilities off one at a time and checks how the controller falls back.
 */
#include "PatternImage.h"
#include "widgets/FakeShellPort.h"

#include "capture/CaptureController.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The main window's side, recorded.
struct FakeCaptureShell : test::FakeShellPort<CaptureShell> {
    // Counts the calls to commandsChanged.
    int changes = 0;
    // Stays empty until showDesktopView is called, so tests use its emptiness to show that no
    // desktop view appeared, for example before a deferred grab arrives or after a refused one.
    std::optional<QRect> desktopArea;
    bool coverDocks = false;
    std::optional<WindowGrabLayout> windowLayout;
    // Set by setPickHints; a window capture turns it on and a desktop capture leaves it off.
    bool pickHints = false;
    int toolboxShows = 0;
    int endViews = 0;
    // The answer ownWindowInFront gives; true makes a window capture take the taskbar's tree
    // instead of the active window's.
    bool ownInFront = false;
    // One entry per finished capture, holding its takePartRectangle argument: true for the
    // desktop, false for a window, and nothing at all when the grab was refused.
    QVector<bool> capturesFinished;
    QVector<QImage> sent;
    // Returned by writeSentPicture; false drives the failed-write path of a send.
    bool writeSucceeds = true;
    int sendsFinished = 0;
    // One entry per sendFinished, true when that send failed.
    QVector<bool> sendFailures;
    // Collects only the message text; the flag passed to showError is ignored.
    QStringList errors;

    void commandsChanged() override { ++changes; }
    void showDesktopView(const QRect &area, bool cover) override
    {
        desktopArea = area;
        coverDocks = cover;
    }
    void showWindowView(const WindowGrabLayout &layout) override { windowLayout = layout; }
    void setPickHints(bool on) override { pickHints = on; }
    void showToolbox() override { ++toolboxShows; }
    void endView() override { ++endViews; }
    bool ownWindowInFront(NativeWindow) override { return ownInFront; }
    void captureFinished(bool takePartRectangle) override { capturesFinished << takePartRectangle; }
    bool writeSentPicture(QImage picture) override
    {
        sent << picture;
        return writeSucceeds;
    }
    void sendFinished(bool failed) override
    {
        ++sendsFinished;
        sendFailures << failed;
    }
    void showError(const QString &text, bool) override { errors << text; }
    // Returned by confirm for every question; questions keeps the texts asked, in order.
    bool confirmAnswer = false;
    QStringList questions;
    bool confirm(const QString &text) override
    {
        questions << text;
        return confirmAnswer;
    }
    int failedCaptures = 0;
    void captureFailed() override { ++failedCaptures; }
};

// The screen is a 320x240 pattern whose work area is its top 320x220, so the last 20 rows stand
// outside the work area. The part rectangle spans (10,10)-(110,60) and the cursor hot spot is
// (2,4).
struct CaptureFixture {
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    CaptureSession session;
    FakeCaptureShell shell;
    std::unique_ptr<CaptureController> capture;

    // flags is unpacked into the settings bits; delay is the countdown start, and 0 means no
    // countdown.
    explicit CaptureFixture(std::uint32_t flags = SettingsBits::Default, int delay = 0)
    {
        fake.screen->screen = test::pattern(320, 240);
        fake.screen->work = QRect(0, 0, 320, 220);
        settings.unpackFlags(flags);
        settings.CaptureDelay = delay;
        settings.UndoLevels = 10;
        settings.HotSpotX = 2;
        settings.HotSpotY = 4;
        settings.PartLeft = 10;
        settings.PartTop = 10;
        settings.PartRight = 110;
        settings.PartBottom = 60;
        // Built last, once the settings are filled. Some tests still change f.settings afterwards
        // and the controller follows those changes at its next command.
        capture = std::make_unique<CaptureController>(fake.platform, settings, session, shell);
    }
};

} // namespace

TEST(DesktopCapture, CopiesTheWorkAreaIntoBothPicturesAndShowsTheView)
{
    CaptureFixture f;
    f.capture->CatchScreenClick();
    ASSERT_EQ(f.session.phase, CapturePhase::DesktopView);
    // Without WithTaskBar only the work area is grabbed: 320x220 from the origin.
    EXPECT_EQ(f.session.CaptureImage, f.fake.screen->screen.copy(0, 0, 320, 220));
    EXPECT_EQ(f.session.OriginalImage, f.session.CaptureImage);
    // The fresh capture is itself the first history entry.
    EXPECT_EQ(f.session.History.undoCount(), 1);
    EXPECT_EQ(f.fake.sound->plays, 1);
    EXPECT_EQ(f.shell.desktopArea, QRect(0, 0, 320, 220));
    EXPECT_FALSE(f.shell.coverDocks);
    EXPECT_FALSE(f.shell.pickHints);
    EXPECT_EQ(f.shell.toolboxShows, 1);
    EXPECT_EQ(f.shell.capturesFinished, QVector<bool>{true});
    // A second click while the capture is shown does nothing.
    f.capture->CatchScreenClick();
    // Still one grab: the second click does not grab again.
    EXPECT_EQ(f.fake.screen->grabCalls, 1);
}

TEST(DesktopCapture, TaskbarIncludedGivesTheFullScreenAndCoversTheDocks)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::WithTaskBar);
    f.capture->CatchScreenClick();
    EXPECT_EQ(f.session.CaptureImage.size(), QSize(320, 240));
    EXPECT_TRUE(f.shell.coverDocks);
}

TEST(DesktopCapture, MirrorsButDrawsTheCursorWhereThePointerWas)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::WithCursor);
    QImage arrow(8, 8, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(qRgb(255, 0, 255));
    f.fake.cursor->cursor = CursorPicture{arrow, QPoint(0, 0)};
    f.fake.cursor->pos = QPoint(40, 30);
    f.session.FlipMode = 1;
    f.capture->CatchScreenClick();
    const QImage &img = f.session.CaptureImage;
    // Settings hot spot (2, 4): the picture's corner sits at (38, 26).
    EXPECT_EQ(img.pixel(38, 26), qRgb(255, 0, 255));
    // The 8x8 arrow covers x 38..45 and y 26..33, so (45,33) is its last pixel and (46,34) lies
    // outside it. The arrow is drawn after mirroring, at the unmirrored pointer position.
    EXPECT_EQ(img.pixel(45, 33), qRgb(255, 0, 255));
    EXPECT_NE(img.pixel(46, 34), qRgb(255, 0, 255));
    // Elsewhere the picture is mirrored left to right.
    EXPECT_EQ(test::at(img, 0, 100), test::patternAt(319, 100));
    EXPECT_EQ(test::at(img, 200, 5), test::patternAt(119, 5));
    EXPECT_EQ(f.session.OriginalImage, img);
}

TEST(DesktopCapture, CountdownShowsTheSecondsAndUndoCancelsIt)
{
    CaptureFixture f(SettingsBits::Default, 3);
    f.capture->CatchScreenClick();
    EXPECT_EQ(f.session.phase, CapturePhase::DesktopCountdown);
    EXPECT_TRUE(f.capture->countdownActive());
    // Two ticks of a three-second countdown are not enough to grab.
    f.capture->CountdownTick();
    f.capture->CountdownTick();
    EXPECT_EQ(f.fake.screen->grabCalls, 0);
    f.capture->UndoClick();
    EXPECT_EQ(f.session.phase, CapturePhase::Idle);
    EXPECT_FALSE(f.capture->countdownActive());
    // Undo puts the tray picture back to the application's own.
    EXPECT_EQ(f.shell.tray, ShellPort::TrayPicture::Application);
    EXPECT_EQ(f.shell.endViews, 0) << "nothing was shown";
    EXPECT_EQ(f.fake.screen->grabCalls, 0);

    // A later delayed capture of the desktop runs to its end.
    f.shell.countdown.clear();
    f.capture->CatchScreenClick();
    for (int i = 0; i < 3; ++i)
        f.capture->CountdownTick();
    // The click shows 3 and each of the three ticks adds one value, four in all; the third tick
    // grabs.
    EXPECT_EQ(f.shell.countdown.first(), 3);
    EXPECT_EQ(f.shell.countdown.size(), 4);
    EXPECT_EQ(f.session.phase, CapturePhase::DesktopView);
    EXPECT_FALSE(f.capture->countdownActive());
    EXPECT_EQ(f.fake.screen->grabCalls, 1);
    EXPECT_EQ(f.session.CountdownValue, 3);
}

TEST(DesktopCapture, UndoCaptureReturnsToIdle)
{
    CaptureFixture f;
    f.capture->CatchScreenClick();
    f.capture->UndoClick();
    EXPECT_EQ(f.session.phase, CapturePhase::Idle);
    EXPECT_EQ(f.shell.endViews, 1);
    // Undoing the capture also empties the history.
    EXPECT_EQ(f.session.History.undoCount(), 0);
    EXPECT_TRUE(f.session.CaptureImage.isNull());
    // From idle it changes nothing more.
    f.capture->UndoClick();
    EXPECT_EQ(f.shell.endViews, 1);
}

// A back end that answers later (a desktop portal): the capture goes on
// when the picture arrives, and a capture undone meanwhile stays undone.
TEST(DesktopCapture, AGrabDeliveredLaterFinishesTheCapture)
{
    CaptureFixture f;
    f.fake.screen->deferGrabs = true;
    f.capture->CatchScreenClick();
    // The grab is queued, so no view exists yet.
    EXPECT_FALSE(f.shell.desktopArea);
    f.capture->CatchScreenClick();
    f.capture->SendItemClick();
    // The second screen click and the send come while the first grab is pending, and neither
    // queues another.
    EXPECT_EQ(f.fake.screen->pendingGrabs.size(), 1) << "one grab at a time";
    f.fake.screen->deliverGrabs();
    EXPECT_EQ(f.shell.desktopArea, QRect(0, 0, 320, 220));
    EXPECT_EQ(f.session.CaptureImage, f.fake.screen->screen.copy(0, 0, 320, 220));

    f.capture->UndoClick();
    // A window capture queues its own grab, and the next Undo abandons it before delivery.
    f.capture->CaptureClick();
    f.capture->UndoClick();
    f.fake.screen->deliverGrabs();
    EXPECT_FALSE(f.shell.windowLayout) << "the late picture of an undone capture is dropped";
    EXPECT_EQ(f.session.phase, CapturePhase::Idle);
}

TEST(WindowCapture, ListsTheWindowAndItsChildrenAndCentresIt)
{
    CaptureFixture f;
    f.fake.windows->active = 7;
    f.fake.windows->trees[7] = {{7, QStringLiteral("Frame"), QRect(30, 20, 100, 80)},
                                {8, QStringLiteral("XTerm"), QRect(35, 40, 90, 55)},
                                {9, QStringLiteral("Button"), QRect(40, 50, 10, 10)}};
    f.capture->CaptureClick();
    ASSERT_EQ(f.session.phase, CapturePhase::WindowView);
    EXPECT_TRUE(f.shell.pickHints);
    EXPECT_EQ(f.fake.screen->grabCalls, 1);
    ASSERT_EQ(f.session.WindowList.size(), 3);
    EXPECT_EQ(f.session.WindowList[0].ClassName, QStringLiteral("Frame"));
    // Bounds are relative to the frame's origin (30,20) and count one past the right and bottom
    // edges: a 100x80 frame gives 101x81. The button at (40,50,10,10) gives left 10, top 30, right
    // 10+10+1 = 21 and bottom 30+10+1 = 41.
    EXPECT_EQ(f.session.WindowList[0].Bounds, (WindowBounds{0, 0, 101, 81}));
    EXPECT_EQ(f.session.WindowList[2].Bounds, (WindowBounds{10, 30, 21, 41}));
    EXPECT_EQ(f.session.CaptureImage.size(), QSize(101, 81));
    EXPECT_EQ(test::at(f.session.CaptureImage, 0, 0), test::patternAt(30, 20));
    // Picture (99,79) comes from screen (30+99, 20+79) = (129,99).
    EXPECT_EQ(test::at(f.session.CaptureImage, 99, 79), test::patternAt(129, 99));
    EXPECT_EQ(test::at(f.session.CaptureImage, 100, 80), 0xFF000000u) << "the extra column and row stay black";
    // Centred: X = (320 - 101) / 2, Y = (220 - 81) / 2.
    ASSERT_TRUE(f.shell.windowLayout);
    // Integer division: 219/2 = 109 and 139/2 = 69.
    EXPECT_EQ(f.shell.windowLayout->X, 109);
    EXPECT_EQ(f.shell.windowLayout->Y, 69);
    // A window capture adds no undo step, unlike the desktop one.
    EXPECT_EQ(f.session.History.undoCount(), 0);
    EXPECT_EQ(f.shell.capturesFinished, QVector<bool>{false});
    f.capture->UndoClick();
    EXPECT_TRUE(f.session.WindowList.isEmpty());
    EXPECT_EQ(f.session.phase, CapturePhase::Idle);
}

TEST(WindowCapture, OurOwnWindowInFrontMeansTheTaskbar)
{
    CaptureFixture f;
    f.fake.windows->active = 7;
    f.fake.windows->trees[7] = {{7, QStringLiteral("Frame"), QRect(30, 20, 100, 80)}};
    f.fake.windows->taskbar = 4;
    f.fake.windows->trees[4] = {{4, QStringLiteral("TaskBar"), QRect(0, 220, 320, 20)}};
    f.shell.ownInFront = true;
    f.capture->CaptureClick();
    // The taskbar at (0,220,320,20) takes the same one-extra-column-and-row rule, giving 321x21.
    // Its rows lie below the work area and are still copied.
    EXPECT_EQ(f.session.CaptureImage.size(), QSize(321, 21));
    EXPECT_EQ(test::at(f.session.CaptureImage, 5, 3), test::patternAt(5, 223));
}

TEST(SendToFile, WritesTheMirroredPartAndPlaysTheSound)
{
    CaptureFixture f;
    f.session.FlipMode = 2;
    f.capture->SendItemClick();
    ASSERT_EQ(f.shell.sent.size(), 1);
    // The part rectangle gives a 100x50 copy from (10,10). FlipMode 2 flips it top to bottom.
    const QImage expected = f.fake.screen->screen.copy(10, 10, 100, 50).mirrored(false, true);
    EXPECT_EQ(f.shell.sent.first(), expected);
    EXPECT_EQ(f.fake.sound->plays, 1);
    EXPECT_EQ(f.shell.sendsFinished, 1);
    EXPECT_FALSE(f.capture->sendInProgress());
    EXPECT_EQ(f.session.phase, CapturePhase::Idle) << "nothing is shown";
}

TEST(SendToFile, AFailedWriteEndsTheSendSilently)
{
    CaptureFixture f;
    f.shell.writeSucceeds = false;
    // Set beforehand so the test can show the failed send clears it back to None.
    f.shell.marker = DialogMarker::FormatOptions;
    f.capture->SendItemClick();
    // No sound is played for a failed write.
    EXPECT_EQ(f.fake.sound->plays, 0);
    EXPECT_EQ(f.shell.sendFailures, QVector<bool>{true}) << "the send ends (\"/x\") and tells the failure";
    EXPECT_FALSE(f.capture->sendInProgress());
    EXPECT_EQ(f.shell.marker, DialogMarker::None);
}

TEST(SendToFile, PartsBelowTheWorkAreaStayBlackAndAnEmptyPartWritesNothing)
{
    CaptureFixture f;
    // The part now runs from y 200 to 240, 40 rows, of which only the first 20 are inside the work
    // area.
    f.settings.PartTop = 200;
    f.settings.PartBottom = 240;
    f.capture->SendItemClick();
    ASSERT_EQ(f.shell.sent.size(), 1);
    const QImage &part = f.shell.sent.first();
    // Part row 19 is screen row 200+19 = 219, the last row of the work area.
    EXPECT_EQ(test::at(part, 0, 19), test::patternAt(10, 219));
    EXPECT_EQ(test::at(part, 0, 20), 0xFF000000u) << "the taskbar's rows are not copied";

    const int plays = f.fake.sound->plays;
    // Equal edges: nothing is written and no box is shown, but the send ends
    // as every send does (sound, the command line's "/x").
    f.settings.PartRight = f.settings.PartLeft;
    f.capture->SendItemClick();
    EXPECT_EQ(f.shell.sent.size(), 1);
    EXPECT_TRUE(f.shell.errors.isEmpty());
    EXPECT_EQ(f.shell.sendFailures, (QVector<bool>{false, false}));
    EXPECT_EQ(f.fake.sound->plays, plays + 1);
    EXPECT_FALSE(f.capture->sendInProgress());
}

TEST(SendToFile, ActiveWindowIsWrittenWithItsFrame)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::SendActiveWindow);
    f.fake.windows->active = 3;
    f.fake.windows->trees[3] = {{3, QStringLiteral("Frame"), QRect(50, 40, 60, 30)}};
    f.capture->SendItemClick();
    ASSERT_EQ(f.shell.sent.size(), 1);
    // A sent active window is copied at its own 60x30, without the extra column and row that a
    // window capture adds.
    EXPECT_EQ(f.shell.sent.first(), f.fake.screen->screen.copy(50, 40, 60, 30));
}

// ---------------------------------------------------------------- what the desktop allows

TEST(DesktopWithoutWindowList, ActiveWindowCaptureOffersTheDesktopToSelectFrom)
{
    CaptureFixture f;
    f.fake.platform.capabilities.listsWindows = false;
    f.capture->CaptureClick();
    // Without a window list the controller asks first, using exactly this text.
    ASSERT_EQ(f.shell.questions, QStringList{noWindowListText()});
    EXPECT_EQ(f.session.phase, CapturePhase::Idle) << "declined: nothing happens";
    EXPECT_EQ(f.fake.screen->grabCalls, 0);

    f.shell.confirmAnswer = true;
    f.capture->CaptureClick();
    // Accepting falls back to the desktop capture, which has no window list to pick from.
    EXPECT_EQ(f.session.phase, CapturePhase::DesktopView) << "accepted: the desktop, to select the window in";
    EXPECT_EQ(f.shell.toolboxShows, 1);
    EXPECT_TRUE(f.session.WindowList.isEmpty());
}

TEST(DesktopWithoutWindowList, SendingTheActiveWindowFailsInsteadOfSendingTheDesktop)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::SendActiveWindow);
    f.fake.platform.capabilities.listsWindows = false;
    f.capture->SendItemClick();
    EXPECT_TRUE(f.shell.sent.isEmpty());
    // A send of the active window fails with this message and never falls back to the desktop.
    EXPECT_EQ(f.shell.errors, QStringList{QStringLiteral("Cannot find the top window.")});
    EXPECT_EQ(f.shell.sendFailures, QVector<bool>{true}) << "a command line's /x still ends, as a failure";
    EXPECT_FALSE(f.capture->sendInProgress());
}

TEST(DesktopThatRefuses, ARefusedCopyShowsNoBlackPictureAndEndsTheCaptureAsAFailure)
{
    // Runs the same refusal once through the desktop capture and once through the window capture.
    for (bool window : {false, true}) {
        CaptureFixture f;
        f.fake.screen->refuse = true;
        f.fake.screen->deferGrabs = true;
        f.fake.windows->active = 3;
        f.fake.windows->trees[3] = {{3, QStringLiteral("Frame"), QRect(50, 40, 60, 30)}};
        if (window)
            f.capture->CaptureClick();
        else
            f.capture->CatchScreenClick();
        // The grab is refused only when it is delivered, so the failure takes the late path.
        f.fake.screen->deliverGrabs();
        EXPECT_EQ(f.session.phase, CapturePhase::Idle) << window;
        EXPECT_FALSE(f.shell.desktopArea) << "no view shown";
        EXPECT_FALSE(f.shell.windowLayout) << "no view shown";
        EXPECT_TRUE(f.session.CaptureImage.isNull());
        EXPECT_EQ(f.shell.errors.size(), 1);
        EXPECT_EQ(f.shell.failedCaptures, 1);
        // The capture ends through captureFailed alone.
        EXPECT_TRUE(f.shell.capturesFinished.isEmpty()) << "no /s of a picture that is not there";
        EXPECT_EQ(f.fake.sound->plays, 0);
        // The next capture works again.
        f.fake.screen->refuse = false;
        f.capture->CatchScreenClick();
        f.fake.screen->deliverGrabs();
        EXPECT_EQ(f.session.phase, CapturePhase::DesktopView);
    }
}

TEST(DesktopWithoutPointer, TheDesktopDrawsThePointerInsteadOfUs)
{
    CaptureFixture f(SettingsBits::Default | SettingsBits::WithCursor);
    f.fake.platform.capabilities.knowsPointer = false;
    QImage arrow(8, 8, QImage::Format_ARGB32_Premultiplied);
    arrow.fill(qRgb(255, 0, 255));
    f.fake.cursor->cursor = CursorPicture{arrow, QPoint(0, 0)};
    f.fake.cursor->pos = QPoint(40, 30);
    f.capture->CatchScreenClick();
    // When the pointer's place is unknown, WithCursor asks the screen to put the pointer into its
    // copies.
    EXPECT_EQ(f.fake.screen->pointerInCopies, std::optional<bool>(true));
    EXPECT_EQ(f.session.CaptureImage, f.fake.screen->screen.copy(0, 0, 320, 220))
        << "no picture drawn at a position we cannot know";

    CaptureFixture g;
    g.fake.platform.capabilities.knowsPointer = false;
    g.capture->CatchScreenClick();
    // Without WithCursor the copies are asked to leave the pointer out.
    EXPECT_EQ(g.fake.screen->pointerInCopies, std::optional<bool>(false));
    // Where the pointer is known, copies are left alone.
    CaptureFixture h(SettingsBits::Default | SettingsBits::WithCursor);
    h.capture->CatchScreenClick();
    // When the pointer is known, this request is never made and the optional stays empty.
    EXPECT_FALSE(h.fake.screen->pointerInCopies);
}
