/*
 * Tests the effect dialogs: their captions, the geometry and contents of the Before and After
 * preview boxes, what Reset, OK and Cancel write into the EffectParameters the test owns, the
 * readouts beside the track bars, keyboard and mouse handling of the track bars, and the alpha
 * dialog's custom colour. makeForm builds the dialog for a kind over a parameter struct and an
 * alpha custom colour held by the test, then sets its preview source. Each test then drives
 * buttons, sliders or keys and checks the form's preview images and, after OK or Cancel, the
 * struct. holdKey sends every key to whichever widget has the focus when that key is sent, so the
 * focus tests rely on the focus being where they expect it.
 */
#include "PatternImage.h"

#include "effects/AlphaBlend.h"
#include "effects/EffectForms.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace orvex;

namespace {

// The same value is passed to every dialog's constructor, so no test depends on a per-dialog
// background.
constexpr Colour kBackground = 0xC0C0C0;

// Picks the concrete dialog class by kind; any kind not listed falls through to TKernelForm, which
// takes the kind itself. p and lastCustom are held by the caller, and later tests read them after
// OK to see what the dialog wrote. The alpha dialog gets a chooser that always returns nullopt, so
// no colour dialog opens. The source defaults to a 300 x 200 pattern, previewed as a 50 x 20 part.
std::unique_ptr<TEffectForm> makeForm(EffectDialog kind, EffectParameters &p, QRgb &lastCustom,
                                      const QImage &source = test::pattern(300, 200), QSize size = QSize(50, 20))
{
    std::unique_ptr<TEffectForm> form;
    switch (kind) {
    case EffectDialog::Gamma: form = std::make_unique<TBrightForm>(nullptr, kBackground, p); break;
    case EffectDialog::Hls: form = std::make_unique<THLSForm>(nullptr, kBackground, p); break;
    case EffectDialog::Rgb: form = std::make_unique<TTrackForm>(nullptr, kBackground, p); break;
    case EffectDialog::AlphaBlending:
        form = std::make_unique<TAlphaForm>(nullptr, kBackground, p, lastCustom, source, false,
                                            TAlphaForm::ColourChooser([](QWidget *, QRgb) { return std::nullopt; }));
        break;
    default: form = std::make_unique<TKernelForm>(nullptr, kind, kBackground, p); break;
    }
    // The preview source is set after construction, from the top-left corner of the source and at
    // the given size. The geometry test below checks the boxes that result from it.
    form->setPreviewSource({source, QPoint(0, 0), size});
    return form;
}

// Parameters with every field away from its default.
EffectParameters moved()
{
    EffectParameters p;
    p.GammaPosition = 20;
    p.BlendPosition = 7;
    p.BlendColor = qRgb(0, 0, 255);
    p.BlendCustomColor = qRgb(10, 20, 30);
    p.HuePosition = 3;
    p.LightnessPosition = 4;
    p.SaturationPosition = 5;
    p.RedPosition = 1;
    p.GreenPosition = 2;
    p.BluePosition = 3;
    // The three kind fields are set to non-zero values because withDefaultsOf resets each of them
    // to the literal 0.
    p.ReliefKind = 2;
    p.SharpKind = 1;
    p.SmoothKind = 2;
    return p;
}

// The fields a dialog owns, set to the defaults.
EffectParameters withDefaultsOf(EffectDialog kind, EffectParameters p)
{
    // A default-constructed struct supplies the defaults. For Rgb, all three positions take the
    // red default, so the test expects the three bars to share one default value.
    const EffectParameters d;
    switch (kind) {
    case EffectDialog::Gamma: p.GammaPosition = d.GammaPosition; break;
    case EffectDialog::AlphaBlending:
        p.BlendPosition = d.BlendPosition;
        p.BlendColor = d.BlendColor;
        p.BlendCustomColor = d.BlendCustomColor;
        break;
    case EffectDialog::Hls:
        p.HuePosition = d.HuePosition;
        p.LightnessPosition = d.LightnessPosition;
        p.SaturationPosition = d.SaturationPosition;
        break;
    case EffectDialog::Rgb: p.RedPosition = p.GreenPosition = p.BluePosition = d.RedPosition; break;
    case EffectDialog::Relief: p.ReliefKind = 0; break;
    case EffectDialog::Smooth: p.SmoothKind = 0; break;
    case EffectDialog::Sharpness: p.SharpKind = 0; break;
    }
    return p;
}

// The seven dialog kinds that the loops below run over.
const EffectDialog kDialogs[] = {EffectDialog::Gamma,    EffectDialog::AlphaBlending, EffectDialog::Hls,
                                 EffectDialog::Rgb,      EffectDialog::Relief,        EffectDialog::Smooth,
                                 EffectDialog::Sharpness};

} // namespace

