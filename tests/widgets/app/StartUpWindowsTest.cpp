// What a run builds and shows: a capture saved from the command line builds
// none of the later windows, enters no tray and grabs no keys, yet writes
// its file; a run that lasts gets its tray and keys, and its windows when
// they are first needed.

#include "widgets/AppHarness.h"

#include "app/AppPictureOutputs.h"
#include "app/AppWindowSlots.h"
#include "app/CommandLineRunner.h"
#include "app/FormHelp.h"
#include "depository/DepositForm.h"
#include "editor/CaptureViewController.h"
#include "editor/EditorForm.h"
#include "editor/ZoomForm.h"
#include "effects/RotateForm.h"
#include "hunter/HunterForm.h"
#include "options/OptionForm.h"
#include "print/FormPreview.h"

#include <QBackingStore>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace orvex;
using namespace orvex::test;

namespace {

// The program as its entry starts it: every later window behind a handle
// that builds it on first use.
struct LazyApp {
    AppHarness h;
    AppWindowSlots windowSlots;
    AppWindows w = windowSlots.windows();

    explicit LazyApp(std::uint32_t settings = SettingsBits::Default)
    {
        h.store("Settings", settings);
        h.store("BmpJpgGifPng", 3); // PNG: the pixels come back exactly
        h.store("Name for file", "Shot");
        h.store("HotKey1", "PrintScrn");
        h.store("HotKey3", "F");
        h.store("HotFlag3", 2);
    }
    ~LazyApp()
    {
        if (h.form) {
            if (h.form->session().viewShown())
                h.form->runCommand(Command::UndoCapture);
            h.form->setWindows({});
        }
        // "/x" asked the event loop to end; none runs here, and the request
        // would end the next test's dialogs at once: one loop takes it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    TMainForm &start(const QStringList &arguments)
    {
        h.form = std::make_unique<TMainForm>(h.fake.platform, arguments);
        h.form->setWindows(w);
        h.form->start();
        // The command line runs from the event loop.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return *h.form;
    }

    QStringList builtWindows() const
    {
        QStringList built;
        auto note = [&](const char *name, const void *window) {
            if (window)
                built << QString::fromLatin1(name);
        };
        note("RotateForm", w.RotateForm.created());
        note("FormHelp", w.FormHelp.created());
        note("DepositForm", w.DepositForm.created());
        note("HunterForm", w.HunterForm.created());
        note("OptionForm", w.OptionForm.created());
        note("FormPreview", w.FormPreview.created());
        note("ZoomForm", w.ZoomForm.created());
        note("EditorForm", w.EditorForm.created());
        return built;
    }
    bool inTray() const
    {
        return h.form->inTray() && h.form->menus().trayIcon()->isVisible() && !h.fake.hotKeys->registered.isEmpty();
    }
    QStringList files() const { return QDir(h.dir.path()).entryList(QDir::Files); }
};

bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

} // namespace

TEST(StartUpWindows, QuickSaveFromTheCommandLineBuildsAndShowsNothing)
{
    for (const char *line : {"/c/s/x", "/ca/s/x", "/c/s/x/h"}) {
        SCOPED_TRACE(line);
        LazyApp app(SettingsBits::Default | SettingsBits::QuickSaving);
        TMainForm &form = app.start({QString::fromLatin1(line)});

        ASSERT_EQ(app.files().size(), 1) << "the capture was written";
        const QImage written(QDir(app.h.dir.path()).filePath(app.files().first()));
        ASSERT_FALSE(written.isNull());
        if (QByteArray(line).startsWith("/c/"))
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), pattern(320, 240).copy(0, 0, 320, 220))
                << "the work area, pixel for pixel";
        EXPECT_FALSE(form.commandLine().CommandLineSaveFailed);

        EXPECT_EQ(app.builtWindows(), QStringList()) << "no window built";
        EXPECT_FALSE(form.testAttribute(Qt::WA_WState_Created)) << "the view got no native window";
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.inTray());
        EXPECT_FALSE(form.menus().trayIcon()->isVisible());
        EXPECT_TRUE(app.h.fake.hotKeys->registered.isEmpty()) << "no key grabbed";
    }
}

