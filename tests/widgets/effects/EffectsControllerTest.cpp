/*
 * Tests EffectsController applying effects to the capture image inside the selection: which pixels
 * change, one undo step per apply, the wait text, progress bar and repaint requests it sends
 * through the shell, its error messages, its dialog markers, the pixelate block size and redact
 * colour kept in Settings, and its refusal to act outside the desktop phase. Each Fixture builds
 * an 80 x 60 picture, records it as the first history snapshot, so undoCount starts at 1, and sets
 * a selection. A FakeEffectsShell records the shell calls in order, so tests can compare the exact
 * sequence.
 */
#include "PatternImage.h"
#include "widgets/FakeShellPort.h"

#include "document/Regions.h"
#include "effects/EffectForms.h"
#include "effects/EffectsController.h"
#include "effects/PixelateForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// setProgress only keeps the last position, and hideProgress reports it as "hide at N", so a test
// can see that the bar reached its maximum without listing every step. The marker and markers
// fields come from test::FakeMarkers.
struct FakeEffectsShell : test::FakeMarkers<EffectsShell> {
    QStringList calls;
    QStringList errors;
    int clearEnabled = 0;
    int lastProgress = -1;

    void commandsChanged() override {}
    void showWaitText(bool on) override { calls << (on ? "wait" : "unwait"); }
    void showProgress(int maximum) override { calls << QStringLiteral("progress %1").arg(maximum); }
    void setProgress(int position) override { lastProgress = position; }
    void hideProgress() override { calls << QStringLiteral("hide at %1").arg(lastProgress); }
    void repaintView() override { calls << "repaint"; }
    void enableClear() override { ++clearEnabled; }
    void showEffectError(const QString &text) override { errors << text; }
    QWidget *effectDialogParent() override { return nullptr; }
};

struct Fixture {
    Settings settings;
    CaptureSession session;
    FakeEffectsShell shell;
    EffectsController effects{settings, session, shell};

    // The DesktopView phase lets effects run; the last test shows that Idle blocks them.
    Fixture(SelectionShape shape, QRect box)
    {
        session.phase = CapturePhase::DesktopView;
        // Colours that every effect changes.
        session.CaptureImage = QImage(80, 60, QImage::Format_RGB32);
        // Red rises with x and green falls with y, while blue mixes both, so adjacent pixels
        // differ and every effect has something to change.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                session.CaptureImage.setPixel(x, y, qRgb(40 + x, 200 - y, (x * x * 7 + y * y * 13 + x * y) & 0xFF));
        // This snapshot is the base: undoCount is 1 before any effect is applied.
        session.History.addFirstSnapshot(session.CaptureImage);
        Selection &s = session.View.selection;
        s.Shape = shape;
        // QRect's right() is left + width - 1, so adding 1 gives exclusive ends. For example, (10,
        // 8) 40 x 30 becomes setRect(10, 8, 50, 38).
        s.setRect(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
        s.PartSelected = true;
    }
};

// All eleven effect kinds that applyEffect is tested with.
const EffectKind kEveryEffect[] = {EffectKind::Inverse,   EffectKind::Grey,   EffectKind::Gamma,
                                   EffectKind::Rgb,       EffectKind::Hls,    EffectKind::Relief,
                                   EffectKind::Sharpness, EffectKind::Smooth, EffectKind::ColorBlend,
                                   EffectKind::Pixelate,  EffectKind::Redact};

// Non-default parameters, so that every effect changes pixels.
EffectParameters lively()
{
    // Moved away from the defaults because, for gamma, RGB and HLS, the defaults change nothing
    // visible.
    EffectParameters p;
    p.GammaPosition = 20;
    p.RedPosition = 3;
    p.HuePosition = 21;
    p.BlendPosition = 10;
    p.BlendColor = qRgb(255, 0, 0);
    return p;
}

} // namespace

