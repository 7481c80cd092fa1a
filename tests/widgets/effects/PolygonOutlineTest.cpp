#include "widgets/FakeShellPort.h"
#include "widgets/ViewHarness.h"

#include "effects/EffectsController.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

// A polygon selection's outline is drawn into the picture with the
// reversible pen until the next press erases it.  An effect applied in
// between must change the picture under the outline, not the outline: once
// the outline goes, the picture is exactly the effect's result, and Undo and
// Redo bring back pictures without any of it.

namespace {

struct QuietEffectsShell : test::FakeMarkers<EffectsShell> {
    void commandsChanged() override {}
    void showWaitText(bool) override {}
    void showProgress(int) override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    void repaintView() override {}
    void enableClear() override {}
    void showEffectError(const QString &text) override { errors << text; }
    QWidget *effectDialogParent() override { return nullptr; }
    QStringList errors;
};

struct OutlineFixture : test::ViewHarness<> {
    QuietEffectsShell effectsShell;
    std::unique_ptr<EffectsController> effects;

    OutlineFixture()
    {
        settings.FrameColor = 0x00FF0000; // blue, 0x00BBGGRR
        settings.FrameWidth = 1;
        createView(QSize(320, 220));
        showDesktop(QSize(320, 220));
        effects = std::make_unique<EffectsController>(settings, session, effectsShell);
    }
    ~OutlineFixture() { view.reset(); }

    void send(QEvent::Type type, QPoint at)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), QPointF(view->ScreenPaint->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(view->ScreenPaint, &e);
    }
    void moveTo(QPoint at)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(view->ScreenPaint->mapToGlobal(at)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->ScreenPaint, &e);
    }
    // With the Goodies tool, as the effect buttons are used: the rubber line
    // follows the pointer between the clicks, the last click is a double
    // click in the window system's order (press, release, double-click,
    // release).
    void polygon(const QVector<QPoint> &points)
    {
        editor.toolButtons()->ButGoody->click();
        editor.pressShapeButton(SelectionShape::Polygon);
        for (QPoint p : points) {
            moveTo(p - QPoint(7, 3));
            moveTo(p);
            send(QEvent::MouseButtonPress, p);
            send(QEvent::MouseButtonRelease, p);
        }
        send(QEvent::MouseButtonDblClick, points.back());
        send(QEvent::MouseButtonRelease, points.back());
    }
};

int differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(PolygonOutline, AnEffectChangesThePictureUnderTheOutlineNotTheOutline)
{
    const EffectKind kinds[] = {EffectKind::Inverse,    EffectKind::Grey,     EffectKind::Gamma,
                                EffectKind::Rgb,        EffectKind::Smooth,   EffectKind::Relief,
                                EffectKind::ColorBlend, EffectKind::Pixelate, EffectKind::Redact};
    for (EffectKind kind : kinds) {
        SCOPED_TRACE(int(kind));
        OutlineFixture f;
        const QImage clean = f.session.CaptureImage.copy();
        f.polygon({{40, 40}, {180, 50}, {120, 160}, {30, 120}});
        const Selection selection = f.session.View.selection;
        ASSERT_EQ(selection.pointCount(), 5);
        ASSERT_NE(f.session.CaptureImage, clean) << "the outline is drawn";

        EffectParameters &p = f.effects->parameters();
        p.GammaPosition = 20;
        p.RedPosition = 3;
        p.BlendPosition = 10;
        ASSERT_TRUE(f.effects->applyEffect(kind));
        // What the effect makes of the picture without an outline.
        QImage expected = clean.copy();
        ASSERT_TRUE(ApplyToSelection(expected, selection, f.effects->transformFor(kind)).applied);
        ASSERT_NE(expected, clean);

        // The outline still shows over the result until the next press.
        QImage outlined = expected.copy();
        OutlinePen pen;
        pen.colour = rgbFromColour(f.settings.FrameColor);
        pen.width = f.settings.FrameWidth;
        drawNotXorSegments(outlined, selection.outlineSegments(), pen);
        EXPECT_EQ(differing(f.session.CaptureImage, outlined), 0);

        // The next press with the Goodies tool erases it: not a pixel of it
        // is left.
        f.send(QEvent::MouseButtonPress, {300, 200});
        f.send(QEvent::MouseButtonRelease, {300, 200});
        EXPECT_EQ(differing(f.session.CaptureImage, expected), 0);

        // Undo gives the picture before the effect, Redo the effect's, both
        // without the outline.
        f.view->ButUndoClick();
        EXPECT_EQ(differing(f.session.CaptureImage, clean), 0);
        f.view->ButRedoClick();
        EXPECT_EQ(differing(f.session.CaptureImage, expected), 0);
    }
}