// Runs that last: without "/x", with a countdown, or with a capture the
// user looks at.  Each enters the tray with its hot keys.
TEST(StartUpWindows, RunsThatLastEnterTheTray)
{
    struct Case {
        const char *line;
        bool viewShown;
    };
    for (const Case &c : {Case{"", false}, Case{"/c", true}, Case{"/c/s", true}, Case{"/d=3/c/s/x", false}}) {
        SCOPED_TRACE(c.line);
        LazyApp app(SettingsBits::Default | SettingsBits::QuickSaving);
        TMainForm &form = app.start(*c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{});
        EXPECT_TRUE(app.inTray());
        EXPECT_EQ(form.isVisible(), c.viewShown);
        if (c.viewShown) {
            ASSERT_NE(app.w.EditorForm.created(), nullptr) << "the toolbox came with the view";
            EXPECT_EQ(form.view().editor(), app.w.EditorForm.created()) << "and was wired to it";
        }
        if (form.session().CountdownRunning())
            form.runCommand(Command::UndoCapture);
    }
}

// A capture that shows a dialog (a save to a named target asks first)
// still shows the view and the dialog, and the tray is there first: a
// click on it must reach the dialog.
TEST(StartUpWindows, SaveDialogRunEntersTheTrayBeforeTheDialog)
{
    LazyApp app(SettingsBits::Default);
    bool dialogShown = false, trayFirst = false, viewShown = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        poll.stop();
        dialogShown = true;
        trayFirst = app.h.form->inTray();
        viewShown = app.h.form->isVisible();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
    poll.start();
    QTemporaryDir target;
    app.start({QStringLiteral("/c/s/x"), target.filePath(QStringLiteral("pic.png"))});
    ASSERT_TRUE(waitFor([&] { return dialogShown; }));
    EXPECT_TRUE(trayFirst);
    EXPECT_TRUE(viewShown);
    EXPECT_TRUE(QDir(target.path()).isEmpty()) << "cancelled";
}

// Windows that most runs never open are built when first asked for, once.
TEST(StartUpWindows, LaterWindowsAreBuiltOnFirstUse)
{
    LazyApp app;
    TMainForm &form = app.start({});
    // The toolbox may be warmed up meanwhile; nothing else is built.
    QStringList built = app.builtWindows();
    built.removeAll(QStringLiteral("EditorForm"));
    EXPECT_EQ(built, QStringList());

    ASSERT_NE(form.rotate(), nullptr);
    EXPECT_NE(app.w.RotateForm.created(), nullptr);
    EXPECT_EQ(form.rotate(), form.rotate());
    ASSERT_NE(form.hunter(), nullptr);
    EXPECT_NE(app.w.HunterForm.created(), nullptr);
    ASSERT_NE(form.outputs().depository(), nullptr);
    EXPECT_NE(app.w.DepositForm.created(), nullptr);
    ASSERT_NE(form.outputs().printing(), nullptr);
    EXPECT_NE(app.w.FormPreview.created(), nullptr);

    // Zoom builds its window on the first press, over a shown capture.
    form.runCommand(Command::CaptureDesktop);
    ASSERT_TRUE(form.session().CaptureShown());
    EXPECT_EQ(app.w.ZoomForm.created(), nullptr);
    form.view().ButZoomClick();
    ASSERT_NE(app.w.ZoomForm.created(), nullptr);
    EXPECT_TRUE(app.w.ZoomForm.created()->isVisible());
    form.view().ButZoomClick();
    EXPECT_FALSE(app.w.ZoomForm.created()->isVisible());
}

// Once the tray waits, the toolbox and the view's window are made ready;
// a view hidden for two seconds gives its pixels back, and the next capture
// shows it again, whole, with the toolbox over it.
TEST(StartUpWindows, WarmUpThenReleaseAfterTheCapture)
{
    LazyApp app;
    TMainForm &form = app.start({});
    ASSERT_TRUE(waitFor([&] { return app.w.EditorForm.created() != nullptr; })) << "the toolbox was built";
    EXPECT_TRUE(app.w.EditorForm.created()->testAttribute(Qt::WA_WState_Created));
    EXPECT_TRUE(form.testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(app.w.EditorForm.created()->isVisible());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        form.runCommand(Command::CaptureDesktop);
        ASSERT_TRUE(form.session().CaptureShown());
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(app.w.EditorForm.created()->isVisible());
        EXPECT_EQ(form.windowHandle()->geometry().size(), QSize(320, 220));
        QTest::qWait(50);
        ASSERT_NE(form.backingStore(), nullptr);
        EXPECT_EQ(form.backingStore()->size(), QSize(320, 220)) << "the view was drawn";
        form.runCommand(Command::UndoCapture);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.backingStore()->size(), QSize(320, 220)) << "kept for a capture that follows at once";
        ASSERT_TRUE(waitFor([&] { return form.backingStore()->size() == QSize(1, 1); }))
            << "the hidden view's pixels were given back";
    }
}