// For each dialog and source size, both boxes get the expected geometry and PreviewSource is a 1:1
// copy of the source's top-left part. The expected boxes fit centring in a 140 x 100 area: (140 -
// 50) / 2 = 45 and (100 - 20) / 2 = 40, and 138 x 98 lands at (1, 1). Sources of 139 x 99 and
// larger get a 136 x 96 box at (2, 2), and an empty source gets an empty box at (70, 50).
TEST(EffectForms, CaptionsAndPreviewGeometry)
{
    struct Case {
        QSize source;
        QRect box;
    } cases[] = {
        {QSize(50, 20), QRect(45, 40, 50, 20)}, {QSize(200, 150), QRect(2, 2, 136, 96)},
        {QSize(139, 99), QRect(2, 2, 136, 96)}, {QSize(138, 98), QRect(1, 1, 138, 98)},
        {QSize(0, 0), QRect(70, 50, 0, 0)},
    };
    const QImage capture = test::pattern(300, 200);
    for (EffectDialog kind : kDialogs) {
        for (const Case &c : cases) {
            EffectParameters p;
            QRgb custom = 0xFFC0C0C0u;
            auto form = makeForm(kind, p, custom, capture, c.source);
            form->show();
            EXPECT_EQ(form->windowTitle(), effectDialogCaption(kind));
            EXPECT_EQ(form->ImSource->geometry(), c.box) << form->windowTitle().toStdString();
            EXPECT_EQ(form->ImTarget->geometry(), c.box);
            EXPECT_EQ(form->PreviewSource.size(), c.box.size());
            // An empty box has no pixels to compare.
            if (!c.box.isEmpty()) {
                // The source's top-left corner, 1:1.
                EXPECT_EQ(test::at(form->PreviewSource, 0, 0), test::patternAt(0, 0));
                const QPoint last(c.box.width() - 1, c.box.height() - 1);
                EXPECT_EQ(test::at(form->PreviewSource, last.x(), last.y()), test::patternAt(last.x(), last.y()));
            }
            // The check also passes when no widget in the application holds the focus, for
            // instance when the window is not active.
            EXPECT_TRUE(form->Button1->hasFocus() || QApplication::focusWidget() == nullptr);
        }
    }
}

// Every dialog is tested with both outcomes. Cancel after Reset must leave p exactly as moved()
// set it. OK after Reset must reset only the fields that dialog owns, so every other dialog's
// fields keep their moved values.
TEST(EffectForms, ResetThenCancelStoresNothingResetThenOkStoresTheDefaults)
{
    for (EffectDialog kind : kDialogs) {
        for (bool ok : {false, true}) {
            EffectParameters p = moved();
            QRgb custom = 0xFFC0C0C0u;
            auto form = makeForm(kind, p, custom);
            form->show();
            form->ButReset->click();
            if (ok)
                form->Button1->click();
            else
                form->Button2->click();
            EXPECT_EQ(form->result(), ok ? QDialog::Accepted : QDialog::Rejected);
            EXPECT_EQ(p, ok ? withDefaultsOf(kind, moved()) : moved()) << form->windowTitle().toStdString() << ok;
        }
    }
}

