/*
 * Tests of the per-format save dialogs TBMPForm, TJPGForm, TGifForm and TPNGForm, and of
 * runFormatOptionsDialog, which picks one of them by image format. Modal runs are driven by a
 * zero-delay timer that clicks Save (Button1) or Cancel (Button2) once the dialog's loop has
 * started. Other tests build a form directly, show it and read its controls and preview boxes,
 * then call storeInto to see what Save would write. Helpers build a gradient picture, measure the
 * difference between pictures as PSNR, and find preview boxes by object name.
 */
#include "output/BmpOptionsForm.h"
#include "output/FormatOptions.h"
#include "output/GifOptionsForm.h"
#include "output/JpgOptionsForm.h"
#include "output/OptionFormParts.h"
#include "output/PngOptionsForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace orvex;

namespace {

QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return img;
}

double psnr(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    // Mean squared error over all three channels, counted over a's size. Identical pictures return
    // 99 in place of infinity; an error of 1 gives 10 log10(65025), about 48.1.
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

PreviewBox *box(QWidget *form, const char *name)
{
    // Finds the child by object name and casts it, so the name must belong to a PreviewBox.
    return static_cast<PreviewBox *>(form->findChild<QWidget *>(QString::fromLatin1(name)));
}

// Clicks "Cancel" in whatever modal dialog opens next.
void cancelNextDialog()
{
    // Queued before a run, so it fires once the dialog's modal loop runs. Each shot clicks only
    // one Cancel, so it is called once per dialog.
    QTimer::singleShot(0, [] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
    });
}

} // namespace

TEST(OptionForms, CancelStoresNothing)
{
    Settings settings;
    settings.JpegQuality = 37;
    settings.PngCompression = 4;
    OutputOptions options;
    options.GifReduction = rmWindows20;
    const Settings settingsBefore = settings;
    const OutputOptions optionsBefore = options;
    const QImage image = gradient(40, 30);

    // Each run gets its own cancel shot. The PNG dialog takes no image.
    cancelNextDialog();
    EXPECT_FALSE(TBMPForm::run(nullptr, image, settings, options, "a.bmp"));
    cancelNextDialog();
    EXPECT_FALSE(TJPGForm::run(nullptr, image, settings, options, "a.jpg"));
    cancelNextDialog();
    EXPECT_FALSE(TGifForm::run(nullptr, image, settings, options, "a.gif"));
    cancelNextDialog();
    EXPECT_FALSE(TPNGForm::run(nullptr, settings, options, "a.png"));
    // Cancel leaves both records equal to their copies, including the seeded JPEG, PNG and GIF
    // values.
    EXPECT_EQ(settings, settingsBefore);
    EXPECT_EQ(options, optionsBefore);
}

TEST(OptionForms, TheFormatChoosesTheDialog)
{
    Settings settings;
    OutputOptions options;
    const struct {
        ImageFormat format;
        const char *name;
    } cases[] = {{ImageFormat::Bmp, "BMPForm"},
                 {ImageFormat::Jpeg, "JPGForm"},
                 {ImageFormat::Gif, "GifForm"},
                 {ImageFormat::Png, "PNGForm"}};
    for (const auto &c : cases) {
        QString seen, caption;
        // Records the modal dialog's object name and title, then clicks Save so the call returns
        // true.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal->objectName();
            caption = modal->windowTitle();
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        });
        EXPECT_TRUE(runFormatOptionsDialog(nullptr, c.format, gradient(12, 12), settings, options, "/x/shot"));
        EXPECT_EQ(seen, QString(c.name));
        // The dialog title is the target file name passed in.
        EXPECT_EQ(caption, QString("/x/shot"));
    }
}