// For every kind, no pixel outside the ellipse's clip spans may change, more than 100 inside must
// change, and one Undo must give back the exact picture.
TEST(EffectsController, AnEllipseKeepsThePixelsOutsideItAndEachApplyIsOneUndoStep)
{
    for (EffectKind kind : kEveryEffect) {
        Fixture f(SelectionShape::Ellipse, QRect(10, 8, 40, 30));
        f.effects.parameters() = lively();
        const QImage before = f.session.CaptureImage.copy();
        const Selection &s = f.session.View.selection;
        // What counts as inside is taken from SelectionClipRegion's spans for the same selection.
        const RegionSpans inside = SelectionClipRegion(s)->area;

        ASSERT_TRUE(f.effects.applyEffect(kind)) << int(kind);
        int changedInside = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                const bool changed = test::at(before, x, y) != test::at(f.session.CaptureImage, x, y);
                if (!inside.contains(x, y))
                    ASSERT_FALSE(changed) << int(kind) << " at " << x << "," << y;
                else
                    changedInside += changed;
            }
        }
        EXPECT_GT(changedInside, 100) << int(kind);
        // The first snapshot plus one step for this apply.
        EXPECT_EQ(f.session.History.undoCount(), 2);
        EXPECT_EQ(f.shell.clearEnabled, 1);
        EXPECT_TRUE(f.shell.errors.isEmpty());

        ASSERT_TRUE(f.session.History.Undo(f.session.CaptureImage));
        EXPECT_EQ(f.session.CaptureImage, before) << int(kind);
    }
}

// Grey is expected to show the wait text and a progress bar whose maximum is the pixel count of
// the work area. Inverse is expected to request only a repaint.
TEST(EffectsController, WaitTextAndProgressOnlyForTheEffectsThatShowThem)
{
    Fixture f(SelectionShape::Rectangle, QRect(10, 10, 10, 10));
    f.effects.applyEffect(EffectKind::Grey);
    // Work area 11 x 11: the bar runs to its maximum.
    EXPECT_EQ(f.shell.calls, (QStringList{"wait", "progress 121", "hide at 121", "unwait", "repaint"}));
    f.shell.calls.clear();
    f.effects.applyEffect(EffectKind::Inverse);
    EXPECT_EQ(f.shell.calls, (QStringList{"repaint"}));
    // Two applies on top of the first snapshot.
    EXPECT_EQ(f.session.History.undoCount(), 3);
}

