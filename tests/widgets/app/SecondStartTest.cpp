/*
 * Tests command lines that a second start hands to the already running program, along with the
 * `SecondStarts` gate that decides when such a line may run. `Running` wires a real
 * `CommandLineRunner` and `SaveController` to a recording shell. Its `onRun` fakes a capture of
 * 320×220 that finishes at once, and its `onSave` performs the capture view's Save. `handOver`
 * collects every status the runner answers with: the tests expect 0 for success and 1 for failure,
 * exactly once per line. `Starts` feeds arrivals to `SecondStarts` through a fake instance,
 * records the runs and the answers, and keeps each run's completion callback so a test can finish
 * the run later.
 */
#include "PatternImage.h"
#include "widgets/FakeShellPort.h"

#include "app/CommandLineRunner.h"
#include "app/SecondStarts.h"
#include "output/SaveController.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

struct HandOverShell : CommandLineShell {
    // Records every command the runner asks for, in order, so a test can see that "/c" asked for
    // exactly one desktop capture.
    QVector<Command> ran;
    int exits = 0;
    int endCaptures = 0;
    std::function<void(Command)> onRun;
    void showHelpWindow() override {}
    void runNow(Command c) override
    {
        ran << c;
        if (onRun)
            onRun(c);
    }
    void applyFrame() override {}
    void exitNow() override { ++exits; }
    void settingsChanged() override {}
    void endCapture() override { ++endCaptures; }
    // "/s": the capture view's Save, as the program runs it.
    std::function<void()> onSave;
    void saveCapture() override
    {
        if (onSave)
            onSave();
    }
};

struct SilentSaveShell : test::FakeShellPort<SaveShell> {
    QWidget *dialogParent() override { return nullptr; }
};

// The running program's command line, with a capture that shows at once.
struct Running {
    QTemporaryDir pictures;
    QTemporaryDir secondStartFolder;
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    CaptureSession session;
    SilentSaveShell saveShell;
    // Members are built in the order they are declared. `saving` needs `fake`, `settings` and
    // `saveShell` before it, and `runner` needs `session`, `saving` and `shell`, so reordering
    // these members would pass in objects that are not yet constructed.
    SaveController saving{fake.platform, settings, saveShell};
    HandOverShell shell;
    CommandLineRunner runner{fake.platform, settings, session, saving, shell};
    QVector<int> answers;

    Running()
    {
        shell.onSave = [this] {
            const OutgoingPicture selection([this] { return session.CopySelection(OutlinePen{}); },
                                            [this] { return session.selectionPreview(); });
            // A quick save writes the cut selection at once. Otherwise the dialog path receives
            // the `OutgoingPicture`, which can also give a preview.
            if (settings.QuickSaving)
                saving.SaveImageQuickly(selection.take());
            else
                saving.SaveImageWithDialog(selection);
        };
        // The quick-save path is used as a folder prefix, so it needs the trailing slash; the
        // tests look for "Screenshot.bmp" directly inside `pictures`.
        settings.QuickSavePath = pictures.path() + QLatin1Char('/');
        settings.QuickSaveName = QStringLiteral("Screenshot");
        // Each command pretends that a capture of the whole 320×220 pattern has just been shown
        // and finished, so "/s" and "/x" run within the same call.
        shell.onRun = [this](Command) {
            session.phase = CapturePhase::DesktopView;
            session.CaptureImage = test::pattern(320, 220);
            session.View.selection.setRect(0, 0, 320, 220);
            runner.captureFinished(true, 220);
        };
    }
    void handOver(const QStringList &arguments)
    {
        // Every answer is appended, so the tests can tell "never answered" (empty) apart from
        // answering twice.
        runner.RunHandedOver(arguments, secondStartFolder.path(), 220, pictures.path() + QLatin1Char('/'),
                             [this](int status) { answers << status; });
    }
};

} // namespace

TEST(HandedOverCommandLine, CaptureSaveExitSavesEndsTheCaptureAndNotTheProgram)
{
    Running r;
    r.handOver({QStringLiteral("/c/s/x")});
    EXPECT_EQ(r.shell.ran, QVector<Command>{Command::CaptureDesktop});
    EXPECT_EQ(r.shell.exits, 0) << "the running program goes on";
    EXPECT_EQ(r.shell.endCaptures, 1) << "its capture is over";
    EXPECT_EQ(r.answers, QVector<int>{0});
    EXPECT_TRUE(QFile::exists(r.pictures.filePath(QStringLiteral("Screenshot.bmp"))));
    EXPECT_TRUE(r.runner.CommandLine.isEmpty());
    EXPECT_FALSE(r.runner.HideEditorOnCapture) << "the toolbox shows again on the user's next capture";
    EXPECT_FALSE(r.runner.handedOverRunning());

    // The program's own command line still ends the program.
    Running own;
    // The same line run as the program's own command line ends the program instead of ending the
    // capture.
    own.runner.RunCommandLine({QStringLiteral("/c/s/x")}, 220, own.pictures.path() + QLatin1Char('/'));
    EXPECT_EQ(own.shell.exits, 1);
    EXPECT_EQ(own.shell.endCaptures, 0);
}