// Each readout is checked against its track position. For gamma, the default position shows "1"
// and leaves the After box equal to the Before box, while position 1 shows "0.3" and changes the
// After box. OK then stores the position.
TEST(EffectForms, OkStoresWhatTheControlsShowAndThePreviewFollows)
{
    EffectParameters p;
    QRgb custom = 0xFFC0C0C0u;
    auto form = makeForm(EffectDialog::Gamma, p, custom);
    auto *gamma = static_cast<TBrightForm *>(form.get());
    form->show();
    EXPECT_EQ(gamma->Panel3->text(), "1");
    EXPECT_EQ(form->PreviewResult, form->PreviewSource);
    gamma->GCorr->setValue(1);
    EXPECT_EQ(gamma->Panel3->text(), "0.3");
    EXPECT_NE(form->PreviewResult, form->PreviewSource);
    form->Button1->click();
    EXPECT_EQ(p.GammaPosition, 1);

    // p is reused, so the HLS dialog opens on a struct whose GammaPosition is now 1; at the HLS
    // defaults the readouts still show "0 0 0".
    auto hlsForm = makeForm(EffectDialog::Hls, p, custom);
    auto *hls = static_cast<THLSForm *>(hlsForm.get());
    hlsForm->show();
    EXPECT_EQ(hls->Panel3->text() + " " + hls->Panel4->text() + " " + hls->Panel5->text(), "0 0 0");
    hls->HTrack->setValue(0);
    hls->LTrack->setValue(11);
    EXPECT_EQ(hls->Panel3->text(), "-150");
    // The expected text goes through the system locale, so the check holds whatever decimal
    // separator that locale uses.
    EXPECT_EQ(hls->Panel4->text(), QLocale::system().toString(0.1));

    auto rgbForm = makeForm(EffectDialog::Rgb, p, custom);
    auto *rgb = static_cast<TTrackForm *>(rgbForm.get());
    rgbForm->show();
    rgb->RTrack->setValue(32);
    rgb->GTrack->setValue(0);
    rgb->BTrack->setValue(17);
    // Worked readouts: R at 32 shows 255, G at 0 shows -255 and B at 17 shows 16. Reset brings all
    // three back to 0.
    EXPECT_EQ(rgb->Panel3->text() + " " + rgb->Panel4->text() + " " + rgb->Panel5->text(), "255 -255 16");
    rgb->ButReset->click();
    EXPECT_EQ(rgb->Panel3->text() + " " + rgb->Panel4->text() + " " + rgb->Panel5->text(), "0 0 0");
    EXPECT_TRUE(rgbForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Set before the dialog is built, so the dialog opens with item 2 checked, and that item's
    // caption is "3".
    p.SharpKind = 2;
    auto sharpForm = makeForm(EffectDialog::Sharpness, p, custom);
    auto *sharp = static_cast<TKernelForm *>(sharpForm.get());
    sharpForm->show();
    EXPECT_EQ(sharp->itemIndex(), 2);
    EXPECT_EQ(sharp->Items->button(2)->text(), "3");
    // Choosing item 0 and pressing OK writes 0 back to SharpKind.
    sharp->Items->button(0)->click();
    sharpForm->Button1->click();
    EXPECT_EQ(p.SharpKind, 0);
}

namespace {

// A key as X11 delivers it to the focus widget: held for `repeats` repeats,
// each an auto-repeated release and press, then let go.  The window paints
// between the keys, as it does on a desktop.
void holdKey(Qt::Key key, int repeats = 0)
{
    // The focus widget is looked up again for every event, so keys follow the focus if it moves.
    // processEvents after each event lets slots and painting run between keys. Only the first
    // press and the last release carry autoRepeat false.
    auto send = [key](QEvent::Type type, bool autoRepeat) {
        QWidget *w = QApplication::focusWidget();
        // The last release may find the dialog closed by its press.
        if (type == QEvent::KeyRelease && !w)
            return;
        // Any event other than that last release must find a focus widget; otherwise the test
        // fails here instead of sending the event to no widget.
        ASSERT_NE(w, nullptr);
        QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(w, &e);
        QApplication::processEvents();
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
}

// The parameter a dialog's track bar stores.
int storedPosition(EffectDialog kind, const EffectParameters &p, const QString &bar)
{
    // Maps a track bar's objectName to the field it stores. The -1 covers the kernel kinds, which
    // the track-bar test does not use.
    switch (kind) {
    case EffectDialog::Gamma: return p.GammaPosition;
    case EffectDialog::AlphaBlending: return p.BlendPosition;
    case EffectDialog::Hls:
        return bar == "HTrack" ? p.HuePosition : bar == "LTrack" ? p.LightnessPosition : p.SaturationPosition;
    case EffectDialog::Rgb: return bar == "RTrack" ? p.RedPosition : bar == "GTrack" ? p.GreenPosition : p.BluePosition;
    default: return -1;
    }
}

} // namespace

// Covers gamma, alpha, HLS and RGB, each ending once with OK and once with Cancel.
TEST(EffectForms, TrackBarsTakeTheFocusAndTheKeys)
{
    // A click on a track bar leaves the focus on it, and the arrow, Page,
    // Home and End keys move it, held keys repeating; Enter still ends the
    // dialog with OK and Esc with Cancel.
    for (EffectDialog kind : {EffectDialog::Gamma, EffectDialog::AlphaBlending, EffectDialog::Hls, EffectDialog::Rgb}) {
        for (bool ok : {true, false}) {
            EffectParameters p;
            QRgb custom = 0xFFC0C0C0u;
            auto form = makeForm(kind, p, custom);
            form->show();
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            QApplication::processEvents();
            EXPECT_TRUE(form->Button1->hasFocus()) << "OK has the focus when the dialog opens";
            // The last slider child is the bar under test; it must be a TEffectTrackBar for the
            // key handling checked here.
            const QList<QSlider *> bars = form->findChildren<QSlider *>();
            ASSERT_FALSE(bars.isEmpty());
            auto *bar = dynamic_cast<TEffectTrackBar *>(bars.last());
            ASSERT_NE(bar, nullptr);
            SCOPED_TRACE((form->windowTitle() + QLatin1Char(' ') + bar->objectName()).toStdString());

            // A click on the thumb: no move, the focus stays on the bar.
            const int start = bar->value();
            // The click lands on the middle of the thumb, so it only gives the focus and does not
            // page the value.
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->thumbRect().center());
            QApplication::processEvents();
            ASSERT_TRUE(bar->hasFocus());
            EXPECT_EQ(bar->value(), start);

            // Each press moves the value by one step: Right held for 2 repeats is 3 presses, so
            // start + 3. Home gives 0 and PageUp from 0 gives pageStep. Left held for 1 repeat
            // from the maximum is 2 presses, so maximum - 2.
            holdKey(Qt::Key_Right, 2);
            EXPECT_EQ(bar->value(), start + 3);
            holdKey(Qt::Key_Home);
            EXPECT_EQ(bar->value(), 0);
            holdKey(Qt::Key_PageUp);
            EXPECT_EQ(bar->value(), bar->pageStep());
            holdKey(Qt::Key_End);
            EXPECT_EQ(bar->value(), bar->maximum());
            holdKey(Qt::Key_Left, 1);
            EXPECT_EQ(bar->value(), bar->maximum() - 2);
            EXPECT_TRUE(bar->hasFocus());
            // The After box follows the keys.
            EXPECT_EQ(form->PreviewResult, effectPreview(form->PreviewSource, form->currentTransform()));

            // Return and Escape must still reach the dialog while the bar holds the focus. OK
            // stores maximum - 2, while Cancel leaves p at the position the dialog opened with.
            holdKey(ok ? Qt::Key_Return : Qt::Key_Escape);
            EXPECT_EQ(form->result(), ok ? QDialog::Accepted : QDialog::Rejected);
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(storedPosition(kind, p, bar->objectName()), ok ? bar->maximum() - 2 : start);
        }
    }
}

// Sends eight Tab presses and collects the names of the track bars that receive the focus. After
// duplicates are removed and the names sorted, all three RGB bars must have been reached.
TEST(EffectForms, TabReachesTheTrackBars)
{
    EffectParameters p;
    QRgb custom = 0xFFC0C0C0u;
    auto form = makeForm(EffectDialog::Rgb, p, custom);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QApplication::processEvents();
    QStringList reached;
    for (int i = 0; i < 8; ++i) {
        holdKey(Qt::Key_Tab);
        if (auto *bar = dynamic_cast<TEffectTrackBar *>(QApplication::focusWidget()))
            reached.append(bar->objectName());
    }
    reached.removeDuplicates();
    reached.sort();
    EXPECT_EQ(reached, (QStringList{"BTrack", "GTrack", "RTrack"}));
}

TEST(EffectForms, DraggingATrackBarMovesItAndLeavesTheFocusOnIt)
{
    EffectParameters p;
    QRgb custom = 0xFFC0C0C0u;
    auto form = makeForm(EffectDialog::Rgb, p, custom);
    auto *rgb = static_cast<TTrackForm *>(form.get());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const int before = rgb->GTrack->value();
    // Drag the thumb to the right end.
    QStyleOptionSlider opt;
    opt.initFrom(rgb->GTrack);
    opt.minimum = rgb->GTrack->minimum();
    opt.maximum = rgb->GTrack->maximum();
    opt.sliderPosition = opt.sliderValue = rgb->GTrack->value();
    opt.orientation = Qt::Horizontal;
    opt.tickPosition = QSlider::TicksBelow;
    const QPoint thumb =
        rgb->GTrack->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, rgb->GTrack).center();
    // Two pixels inside the right edge, on the thumb's row, so the move ends within the groove.
    const QPoint end(rgb->GTrack->width() - 2, thumb.y());
    // Through the window, as the window system delivers a drag: the press
    // gives the focus.
    QTest::mousePress(rgb->GTrack, Qt::LeftButton, Qt::NoModifier, thumb);
    QTest::mouseMove(rgb->GTrack, end);
    QTest::mouseRelease(rgb->GTrack, Qt::LeftButton, Qt::NoModifier, end);
    QApplication::processEvents();
    EXPECT_NE(rgb->GTrack->value(), before);
    EXPECT_TRUE(rgb->GTrack->hasFocus());
    // The thumb picture is 13 x 11 with its key colour in the bottom-left corner.
    EXPECT_EQ(rgb->GTrack->thumbPicture().size(), QSize(13, 11));
}