TEST(OptionForms, SaveReturnsTheChoices)
{
    Settings settings;
    OutputOptions options;
    QTimer::singleShot(0, [] {
        auto *form = static_cast<TJPGForm *>(QApplication::activeModalWidget());
        // Quality 0 and CheckBox1 off are what Save stores: JpegQuality 0 and ShowJpgOptions
        // false.
        form->TrackBar1->setValue(0);
        form->CheckBox1->setChecked(false);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    });
    EXPECT_TRUE(TJPGForm::run(nullptr, gradient(20, 20), settings, options, "x.jpg"));
    EXPECT_EQ(settings.JpegQuality, 0);
    EXPECT_FALSE(options.ShowJpgOptions);
}

TEST(BmpForm, DeviceFormatOpensAsTwentyFourBitsAndSavesThat)
{
    Settings settings;
    OutputOptions options; // device format
    TBMPForm form(gradient(50, 40), settings, options, "C:/shots/a.bmp");
    form.show();
    EXPECT_EQ(form.windowTitle(), QString("C:/shots/a.bmp"));
    EXPECT_EQ(form.size(), QSize(530, 217));
    // Device format opens with radio button 4, "24 bit", checked, and storing at once writes
    // Bits24.
    EXPECT_TRUE(form.RadioButtons->button(4)->isChecked());
    EXPECT_EQ(form.RadioButtons->button(4)->text(), QString("24 bit"));
    OutputOptions out;
    form.storeInto(out);
    EXPECT_EQ(out.BmpPixelFormat, BmpFormat::Bits24);

    // A 1-bit choice shows only black and white; reset brings back 24 bits.
    form.RadioButtons->button(0)->click();
    std::set<QRgb> colours;
    const QImage after = box(&form, "ImageBMP")->image();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            colours.insert(after.pixel(x, y) & 0xFFFFFF);
    // Button 0 is the 1-bit choice: the converted preview holds only black and white once alpha is
    // masked off.
    EXPECT_EQ(colours, (std::set<QRgb>{0x000000, 0xFFFFFF}));
    // CheckBox1 is cleared so the reset can be seen checking it again. SpeedButton1 also brings
    // the preview back to the source picture.
    form.CheckBox1->setChecked(false);
    form.SpeedButton1->click();
    EXPECT_TRUE(form.RadioButtons->button(4)->isChecked());
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(box(&form, "ImageBMP")->image(), box(&form, "ImageSrc")->image());
}

TEST(BmpForm, PreviewBoxesCentreSmallPicturesAndCropLargeOnes)
{
    Settings settings;
    OutputOptions options;
    {
        TBMPForm form(gradient(10, 10), settings, options, "a");
        const QRect inner = form.PanelSrc->contentsRect();
        // A 10x10 picture is centred in the panel's contents. With an inner rect at x 2 and 100
        // wide, the box would start at x 2 + 45 = 47.
        EXPECT_EQ(box(&form, "ImageSrc")->geometry(),
                  QRect(inner.x() + (inner.width() - 10) / 2, inner.y() + (inner.height() - 10) / 2, 10, 10));
        EXPECT_EQ(box(&form, "ImageBMP")->geometry(), box(&form, "ImageSrc")->geometry());
    }
    const QImage large = gradient(1000, 800);
    TBMPForm form(large, settings, options, "a");
    const QRect inner = form.PanelSrc->contentsRect();
    const QRect b = box(&form, "ImageSrc")->geometry();
    // A larger picture gets a box inset by 2 pixels on each side, showing only its top-left part
    // at full scale.
    EXPECT_EQ(b, QRect(inner.x() + 2, inner.y() + 2, inner.width() - 4, inner.height() - 4));
    EXPECT_EQ(box(&form, "ImageSrc")->image(), large.copy(0, 0, b.width(), b.height()));
}

