/*
 * Tests ProposalOverlay, laid over a host widget to let the user keep or drop proposed boxes
 * before they are filled, and RedactProposals, the model it exposes. The fixture shows a 300 by
 * 200 host and an overlay on a noise picture. The overlay has three chosen proposals, one running
 * past the picture's edge, a black fill and a callback that counts recorded changes. Mouse and key
 * events go straight to the overlay through sendEvent, in the sequences a desktop delivers. The
 * picture is then compared with its copy taken before.
 */
#include "ocr/ProposalOverlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Each pixel takes the next value of a fixed-seed recurrence, so every run draws the same picture;
// the top byte is forced to 0xFF so each pixel is opaque.
QImage noisePicture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    quint32 s = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto *row = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            s = s * 1664525u + 1013904223u;
            row[x] = 0xFF000000u | (s >> 8);
        }
    }
    return img;
}

void mouse(QWidget *w, QEvent::Type type, QPointF pos)
{
    // The left button is held during press and double click and none on release, as in a real left
    // click.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The global position is mapped from the widget, since real events carry both.
    QMouseEvent e(type, pos, w->mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A click as the desktop sends it.
void click(QWidget *w, QPointF pos)
{
    mouse(w, QEvent::MouseButtonPress, pos);
    mouse(w, QEvent::MouseButtonRelease, pos);
}

// A double click as the desktop sends it: press, release, double click,
// release.
void doubleClick(QWidget *w, QPointF pos)
{
    click(w, pos);
    mouse(w, QEvent::MouseButtonDblClick, pos);
    mouse(w, QEvent::MouseButtonRelease, pos);
}

void key(QWidget *w, int k, bool autoRepeat = false, QEvent::Type type = QEvent::KeyPress)
{
    // No text and no modifiers; autoRepeat marks the repeats of a held key that the Enter test
    // sends.
    QKeyEvent e(type, k, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

struct Fixture {
    QWidget host;
    QImage picture = noisePicture(QSize(300, 200));
    // A deep copy taken before the overlay can fill anything, serving as the reference for
    // untouched().
    QImage before = picture.copy();
    int recorded = 0;
    // QPointer turns null once the overlay is deleted, which the Enter test relies on.
    QPointer<ProposalOverlay> overlay;

    Fixture()
    {
        host.resize(300, 200);
        host.show();
        // All three start chosen. The card box spans x 150 to 349 and y 150 to 229, past the 300
        // by 200 picture.
        const QVector<SensitiveProposal> proposals = {
            {SensitiveCategory::Email, QRect(10, 10, 100, 20), QStringLiteral("a@b.cd")},
            {SensitiveCategory::Token, QRect(10, 60, 200, 20), QStringLiteral("ghp_x")},
            {SensitiveCategory::CardNumber, QRect(150, 150, 200, 80), QStringLiteral("4111")}, // past the edge
        };
        // Parented to the host so it covers it; the callback counts each recorded change.
        overlay = new ProposalOverlay(
            picture, proposals, qRgb(0, 0, 0), [this] { ++recorded; }, &host);
    }

    // Whether every pixel of `r` is black (filled) or as it was.
    bool filled(const QRect &r) const
    {
        // Compares RGB only, ignoring alpha; the loops include right() and bottom(), which QRect
        // makes inclusive.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) != 0)
                    return false;
        return true;
    }
    bool untouched(const QRect &r) const { return picture.copy(r) == before.copy(r); }
};

} // namespace

// A left click inside a frame flips that proposal's choice. A double click (two clicks plus the
// double-click event) leaves it as it was. Clicks outside every frame and right clicks change
// nothing, and toggling never touches the picture or records.
TEST(ProposalOverlay, ClicksToggleTheFrameUnderThePointer)
{
    Fixture f;
    ASSERT_TRUE(f.overlay);
    EXPECT_EQ(f.overlay->geometry(), f.host.rect());
    EXPECT_EQ(f.overlay->proposals().chosenCount(), 3);
    // (20, 15) lies inside only the e-mail box, x 10 to 109 and y 10 to 29, which is proposal 0.
    click(f.overlay, QPointF(20, 15));
    EXPECT_FALSE(f.overlay->proposals().chosen(0));
    EXPECT_TRUE(f.overlay->proposals().chosen(1));
    click(f.overlay, QPointF(20, 15));
    EXPECT_TRUE(f.overlay->proposals().chosen(0));
    // A double click is two clicks: the frame is as it was.
    doubleClick(f.overlay, QPointF(100, 70));
    EXPECT_TRUE(f.overlay->proposals().chosen(1));
    // Outside every frame nothing changes; the right button does nothing.
    click(f.overlay, QPointF(250, 20));
    QTest::mouseClick(f.overlay, Qt::RightButton, Qt::NoModifier, QPoint(20, 15));
    EXPECT_EQ(f.overlay->proposals().chosenCount(), 3);
    EXPECT_EQ(f.picture, f.before);
    EXPECT_EQ(f.recorded, 0);
}

// Enter fills the boxes still chosen in one recorded change and emits finished(true). Repeats of
// the held key add nothing, since the overlay has closed.
TEST(ProposalOverlay, EnterFillsTheChosenBoxesAsOneRecordedChange)
{
    Fixture f;
    QSignalSpy finished(f.overlay.data(), &ProposalOverlay::finished);
    click(f.overlay, QPointF(50, 70)); // the token is not hidden after all
    // A held Enter: the first press and its repeats.
    key(f.overlay, Qt::Key_Return);
    // Sending stops once the QPointer is null, so no event goes to a deleted overlay.
    for (int i = 0; i < 3 && f.overlay; ++i)
        key(f.overlay, Qt::Key_Return, true);
    EXPECT_EQ(f.recorded, 1);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_TRUE(finished[0][0].toBool());
    EXPECT_TRUE(f.filled(QRect(10, 10, 100, 20)));
    EXPECT_TRUE(f.untouched(QRect(10, 60, 200, 20)));
    // The card box cut to the picture: x 150 to 299 and y 150 to 199, 150 by 50.
    EXPECT_TRUE(f.filled(QRect(150, 150, 150, 50))); // cut to the picture
    // The strip left of every box and the area right of the e-mail box above the token stay as
    // they were.
    EXPECT_TRUE(f.untouched(QRect(0, 0, 10, 200)));
    EXPECT_TRUE(f.untouched(QRect(110, 0, 190, 60)));
    // It closed and goes away.
    EXPECT_FALSE(f.overlay->isVisible());
    // Runs pending deferred deletes, after which the overlay must be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.overlay.isNull());
}

// Escape finishes with false and no change even after a toggle, and a later Enter is ignored.
// Unchoosing all three boxes makes Enter, here the keypad key, finish with false without any fill
// or record.
TEST(ProposalOverlay, EscAndEmptyChoicesChangeNothing)
{
    {
        Fixture f;
        QSignalSpy finished(f.overlay.data(), &ProposalOverlay::finished);
        click(f.overlay, QPointF(20, 15));
        key(f.overlay, Qt::Key_Escape);
        key(f.overlay, Qt::Key_Return); // too late: it is closed
        EXPECT_EQ(f.picture, f.before);
        EXPECT_EQ(f.recorded, 0);
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(finished[0][0].toBool());
    }
    {
        Fixture f;
        QSignalSpy finished(f.overlay.data(), &ProposalOverlay::finished);
        click(f.overlay, QPointF(20, 15));
        click(f.overlay, QPointF(50, 70));
        // (200, 180) lies inside the card box only.
        click(f.overlay, QPointF(200, 180));
        EXPECT_EQ(f.overlay->proposals().chosenCount(), 0);
        key(f.overlay, Qt::Key_Enter);
        EXPECT_EQ(f.picture, f.before);
        EXPECT_EQ(f.recorded, 0);
        ASSERT_EQ(finished.size(), 1);
        EXPECT_FALSE(finished[0][0].toBool());
    }
}

// Resizing the host resizes the overlay to match. In a grab, x 9, one pixel left of the e-mail
// box, shows red, while x 10 inside the box is not red.
TEST(ProposalOverlay, FollowsTheWidgetItCoversAndDrawsItsFrames)
{
    Fixture f;
    f.host.resize(320, 240);
    EXPECT_EQ(f.overlay->size(), QSize(320, 240));
    const QImage shown = f.overlay->grab().toImage();
    // The chosen e-mail box is framed in red just outside it; its own pixels
    // show the fill, so the frame hides none of what will be filled.
    const QColor edge = shown.pixelColor(9, 20);
    EXPECT_GT(edge.red(), 150);
    EXPECT_LT(edge.green(), 100);
    EXPECT_LT(shown.pixelColor(10, 20).red(), 100);
}

// Where boxes overlap, proposalAt picks the smaller: (45, 8) is in both, and the 20 by 10 box wins
// over the 100 by 20. Outside every box it gives -1 and toggleAt returns false. Toggling box 1 off
// leaves box 0, which chosenBoxes clips to the 50 by 50 rectangle as 50 by 20.
TEST(RedactProposals, TheSmallestBoxUnderThePointerIsTheOneToggled)
{
    RedactProposals model(
        {{SensitiveCategory::Url, QRect(0, 0, 100, 20), {}}, {SensitiveCategory::Email, QRect(40, 5, 20, 10), {}}});
    EXPECT_EQ(model.proposalAt(QPoint(45, 8)), 1);
    EXPECT_EQ(model.proposalAt(QPoint(5, 8)), 0);
    EXPECT_EQ(model.proposalAt(QPoint(5, 30)), -1);
    EXPECT_FALSE(model.toggleAt(QPoint(500, 500)));
    EXPECT_TRUE(model.toggleAt(QPoint(45, 8)));
    EXPECT_EQ(model.chosenBoxes(QRect(0, 0, 50, 50)), (QVector<QRect>{QRect(0, 0, 50, 20)}));
}