// A polygon with two vertices and a closing point has no area, so each kind must report its own
// message and change nothing. The clearEnabled count differs by kind: it is 1 only for Relief.
TEST(EffectsController, APolygonWithoutAreaShowsItsMessageAndChangesNothing)
{
    struct Case {
        EffectKind kind;
        const char *message;
        int clearEnabled;
    } cases[] = {
        {EffectKind::Rgb, "Could not create polygon", 0},
        {EffectKind::Grey, "Cannot create polygon", 0},
        {EffectKind::ColorBlend, "Cannot create polygon", 0},
        {EffectKind::Relief, "Cannot create polygon", 1}, // the kernel buttons enable it anyway
    };
    for (const Case &c : cases) {
        Fixture f(SelectionShape::Polygon, QRect(10, 10, 20, 20));
        // Two vertices and the closing point: no area.
        f.session.View.selection.PolygonPoints = {QPoint(10, 10), QPoint(29, 29), QPoint(10, 10)};
        f.effects.parameters() = lively();
        const QImage before = f.session.CaptureImage.copy();
        EXPECT_FALSE(f.effects.applyEffect(c.kind));
        EXPECT_EQ(f.shell.errors, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(f.session.CaptureImage, before);
        EXPECT_EQ(f.session.History.undoCount(), 1);
        EXPECT_EQ(f.shell.clearEnabled, c.clearEnabled);
        // If the wait text was shown, it must also have been taken down.
        EXPECT_FALSE(f.shell.calls.contains("wait") && !f.shell.calls.contains("unwait"));
    }
}

// For each kind with a dialog, the marker is set while the dialog is open and cleared afterwards.
// The dialog's caption matches the marker's title, and openEffectDialog returns whether OK was
// pressed.
TEST(EffectsController, DialogsSetTheirMarkerAndOkAppliesAtOnce)
{
    struct Case {
        EffectKind kind;
        DialogMarker marker;
    } cases[] = {
        {EffectKind::Gamma, DialogMarker::Gamma},
        {EffectKind::ColorBlend, DialogMarker::AlphaBlending},
        {EffectKind::Hls, DialogMarker::Hls},
        {EffectKind::Rgb, DialogMarker::Rgb},
        {EffectKind::Relief, DialogMarker::Relief},
        {EffectKind::Smooth, DialogMarker::Smooth},
        {EffectKind::Sharpness, DialogMarker::Sharpness},
        {EffectKind::Pixelate, DialogMarker::Pixelate},
    };
    for (const Case &c : cases) {
        for (bool ok : {false, true}) {
            Fixture f(SelectionShape::Rectangle, QRect(5, 5, 30, 20));
            const QImage before = f.session.CaptureImage.copy();
            DialogMarker during = DialogMarker::None;
            QString caption;
            // The zero timer fires inside the modal loop that openEffectDialog runs, so
            // activeModalWidget is the effect dialog by then.
            QTimer::singleShot(0, [&] {
                auto *form = qobject_cast<TEffectForm *>(QApplication::activeModalWidget());
                ASSERT_NE(form, nullptr);
                during = f.shell.marker;
                caption = form->windowTitle();
                (ok ? form->Button1 : form->Button2)->click();
            });
            EXPECT_EQ(f.effects.openEffectDialog(c.kind), ok);
            EXPECT_EQ(during, c.marker);
            EXPECT_EQ(caption, dialogTitle(c.marker));
            EXPECT_EQ(f.shell.marker, DialogMarker::None);
            // The defaults of gamma, RGB and HLS change nothing visible,
            // which is no step to record; any other OK records one, Cancel
            // none.
            const bool changed = f.session.CaptureImage != before;
            EXPECT_TRUE(ok || !changed) << int(c.kind);
            // One step is recorded only when the picture actually changed.
            EXPECT_EQ(f.session.History.undoCount(), changed ? 2 : 1) << int(c.kind);
            if (!ok) {
                EXPECT_EQ(f.session.CaptureImage, before);
            }
        }
    }
    // Grey and Redact have no dialog: opening one returns false and records no marker.
    Fixture f(SelectionShape::Rectangle, QRect(5, 5, 30, 20));
    EXPECT_FALSE(f.effects.openEffectDialog(EffectKind::Grey));
    EXPECT_FALSE(f.effects.openEffectDialog(EffectKind::Redact));
    EXPECT_TRUE(f.shell.markers.isEmpty());
}

// The selection covers the whole 80 x 60 picture. The dialog opens on the settings value of 20,
// and two Left keys bring it to 18 with a live preview. OK writes 18 back to Settings, while
// Cancel keeps 20.
TEST(EffectsController, PixelateBlockSizeLivesInTheSettings)
{
    for (bool ok : {false, true}) {
        Fixture f(SelectionShape::Rectangle, QRect(0, 0, 80, 60));
        f.settings.PixelateBlockSize = 20;
        int shownAtOpen = 0;
        QImage preview;
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TPixelateForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            shownAtOpen = form->BlockTrack->value();
            // Arrow keys move the block size one pixel at a time, with a
            // live preview.
            QTest::keyClick(form->BlockTrack, Qt::Key_Left);
            QTest::keyClick(form->BlockTrack, Qt::Key_Left);
            preview = form->PreviewResult;
            EXPECT_EQ(form->Panel3->text(), QStringLiteral("18"));
            (ok ? form->Button1 : form->Button2)->click();
        });
        f.effects.openEffectDialog(EffectKind::Pixelate);
        EXPECT_EQ(shownAtOpen, 20);
        EXPECT_EQ(f.settings.PixelateBlockSize, ok ? 18 : 20);
        // The preview showed blocks of 18: the first block's pixels are
        // one colour, the next block starts at column 18.
        ASSERT_FALSE(preview.isNull());
        // Pixels (0, 0) and (17, 17) lie in the first 18 x 18 block, while (17, 0) and (18, 0)
        // straddle the border between the first two blocks.
        EXPECT_EQ(preview.pixel(0, 0), preview.pixel(17, 17));
        EXPECT_NE(preview.pixel(17, 0), preview.pixel(18, 0));
        if (ok) {
            const QImage &img = f.session.CaptureImage;
            EXPECT_EQ(img.pixel(0, 0), img.pixel(17, 17));
            EXPECT_NE(img.pixel(17, 0), img.pixel(18, 0));
        }
    }
}