// Uses an all-black source. At position 0 the readout is 255 and the After box turns white. At 20
// the readout is 85 and the preview's red channel is 85. At 42 the readout is 0 and the preview
// equals the source, yet OK stores 42, which blendAlpha turns into an alpha of 12.
TEST(EffectForms, AlphaLastPositionPreviewsNothingButStoresTheTrueAlpha)
{
    EffectParameters p;
    QRgb custom = 0xFFC0C0C0u;
    QImage under(60, 30, QImage::Format_RGB32);
    under.fill(0xFF000000u);
    auto form = makeForm(EffectDialog::AlphaBlending, p, custom, under, under.size());
    auto *alpha = static_cast<TAlphaForm *>(form.get());
    form->show();
    EXPECT_EQ(alpha->Panel3->text(), "255");
    EXPECT_EQ(test::at(form->PreviewResult, 0, 0), 0xFFFFFFFFu);
    alpha->TrackAlfa->setValue(20);
    EXPECT_EQ(alpha->Panel3->text(), "85");
    EXPECT_EQ(qRed(test::at(form->PreviewResult, 3, 3)), 85);
    alpha->TrackAlfa->setValue(42);
    EXPECT_EQ(alpha->Panel3->text(), "0");
    EXPECT_EQ(form->PreviewResult, form->PreviewSource);
    form->Button1->click();
    EXPECT_EQ(p.BlendPosition, 42);
    EXPECT_EQ(blendAlpha(p.BlendPosition), 12);
}