TEST(JpgForm, TheSliderDrivesNumberAndPreview)
{
    Settings settings;
    settings.JpegQuality = 250; // outside 0..100
    OutputOptions options;
    const QImage source = gradient(100, 80);
    TJPGForm form(source, settings, options, "a.jpg");
    form.show();
    // The slider clamps 250 to its top of 100, while the number panel still shows the record's
    // 250.
    EXPECT_EQ(form.TrackBar1->value(), 100);
    EXPECT_EQ(form.Panel1->text(), QString("250"));
    const QImage crop = box(&form, "ImageSrc")->image();
    const double best = psnr(crop, box(&form, "ImageJPG")->image());

    form.TrackBar1->setValue(0);
    EXPECT_EQ(form.Panel1->text(), QString("0"));
    // The preview at quality 100 is the reference; at quality 0 it must lose more than 5 dB of
    // PSNR.
    EXPECT_LT(psnr(crop, box(&form, "ImageJPG")->image()), best - 5);
    form.CheckBox1->setChecked(false);
    form.SpeedButton1->click();
    // Reset puts the slider and number back to 100 and checks CheckBox1.
    EXPECT_EQ(form.TrackBar1->value(), 100);
    EXPECT_EQ(form.Panel1->text(), QString("100"));
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.TrackBar1->tickInterval(), 5);
    EXPECT_EQ(form.TrackBar1->thumbRect().size(), QSize(13, 11));
}

TEST(JpgForm, FocusGoesBackToSave)
{
    Settings settings;
    OutputOptions options;
    TJPGForm form(gradient(30, 30), settings, options, "a.jpg");
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(form.Button1->hasFocus());
    form.TrackBar1->setFocus();
    form.TrackBar1->repaint();
    // After focus moves to the slider and the slider repaints, Save holds the focus again.
    EXPECT_TRUE(form.Button1->hasFocus());
}

TEST(GifForm, ControlsFollowTheOptionsAndResetKeepsShowAlways)
{
    Settings settings;
    OutputOptions options;
    options.GifReduction = rmNetscape;
    options.GifDither = dmBurkes;
    options.GifReductionBits = 5;
    options.GifCompression = gcRLE;
    options.GifTransparent = true;
    options.ShowGifOptions = false;
    TGifForm form(gradient(60, 40), settings, options, "a.gif");
    form.show();
    EXPECT_EQ(form.ComboReduction->currentText(), QString("Netscape"));
    EXPECT_EQ(form.ComboDither->currentText(), QString("Burkes"));
    // 5 reduction bits show as "32", two to the fifth.
    EXPECT_EQ(form.ComboColor->currentText(), QString("32"));
    EXPECT_TRUE(form.CompressButtons->button(1)->isChecked());
    EXPECT_TRUE(form.CheckTransparent->isChecked());

    // Only opaque pixels are counted; at most two colours may remain, and none of them mid-grey.
    form.ComboReduction->setCurrentIndex(1); // Monochrome: the preview turns black and white
    std::set<QRgb> colours;
    const QImage after = box(&form, "ImageGif")->image();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (qAlpha(after.pixel(x, y)))
                colours.insert(after.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.size() <= 2 && !colours.count(0x808080)) << colours.size();

    form.ButReset->click();
    // Reset sets the reduction, dither, colour, compression and transparency controls to their
    // defaults and leaves CheckBox1 unchecked, so ShowGifOptions stays false.
    EXPECT_EQ(form.ComboReduction->currentText(), QString("Quantize"));
    EXPECT_EQ(form.ComboDither->currentText(), QString("dmNearest"));
    EXPECT_EQ(form.ComboColor->currentText(), QString("256"));
    EXPECT_TRUE(form.CompressButtons->button(0)->isChecked());
    EXPECT_FALSE(form.CheckTransparent->isChecked());
    EXPECT_FALSE(form.CheckBox1->isChecked());

    form.ComboDither->setCurrentIndex(0);
    form.ComboColor->setCurrentIndex(0);
    form.CompressButtons->button(1)->click();
    OutputOptions out;
    form.storeInto(out);
    EXPECT_EQ(out.GifReduction, rmQuantize);
    EXPECT_EQ(out.GifDither, dmFloydSteinberg);
    // Index 0 of the dither list is Floyd-Steinberg and index 0 of the colour list is 3 bits, that
    // is 8 colours. Compression button 1 is RLE.
    EXPECT_EQ(out.GifReductionBits, 3);
    EXPECT_EQ(out.GifCompression, gcRLE);
    EXPECT_FALSE(out.GifTransparent);
    EXPECT_FALSE(out.ShowGifOptions);
}