TEST(HandedOverCommandLine, ARelativeTargetIsTheSecondStartsFolder)
{
    Running r;
    QDir(r.secondStartFolder.path()).mkdir(QStringLiteral("sub"));
    QString folderDuringSave;
    // The override records `QuickSavePath` while the save is in progress. The test expects the
    // second start's folder plus "sub/" there, and the user's own folder back afterwards.
    r.saving.SaveDialogOverride = [&] {
        folderDuringSave = r.settings.QuickSavePath;
        return r.secondStartFolder.filePath(QStringLiteral("sub/shot.bmp"));
    };
    const QString before = r.settings.QuickSavePath;
    r.handOver({QStringLiteral("/c/s/x/woff"), QStringLiteral("sub/shot.bmp")});
    EXPECT_EQ(r.answers, QVector<int>{0});
    EXPECT_EQ(folderDuringSave, r.secondStartFolder.path() + QStringLiteral("/sub/"))
        << "not the running program's folder";
    EXPECT_EQ(r.settings.QuickSavePath, before) << "the user's quick-save folder comes back";
    EXPECT_TRUE(QFile::exists(r.secondStartFolder.filePath(QStringLiteral("sub/shot.bmp"))));
}

TEST(HandedOverCommandLine, AFailureIsTheSecondStartsStatus)
{
    // A save that writes nothing (its dialog cancelled).
    Running r;
    // An empty path stands for a cancelled dialog: nothing is written, and the answer must be 1.
    r.saving.SaveDialogOverride = [] { return QString(); };
    r.handOver({QStringLiteral("/c/s/x/woff"), QStringLiteral("shot.bmp")});
    EXPECT_EQ(r.answers, QVector<int>{1});
    EXPECT_EQ(r.shell.exits, 0);

    // A screen that could not be read.
    Running c;
    c.shell.onRun = [&](Command) { c.runner.captureFailed(); };
    c.handOver({QStringLiteral("/c/s/x")});
    EXPECT_EQ(c.answers, QVector<int>{1});
    EXPECT_EQ(c.shell.exits, 0);

    // A capture undone before it was shown.
    Running u;
    // Here `onRun` never finishes the capture, so the line stays pending with no answer until
    // `abandonHandedOver` answers 1.
    u.shell.onRun = [](Command) {};
    u.handOver({QStringLiteral("/d=5/c/s/x")});
    EXPECT_TRUE(u.answers.isEmpty());
    u.runner.abandonHandedOver();
    EXPECT_EQ(u.answers, QVector<int>{1});
    EXPECT_TRUE(u.runner.CommandLine.isEmpty()) << "the user's next capture does not save or end anything";
}

TEST(HandedOverCommandLine, SwitchesWithoutAnActionAnswerAtOnceAndTheirExitNeverEndsTheProgram)
{
    Running r;
    r.shell.onRun = nullptr;
    r.handOver({QStringLiteral("/s/x")});
    EXPECT_EQ(r.answers, QVector<int>{0});
    // The user's next capture carries out "/s"; "/x" came from a second
    // start, so the capture ends rather than the program.
    r.session.phase = CapturePhase::DesktopView;
    r.session.CaptureImage = test::pattern(320, 220);
    r.session.View.selection.setRect(0, 0, 320, 220);
    // The user's next finished capture carries out the pending "/s" and "/x"; no second answer
    // follows.
    r.runner.captureFinished(true, 220);
    EXPECT_EQ(r.shell.exits, 0);
    EXPECT_EQ(r.shell.endCaptures, 1);
    EXPECT_TRUE(QFile::exists(r.pictures.filePath(QStringLiteral("Screenshot.bmp"))));
    EXPECT_EQ(r.answers, QVector<int>{0}) << "answered once";
}

namespace {

struct FakeInstance : SingleInstance {
    QVector<QPair<quint64, int>> answers;
    QStringList messages;
    HandOver handOverOrClaim(const QStringList &, const QString &, bool) override { return {}; }
    void answer(quint64 request, int status, const QString &message) override
    {
        answers << qMakePair(request, status);
        messages << message;
    }
    // Emits the signal as though another start had delivered `args` from the temporary folder.
    void arrive(quint64 id, const QStringList &args) { emit commandLineArrived(id, args, QDir::tempPath()); }
};

struct Starts {
    FakeInstance instance;
    bool mayRun = true;
    bool idle = false;
    QVector<QStringList> runs;
    std::function<void(int)> done;
    int abandons = 0;
    // Declared last so that the lambdas from `hooks()` capture a `this` whose fields are already
    // initialised.
    SecondStarts starts{instance, hooks()};

    SecondStarts::Hooks hooks()
    {
        SecondStarts::Hooks h;
        h.mayRun = [this](CommandLineAction) { return mayRun; };
        h.idle = [this] { return idle; };
        h.run = [this](const QStringList &a, const QString &, std::function<void(int)> d) {
            runs << a;
            // The completion callback is kept, so the test decides when the run ends by calling
            // `done(status)`.
            done = std::move(d);
        };
        h.abandon = [this] { ++abandons; };
        return h;
    }
};

} // namespace