TEST(EffectsController, RedactUsesTheColourChosenForIt)
{
    Fixture f(SelectionShape::Rectangle, QRect(10, 10, 20, 20));
    // Before any choice, Redact's transform uses black.
    EXPECT_EQ(f.effects.transformFor(EffectKind::Redact).color, qRgb(0, 0, 0));
    QRgb offered = 0;
    f.effects.colourChooser = [&](QWidget *, QRgb start) -> std::optional<QRgb> {
        offered = start;
        EXPECT_EQ(f.shell.marker, DialogMarker::ColourDialog);
        return std::nullopt;
    };
    // A cancelled choice returns false and leaves the setting unchanged. The chooser is offered
    // the current colour, and it runs while the colour-dialog marker is set.
    EXPECT_FALSE(f.effects.chooseRedactColour());
    EXPECT_EQ(offered, qRgb(0, 0, 0));
    EXPECT_EQ(f.settings.RedactColor, 0x000000u);
    f.effects.colourChooser = [](QWidget *, QRgb) -> std::optional<QRgb> { return qRgb(0x11, 0x22, 0x33); };
    EXPECT_TRUE(f.effects.chooseRedactColour());
    // The setting holds red in the low byte: qRgb(0x11, 0x22, 0x33) is stored as 0x332211.
    EXPECT_EQ(f.settings.RedactColor, 0x332211u);
    EXPECT_EQ(f.shell.marker, DialogMarker::None);
    // Choosing applies nothing; the button does, with the new colour.
    EXPECT_EQ(f.session.History.undoCount(), 1);
    ASSERT_TRUE(f.effects.applyEffect(EffectKind::Redact));
    EXPECT_EQ(f.session.CaptureImage.pixel(15, 15), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(f.session.History.undoCount(), 2);
}

// BlendPosition 42 blends at alpha 12, the same value blendAlpha gives in the dialog test. Pixel
// (12, 12) is inside the box that spans 10 to 20 and becomes 12, 12, 12, while (5, 5) lies outside
// and stays black.
TEST(EffectsController, AlphaLastPositionAppliesAlphaTwelve)
{
    Fixture f(SelectionShape::Rectangle, QRect(10, 10, 10, 10));
    f.session.CaptureImage.fill(0xFF000000u);
    f.effects.parameters().BlendPosition = 42;
    f.effects.applyEffect(EffectKind::ColorBlend);
    // White over black at alpha 12.
    EXPECT_EQ(f.session.CaptureImage.pixel(12, 12), qRgb(12, 12, 12));
    EXPECT_EQ(f.session.CaptureImage.pixel(5, 5), qRgb(0, 0, 0));
}

TEST(EffectsController, NothingHappensWithoutADesktopPicture)
{
    Fixture f(SelectionShape::Rectangle, QRect(10, 10, 10, 10));
    // Outside the desktop phase, neither applying nor opening a dialog does anything, and the
    // shell gets no calls.
    f.session.phase = CapturePhase::Idle;
    EXPECT_FALSE(f.effects.applyEffect(EffectKind::Grey));
    EXPECT_FALSE(f.effects.openEffectDialog(EffectKind::Gamma));
    EXPECT_TRUE(f.shell.calls.isEmpty());
}