TEST(PngForm, ControlsResetAndKeys)
{
    Settings settings;
    settings.PngInterlace = true;
    settings.PngCompression = 3;
    // The record holds 0x0000FF, which the panel shows as QColor(255, 0, 0).
    settings.PngTransparentColor = 0x0000FF; // red
    OutputOptions options;
    options.ShowPngOptions = false;
    TPNGForm form(settings, options, "a.png");
    form.show();
    EXPECT_EQ(form.size(), QSize(339, 278));
    EXPECT_TRUE(form.CheckBox1->isChecked());
    EXPECT_EQ(form.CSpinEdit1->value(), 3);
    EXPECT_EQ(form.chosenColour(), 0x0000FFu);
    EXPECT_EQ(form.Panel1->palette().color(QPalette::Window), QColor(255, 0, 0));

    // Digits only; Enter moves to "Save" without closing the dialog.
    QLineEdit *edit = form.CSpinEdit1->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, "x");
    // The letter is refused, so the value stays 3.
    EXPECT_EQ(form.CSpinEdit1->value(), 3);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(edit, Qt::Key_Escape); // swallowed too: focus to "Cancel", the dialog stays
    EXPECT_TRUE(form.isVisible());
    // A result of 0 means neither key ended the dialog.
    EXPECT_EQ(form.result(), 0);

    // Reset turns interlace off, checks CheckBox2, and sets compression 9 and white. storeInto
    // writes all of these, and CheckBox2 comes out as ShowPngOptions true.
    form.SpeedButton1->click();
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_EQ(form.CSpinEdit1->value(), 9);
    EXPECT_EQ(form.chosenColour(), 0xFFFFFFu);
    Settings out = settings;
    OutputOptions outOptions = options;
    form.storeInto(out, outOptions);
    EXPECT_FALSE(out.PngInterlace);
    EXPECT_EQ(out.PngCompression, 9);
    EXPECT_EQ(out.PngTransparentColor, 0xFFFFFFu);
    EXPECT_TRUE(outOptions.ShowPngOptions);
}

TEST(PngForm, TheColourMemoryOutlivesACancelledDialog)
{
    std::vector<QColor> asked;
    // Replaces the picker for every TPNGForm. It logs the start colour and always answers pure
    // red.
    TPNGForm::setColourPicker([&](const QColor &initial, QWidget *) -> std::optional<QColor> {
        asked.push_back(initial);
        return QColor(255, 0, 0);
    });
    Settings settings;
    settings.PngTransparentColor = 0x00FF00; // green
    OutputOptions options;
    {
        TPNGForm form(settings, options, "a.png");
        form.SpeedButton2->click();
        // The red answer appears in the record's order as 0x0000FF; the dialog is then cancelled.
        EXPECT_EQ(form.chosenColour(), 0x0000FFu);
        form.reject();
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QColor(0, 255, 0)); // first use: the stored colour
    EXPECT_EQ(settings.PngTransparentColor, 0x00FF00u);
    TPNGForm again(settings, options, "a.png");
    // A new dialog shows the record's green, but its picker starts from the red confirmed in the
    // cancelled dialog.
    EXPECT_EQ(again.chosenColour(), 0x00FF00u);
    again.SpeedButton2->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], QColor(255, 0, 0)); // then the last confirmed colour
    // Puts back a picker that always cancels, so later tests never call one that refers to the
    // destroyed asked vector.
    TPNGForm::setColourPicker([](const QColor &, QWidget *) -> std::optional<QColor> { return std::nullopt; });
}