TEST(SecondStarts, OneAtATimeAndOnlyWhenItsCommandMayRun)
{
    Starts s;
    s.starts.begin();
    s.instance.arrive(1, {QStringLiteral("/c/s/x")});
    ASSERT_EQ(s.runs.size(), 1);
    // Another while the first runs: refused at once, with the reason.
    s.instance.arrive(2, {QStringLiteral("/c/s/x")});
    EXPECT_EQ(s.runs.size(), 1);
    ASSERT_EQ(s.instance.answers.size(), 1);
    EXPECT_EQ(s.instance.answers[0], qMakePair(quint64(2), 1));
    EXPECT_EQ(s.instance.messages[0], secondStartBusyText());
    // Ending the first run answers request 1 with its status, and `SecondStarts` is free again.
    s.done(0);
    EXPECT_EQ(s.instance.answers.last(), qMakePair(quint64(1), 0));
    EXPECT_FALSE(s.starts.running());

    // A capture while its menu item is disabled (a capture or dialog open).
    s.mayRun = false;
    s.instance.arrive(3, {QStringLiteral("/c")});
    EXPECT_EQ(s.instance.answers.last(), qMakePair(quint64(3), 1));
    EXPECT_EQ(s.runs.size(), 1);
    // Switches without an action only change settings: they run.
    s.instance.arrive(4, {QStringLiteral("/d=3")});
    EXPECT_EQ(s.runs.size(), 2);
}

TEST(SecondStarts, ThoseBeforeStartUpEndsWaitAndAnUndoneCaptureIsAnswered)
{
    Starts s;
    s.instance.arrive(1, {QStringLiteral("/c")});
    s.instance.arrive(2, {QStringLiteral("/c")});
    EXPECT_TRUE(s.runs.isEmpty()) << "nothing runs while the program starts";
    // Before `begin`, the first arrival is held, while the second is refused at once with status
    // 1.
    EXPECT_EQ(s.instance.answers, (QVector<QPair<quint64, int>>{{2, 1}}));
    s.starts.begin();
    ASSERT_EQ(s.runs.size(), 1);

    // The user undoes the capture: the second start is not left waiting.
    s.idle = true;
    // The wait gives `SecondStarts` time to notice on its own that the program is idle; no call
    // tells it.
    QTest::qWait(400);
    EXPECT_EQ(s.abandons, 1);
    EXPECT_EQ(s.instance.answers.last(), qMakePair(quint64(1), 1));
    EXPECT_EQ(s.instance.messages.last(), secondStartUndoneText());
    EXPECT_FALSE(s.starts.running());
}

TEST(HandedOverCommandLine, ACommandsSwitchesAreForThatCommandOnly)
{
    // The user's own settings, as the Options dialog left them.
    Running r;
    r.settings.WithTaskBar = true;
    r.settings.WithCursor = true;
    r.settings.SoundOn = false;
    r.settings.CaptureDelay = 0;
    // Starts as true so that the check below fails if the capture never ran.
    bool taskBarDuringCapture = true;
    r.shell.onRun = [&](Command) {
        taskBarDuringCapture = r.settings.WithTaskBar;
        r.session.phase = CapturePhase::DesktopView;
        r.session.CaptureImage = test::pattern(320, 220);
        r.session.View.selection.setRect(0, 0, 320, 220);
        r.runner.captureFinished(true, 220);
    };
    // A key binding's "orvex /c/s/x": no /tb, /cur or /moff.
    r.handOver({QStringLiteral("/c/s/x")});
    EXPECT_FALSE(taskBarDuringCapture) << "the capture follows its switches";
    EXPECT_TRUE(r.settings.WithTaskBar) << "and the user's settings come back";
    EXPECT_TRUE(r.settings.WithCursor);
    EXPECT_FALSE(r.settings.SoundOn);
    // `QuickSaving` is checked as well: "/s" in a handed-over line must not leave quick saving
    // switched on.
    EXPECT_FALSE(r.settings.QuickSaving);

    // Switches without a command are meant for later: they stay.
    Running d;
    d.shell.onRun = nullptr;
    d.handOver({QStringLiteral("/d=7")});
    EXPECT_EQ(d.settings.CaptureDelay, 7);
}

TEST(SecondStarts, AStartWithoutSwitchesRunsNothingAndShowsTheRunningProgram)
{
    Starts s;
    int shown = 0;
    SecondStarts::Hooks h = s.hooks();
    h.showRunning = [&] { ++shown; };
    // A second `SecondStarts` is built with a `showRunning` hook, and an empty argument list must
    // show the program once without running anything.
    SecondStarts starts{s.instance, h};
    starts.begin();
    s.instance.arrive(1, {});
    EXPECT_TRUE(s.runs.isEmpty());
    EXPECT_EQ(shown, 1);
}
