/*
 * Checks the text tool at three levels. layoutText turns a style, a box and a text into text,
 * frame and background rectangles, and drawTextBox paints them. TextTool keeps the open box and
 * its text across open, escape, enter and commitPending. FixedMeasure makes every layout rectangle
 * computable by hand, while the drawing tests use real fonts and call needFonts first. Images
 * start grey and style gives a 3-pixel red border on white, so any other colour is glyph ink.
 */
#include "editor/tools/TextTool.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace orvex;

namespace {

// Six pixels a character, ten a line; wrapped text reports a fixed size and
// remembers the width it was asked to fit.
class FixedMeasure : public TextMeasure {
public:
    int lineWidth(const QString &text) const override { return 6 * int(text.size()); }
    int lineHeight() const override { return 10; }
    QSize wrappedSize(const QString &, int width) const override
    {
        // wrappedSize is const, so askedWidth is mutable to record the width each call was asked
        // to fit; it stays -1 until the first call.
        askedWidth = width;
        return QSize(40, 30);
    }
    mutable int askedWidth = -1;
};

// Grey is the untouched image, red the border and white the back colour from style; inkBox treats
// all three as not ink.
constexpr QRgb kGrey = 0xFF808080u;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;

// Fonts need the GUI application (the offscreen platform is enough).
void needFonts()
{
    // Only the first call creates an application; later calls return here.
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QGuiApplication keeps referring to argc and argv while it exists.
    // The application is never deleted and serves every later test.
    static int argc = 1;
    static char name[] = "unit_editor";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

TextStyle style(bool multi, bool border, bool transparent)
{
    TextStyle s;
    s.multiLine = multi;
    s.border = border;
    s.transparent = transparent;
    s.borderWidth = 3;
    s.borderColour = kRed;
    s.backColour = kWhite;
    return s;
}

QRgb at(const QImage &img, int x, int y)
{
    return img.pixel(x, y);
}

// The bounding box of the pixels that are neither the background nor the
// given colours: the glyphs.
QRect inkBox(const QImage &img, std::initializer_list<QRgb> notInk)
{
    // A default QRect is null, and |= with a null rectangle yields the other one, so the first ink
    // pixel starts the box; with no ink it stays empty.
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = at(img, x, y);
            if (std::find(notInk.begin(), notInk.end(), c) == notInk.end())
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

TEST(TextTool, LayoutOfTheFourKinds)
{
    const QRect box(20, 30, 150, 20); // L, T, W, H; bw = 3
    const QString text = QStringLiteral("Hello");
    FixedMeasure m;

    TextLayout l = layoutText(style(true, true, false), box, text, m);
    // The wrap width is the box width plus bw when there is a border: 150 + 3 = 153, against 150
    // without one.
    EXPECT_EQ(m.askedWidth, 153);
    EXPECT_TRUE(l.wrapped);
    // The wrapped 40 x 30 grows by bw + 5 across and by bw down: (20, 30) to (67, 62), 48 x 33.
    EXPECT_EQ(l.textRect, QRect(QPoint(20, 30), QPoint(20 + 40 + 3 + 5 - 1, 30 + 30 + 3 - 1)));
    ASSERT_TRUE(l.frame.has_value());
    // The frame lies bw outside the text rectangle on every side: (17, 27) to (70, 65).
    EXPECT_EQ(*l.frame, QRect(QPoint(17, 27), QPoint(20 + 48 + 3 - 1, 30 + 33 + 3 - 1)));
    EXPECT_FALSE(l.background.has_value());

    l = layoutText(style(true, false, false), box, text, m);
    EXPECT_EQ(m.askedWidth, 150);
    EXPECT_EQ(l.textRect, QRect(20, 30, 40, 30));
    EXPECT_FALSE(l.frame.has_value());
    ASSERT_TRUE(l.background.has_value());
    EXPECT_EQ(*l.background, l.textRect);
    EXPECT_FALSE(layoutText(style(true, false, true), box, text, m).background.has_value());

    // Single line: tw = 30; the frame ends at the box's bottom.
    l = layoutText(style(false, true, false), box, text, m);
    EXPECT_FALSE(l.wrapped);
    ASSERT_TRUE(l.frame.has_value());
    EXPECT_EQ(*l.frame, QRect(QPoint(17, 27), QPoint(20 + 30 + 3 + 5 - 1, 49)));
    // The single-line text rectangle runs from x 16 to 58, one pixel past the frame on each side,
    // and shares the frame's top and bottom.
    EXPECT_EQ(l.textRect, QRect(QPoint(16, 27), QPoint(20 + 30 + 3 + 6 - 1, 49)));

    l = layoutText(style(false, false, false), box, text, m);
    EXPECT_EQ(l.textRect, QRect(20, 30, 30, 20));
    ASSERT_TRUE(l.background.has_value());
    // Without a border the background is one line high, centred in the box: top 30 + (20 - 10) / 2
    // = 35, width tw = 30.
    EXPECT_EQ(*l.background, QRect(20, 35, 30, 10));
}

TEST(TextTool, DrawnTextSitsInItsLayout)
{
    needFonts();
    const QRect box(40, 50, 150, 24);
    for (bool multi : {false, true}) {
        for (bool border : {false, true}) {
            TextStyle s = style(multi, border, false);
            s.font = QFont(QStringLiteral("DejaVu Sans"), 10);
            const QString text = multi ? QStringLiteral("several words that need more than one line here")
                                       : QStringLiteral("Label");
            QImage img(320, 200, QImage::Format_RGB32);
            img.fill(kGrey);
            drawTextBox(img, s, box, text);
            const TextLayout l = layoutText(s, box, text, FontMeasure(s.font));
            // The outermost painted rectangle: the frame if there is one, else the background,
            // else the text rectangle.
            const QRect outer = l.frame ? *l.frame : (l.background ? *l.background : l.textRect);
            const QString what = QStringLiteral("%1 %2").arg(multi ? "multi" : "single", border ? "border" : "plain");

            // Nothing changes outside the frame (or the text's background).
            for (int y = 0; y < img.height(); ++y) {
                for (int x = 0; x < img.width(); ++x) {
                    if (!outer.contains(x, y)) {
                        ASSERT_EQ(at(img, x, y), kGrey) << qPrintable(what) << " at " << x << "," << y;
                    }
                }
            }

            if (border) {
                // A ring of bw pixels just inside the frame, back colour inside.
                const QRect f = *l.frame;
                // Each side's midpoint is checked at offsets 0, 1 and 2 inward.
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(at(img, f.left() + i, f.center().y()), kRed) << qPrintable(what);
                    EXPECT_EQ(at(img, f.right() - i, f.center().y()), kRed) << qPrintable(what);
                    EXPECT_EQ(at(img, f.center().x(), f.top() + i), kRed) << qPrintable(what);
                    EXPECT_EQ(at(img, f.center().x(), f.bottom() - i), kRed) << qPrintable(what);
                }
                // The first pixel diagonally inside the ring is the back colour.
                EXPECT_EQ(at(img, f.left() + 3, f.top() + 3), kWhite) << qPrintable(what);
                // The frame hugs the text rectangle.
                EXPECT_EQ(f.left(), box.left() - 3);
                EXPECT_EQ(f.top(), box.top() - 3);
            } else {
                EXPECT_EQ(l.textRect.topLeft(), box.topLeft()) << qPrintable(what);
            }
            // The glyphs are there and stay in the text rectangle.
            const QRect ink = inkBox(img, {kGrey, kRed, kWhite});
            ASSERT_FALSE(ink.isEmpty()) << qPrintable(what);
            EXPECT_TRUE(l.textRect.contains(ink)) << qPrintable(what);
            if (multi) {
                // Ink taller than one line height shows the long text was wrapped.
                EXPECT_GT(ink.height(), FontMeasure(s.font).lineHeight()) << "wrapped onto several lines";
            } else {
                // Centred on one line: as much room left as right, give or
                // take the glyphs' side bearings.
                EXPECT_LE(std::abs((ink.left() - l.textRect.left()) - (l.textRect.right() - ink.right())), 4)
                    << qPrintable(what);
                EXPECT_LT(ink.height(), 2 * FontMeasure(s.font).lineHeight());
            }
        }
    }
}

TEST(TextTool, EscAndEmptyEnterDrawNothingAndTheTextIsKept)
{
    needFonts();
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(kGrey);
    const QImage before = img;
    const TextStyle s = style(false, true, false);
    TextTool text;

    // Opening records the unchanged picture; the box's top is a quarter of
    // the cursor's height above the click.
    ToolResult r = text.open({100, 60}, 32, 150, 22);
    EXPECT_TRUE(r.pushHistory);
    EXPECT_FALSE(r.changed);
    EXPECT_TRUE(text.isOpen());
    EXPECT_EQ(text.box(), QRect(100, 52, 150, 22));
    EXPECT_TRUE(text.text().isEmpty());

    text.setText(QStringLiteral("draft"));
    // Escape closes without drawing or history, and the draft text survives for the next open.
    r = text.escape();
    EXPECT_FALSE(r.pushHistory);
    EXPECT_FALSE(text.isOpen());
    EXPECT_EQ(img, before);
    text.open({30, 40}, 32, 150, 22);
    EXPECT_EQ(text.text(), QStringLiteral("draft"));

    text.setText(QString());
    r = text.enter(img, s, 150);
    EXPECT_FALSE(r.pushHistory);
    EXPECT_FALSE(text.isOpen());
    EXPECT_EQ(img, before);
    text.open({30, 40}, 32, 150, 22);
    EXPECT_TRUE(text.text().isEmpty());

    text.setText(QStringLiteral("final"));
    // Only non-empty text on enter draws and records history; the text is still kept afterwards.
    r = text.enter(img, s, 150);
    EXPECT_TRUE(r.pushHistory);
    EXPECT_TRUE(r.changed);
    EXPECT_NE(img, before);
    text.open({30, 40}, 32, 150, 22);
    EXPECT_EQ(text.text(), QStringLiteral("final"));
}

TEST(TextTool, SwitchingToolsCommitsAnOpenBoxOnly)
{
    needFonts();
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(kGrey);
    const QImage before = img;
    const TextStyle s = style(true, false, true);
    TextTool text;
    text.setText(QStringLiteral("typed"));
    // With no box open, commitPending neither draws nor records, even though text is set.
    EXPECT_FALSE(text.commitPending(img, s, 150).pushHistory);
    EXPECT_EQ(img, before);

    text.open({10, 20}, 32, 150, 22);
    // The box is moved after opening; with a transparent borderless style only glyphs differ from
    // grey, so the ink shows where the text landed.
    text.moveBox({60, 70});
    EXPECT_TRUE(text.commitPending(img, s, 150).pushHistory);
    EXPECT_FALSE(text.isOpen());
    const QRect ink = inkBox(img, {kGrey});
    EXPECT_GE(ink.left(), 60);
    EXPECT_GE(ink.top(), 70);
}

TEST(TextTool, BoxColour)
{
    TextStyle s;
    s.backColour = 0xFF00FF00u;
    s.transparent = true;
    // Transparent boxes report white whatever back colour is set; otherwise the back colour
    // itself.
    EXPECT_EQ(TextTool::boxColour(s), kWhite);
    s.transparent = false;
    EXPECT_EQ(TextTool::boxColour(s), 0xFF00FF00u);
}