// The chooser records the colour it was started from and always returns (1, 2, 3). Item 8's
// caption shows a colour as its three channels separated by spaces.
TEST(EffectForms, AlphaCustomColourIsRememberedAndShownOnItemEight)
{
    EffectParameters p;
    QRgb lastCustom = 0xFFC0C0C0u;
    QImage under(20, 20, QImage::Format_RGB32);
    under.fill(0xFF000000u);
    QRgb started = 0;
    auto chooser = [&](QWidget *, QRgb start) -> std::optional<QRgb> {
        started = start;
        return qRgb(1, 2, 3);
    };
    {
        TAlphaForm form(nullptr, kBackground, p, lastCustom, under, false, chooser);
        form.setPreviewSource({under, QPoint(0, 0), under.size()});
        form.show();
        EXPECT_EQ(form.RadioItems->button(8)->text(), "192 192 192");
        EXPECT_EQ(form.RadioItems->checkedId(), 0);
        form.BitBtn3->click();
        // The chooser starts from the caller's lastCustom value.
        EXPECT_EQ(started, 0xFFC0C0C0u);
        EXPECT_EQ(form.RadioItems->button(8)->text(), "1 2 3");
        // Item 0 is still selected, but the custom colour is what blends.
        EXPECT_EQ(form.RadioItems->checkedId(), 0);
        EXPECT_EQ(test::at(form.PreviewResult, 0, 0), qRgb(1, 2, 3));
        form.Button1->click();
    }
    EXPECT_EQ(lastCustom, qRgb(1, 2, 3));
    EXPECT_EQ(p.BlendColor, qRgb(1, 2, 3));
    EXPECT_EQ(p.BlendCustomColor, qRgb(1, 2, 3));

    // A second dialog on the same p and lastCustom opens with item 8 checked and that item's
    // caption still reading "1 2 3".
    TAlphaForm again(nullptr, kBackground, p, lastCustom, under, false, chooser);
    again.setPreviewSource({under, QPoint(0, 0), under.size()});
    again.show();
    EXPECT_EQ(again.RadioItems->checkedId(), 8);
    EXPECT_EQ(again.RadioItems->button(8)->text(), "1 2 3");
    // Reset: white, position 0, a silver swatch; item 8 keeps its caption.
    again.TrackAlfa->setValue(10);
    again.ButReset->click();
    EXPECT_EQ(again.dialogColour(), 0xFFFFFFFFu);
    EXPECT_EQ(again.swatchColour(), 0xFFC0C0C0u);
    EXPECT_EQ(again.TrackAlfa->value(), 0);
    EXPECT_EQ(again.RadioItems->button(8)->text(), "1 2 3");
    // After Reset, item 8 blends silver even though its caption still names the earlier custom
    // colour.
    again.RadioItems->button(8)->click();
    EXPECT_EQ(again.dialogColour(), 0xFFC0C0C0u);
}
