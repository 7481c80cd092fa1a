#include "widgets/ViewHarness.h"

#include "editor/ZoomController.h"
#include "editor/ZoomForm.h"
#include "editor/toolbox/ToolButtonPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Every widget of this executable runs at twice the size (set before the
// application starts).
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

struct ScaledZoom : test::ViewHarness<> {
    TZoomForm zoomForm;
    // The view points at the zoom window, so it goes first.
    ~ScaledZoom() { view.reset(); }
};

} // namespace

TEST(ZoomWindowScale, PixelsAreBlocksOfUnitsAndClicksFindTheirPixel)
{
    ASSERT_TRUE(kScaled);
    ScaledZoom v;
    TZoomForm &zoomForm = v.zoomForm;
    v.settings.DefaultPenColor = 0x00FF00;
    v.createView(QSize(160, 110));
    v.view->setZoomForm(&zoomForm);
    v.showDesktop(QSize(320, 220));
    CaptureViewController &view = *v.view;
    CaptureSession &session = v.session;
    TEditorForm &editor = v.editor;

    editor.toolButtons()->ButZoom->click();
    ASSERT_TRUE(zoomForm.isVisible());
    editor.toolButtons()->ButPen->click();
    zoomForm.ComboBox1->setCurrentIndex(2); // 300%
    zoomForm.BGrid->click();
    const ZoomSession &zoom = view.zoom()->zoom();
    ASSERT_EQ(zoomForm.DrawImage->size(), QSize(960, 660));

    // Each image pixel is a 3 x 3 block of units, 6 x 6 screen pixels; the
    // grid line is one unit wide.
    QRect part(0, 0, 12, 9);
    zoomForm.DrawImage->repaint();
    const QImage shown = zoomForm.DrawImage->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(24, 18));
    const QImage expected = zoom.render(part).scaled(24, 18, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(test::at(shown, 0, 0), test::patternAt(0, 0));
    EXPECT_EQ(test::at(shown, 4, 0), test::patternAt(0, 0) ^ 0x00FFFFFFu);

    // The pointer between two units belongs to the pixel it is in: 14.5 is
    // in the block 12..14 of pixel 4.
    const QPointF at(14.5, 8.5);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, zoomForm.DrawImage->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zoomForm.DrawImage, &e);
    }
    EXPECT_EQ(test::at(session.CaptureImage, 4, 2), 0xFF00FF00u);
    EXPECT_EQ(test::at(session.CaptureImage, 5, 2), test::patternAt(5, 2));
    EXPECT_EQ(test::at(session.CaptureImage, 4, 3), test::patternAt(4, 3));
}
