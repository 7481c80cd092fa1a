/*
 * Unit tests for the line, rectangle, ellipse, round-rectangle and two arrow figure tools, built
 * through makeFigureTool and driven with press, move and release on in-memory images. drawFigure
 * replays a drag and checks that the commit both asks for history and ends any part selection.
 * expectInk and inkCount then test exact pixels on a white canvas with a single ink colour. Other
 * tests check that the rubber band drawn during moves is reversible: cancelling restores the
 * picture, and committing after detours matches a direct draw. RoundRectTool::corner, arrowHead
 * and arrowConfigButtons are tested by their returned values alone.
 */
#include "PatternImage.h"
#include "document/NotXorPen.h"
#include "editor/tools/ArrowTool.h"
#include "editor/tools/FigureTool.h"
#include "editor/tools/RoundRectTool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvex;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
// Ink and background differ, so only pixels a tool painted count as inked.
constexpr QRgb kInk = 0xFF102030u;

QImage blank(int w = 80, int h = 60)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

bool inked(const QImage &img, int x, int y)
{
    return test::at(img, x, y) == kInk;
}

// Every count in this file is taken on a blank() canvas, where only the tools can put kInk.
int inkCount(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += inked(img, x, y);
    return n;
}

// Drags a figure from `from` through `via` and releases at `to`.
QImage drawFigure(FigureKind kind, QPoint from, QPoint to, int width = 1, QImage img = blank(),
                  std::vector<QPoint> via = {})
{
    // A fresh tool per call, so no state carries from one drawing to the next.
    auto tool = makeFigureTool(kind);
    tool->press(from, DrawPen{kInk, width});
    for (QPoint p : via)
        tool->move(img, p);
    // The last move reaches `to` before release, as a real drag reports it, and release at that
    // same point then commits.
    tool->move(img, to);
    const ToolResult r = tool->release(img, to);
    EXPECT_TRUE(r.pushHistory);
    EXPECT_TRUE(r.endsPartSelection);
    return img;
}

struct Expect {
    std::vector<QPoint> on;
    std::vector<QPoint> off;
};

void expectInk(const QImage &img, const Expect &e, const char *what)
{
    for (QPoint p : e.on)
        EXPECT_TRUE(inked(img, p.x(), p.y())) << what << ": expected ink at " << p.x() << "," << p.y();
    for (QPoint p : e.off)
        EXPECT_FALSE(inked(img, p.x(), p.y())) << what << ": expected no ink at " << p.x() << "," << p.y();
}

} // namespace

TEST(FigureTools, FinalPixelsOfEachKind)
{
    struct Case {
        const char *what;
        FigureKind kind;
        QPoint from, to;
        Expect expect;
        int count; // -1: not checked
    };
    // The rectangle's outline covers columns 10..19 and rows 10..14, so 2 * 10 + 2 * 5 - 4 = 26
    // pixels; the line from (10, 10) to (15, 15) without its end pixel has 5.
    const Case cases[] = {
        // The end pixel of a line is left out.
        {"line", FigureKind::Line, {10, 10}, {15, 15}, {{{10, 10}, {11, 11}, {14, 14}}, {{15, 15}, {10, 11}}}, 5},
        // The box's right column and bottom row are left out; clear inside.
        {"rectangle",
         FigureKind::Rectangle,
         {10, 10},
         {20, 15},
         {{{10, 10}, {19, 10}, {10, 14}, {19, 14}, {15, 10}, {15, 14}, {10, 12}, {19, 12}},
          {{20, 10}, {10, 15}, {20, 15}, {15, 12}, {9, 10}}},
         26},
        {"rectangle dragged up and left",
         FigureKind::Rectangle,
         {20, 15},
         {10, 10},
         {{{10, 10}, {19, 10}, {10, 14}, {19, 14}}, {{20, 15}, {15, 12}}},
         26},
        // The ellipse touches the box's edges at their middles only.
        {"ellipse",
         FigureKind::Ellipse,
         {10, 10},
         {31, 21},
         {{{10, 15}, {30, 15}, {20, 10}, {20, 20}, {10, 14}, {12, 12}},
          {{10, 10}, {30, 20}, {31, 15}, {20, 21}, {20, 15}, {10, 12}}},
         -1},
        // c = min(20 / 5, 50 / 5) = 4: a 4 x 4 corner leaves the corner
        // pixel out and starts the top edge one pixel in.
        {"round rectangle",
         FigureKind::RoundRect,
         {10, 10},
         {60, 30},
         {{{11, 10}, {10, 11}, {30, 10}, {10, 20}, {59, 20}, {30, 29}, {58, 29}, {59, 28}},
          {{10, 10}, {59, 29}, {60, 20}, {30, 30}, {30, 20}}},
         -1},
        // Up and to the left: c = min(-20 / 5, -50 / 5) = -10, a 10 x 10
        // corner.
        {"round rectangle dragged up and left",
         FigureKind::RoundRect,
         {60, 30},
         {10, 10},
         {{{10, 15}, {15, 10}, {30, 10}}, {{10, 10}, {11, 10}, {10, 11}}},
         -1},
    };
    for (const Case &c : cases) {
        const QImage img = drawFigure(c.kind, c.from, c.to);
        expectInk(img, c.expect, c.what);
        // A count of -1 skips the total for shapes whose exact pixel count is not pinned.
        if (c.count >= 0) {
            EXPECT_EQ(inkCount(img), c.count) << c.what;
        }
    }
}

TEST(FigureTools, EllipseIsSymmetricInItsBox)
{
    const QImage img = drawFigure(FigureKind::Ellipse, {10, 10}, {31, 21});
    // Box 10..30 x 10..20: mirror x -> 40 - x, y -> 30 - y.
    for (int y = 10; y <= 20; ++y) {
        for (int x = 10; x <= 30; ++x) {
            // Both coordinates are mirrored at once, so this checks symmetry through the centre
            // point (20, 15).
            EXPECT_EQ(inked(img, x, y), inked(img, 40 - x, 30 - y)) << x << "," << y;
        }
    }
}

TEST(FigureTools, RoundRectCornerKeepsTheDragOrder)
{
    // Dragging from (10, 10) to (60, 30) gives min(50 / 5, 20 / 5) = 4; the reverse drag gives
    // min(-10, -4) = -10.
    EXPECT_EQ(RoundRectTool::corner({10, 10}, {60, 30}), 4);
    EXPECT_EQ(RoundRectTool::corner({60, 30}, {10, 10}), -10);
    // From (10, 30) to (60, 10): 10 across and -4 down, so the minimum is -4.
    EXPECT_EQ(RoundRectTool::corner({10, 30}, {60, 10}), -4);
    // A 3-pixel width divides to 0, and min(0, 6) is 0.
    EXPECT_EQ(RoundRectTool::corner({10, 10}, {13, 40}), 0);
    // -7 / 5 truncates toward zero.
    EXPECT_EQ(RoundRectTool::corner({10, 17}, {60, 10}), -1);
}

TEST(FigureTools, ArrowHeadPoints)
{
    const ArrowShape standard{30, 14};
    struct Case {
        QPoint press, tip;
        QPoint p1, p2;
    };
    const Case cases[] = {
        {{20, 30}, {60, 30}, {48, 24}, {48, 36}}, // to the right: (x - 12, y -+ 6)
        {{60, 30}, {20, 30}, {32, 24}, {32, 36}}, // to the left
    };
    for (const Case &c : cases) {
        const auto h = arrowHead(c.press, c.tip, standard);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->tip, c.tip);
        EXPECT_EQ(h->p1, c.p1);
        EXPECT_EQ(h->p2, c.p2);
    }
    // A tip equal to the press point has no direction, so no head is returned.
    EXPECT_FALSE(arrowHead({5, 5}, {5, 5}, standard).has_value());
    // Length 0: both barbs end at the tip.
    const auto none = arrowHead({20, 30}, {60, 30}, ArrowShape{30, 0});
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->p1, QPoint(60, 30));
    EXPECT_EQ(none->p2, QPoint(60, 30));
}

TEST(FigureTools, ArrowPixels)
{
    // Shaft 20..59 on row 30, tip (60, 30), barbs to (48, 24) and (48, 36).
    const Expect common{{{20, 30}, {59, 30}, {60, 30}, {54, 27}, {54, 33}}, {{61, 30}, {47, 24}, {60, 31}}};
    const QImage open = drawFigure(FigureKind::Arrow1, {20, 30}, {60, 30});
    expectInk(open, common, "arrow 1");
    // The open barbs leave their end pixels out and nothing between them.
    expectInk(open, {{}, {{48, 24}, {48, 36}, {52, 28}, {50, 30 - 3}}}, "arrow 1 head");

    const QImage filled = drawFigure(FigureKind::Arrow2, {20, 30}, {60, 30});
    expectInk(filled, common, "arrow 2");
    // The filled head includes the barb ends and the triangle's inside, down to base column 48 at
    // (48, 30), while (47, 29) and (47, 31) stay clear.
    expectInk(filled, {{{48, 24}, {48, 36}, {52, 28}, {49, 30}, {48, 30}}, {{47, 29}, {47, 31}, {52, 25}}},
              "arrow 2 head");
}

TEST(FigureTools, ArrowReleasedAtThePressPointHasNoHead)
{
    for (FigureKind kind : {FigureKind::Arrow1, FigureKind::Arrow2}) {
        // The drag wanders to (40, 35) and comes back to the press point, so the band drawn at the
        // detour must be fully removed.
        const QImage img = drawFigure(kind, {30, 30}, {30, 30}, 1, blank(), {{40, 35}});
        EXPECT_EQ(inkCount(img), 0);
    }
}

TEST(FigureTools, RubberBandLeavesNothingBehind)
{
    const QImage picture = test::pattern(90, 70);
    for (FigureKind kind : {FigureKind::Line, FigureKind::Arrow1, FigureKind::Arrow2, FigureKind::Rectangle,
                            FigureKind::Ellipse, FigureKind::RoundRect}) {
        for (int width : {1, 2, 7}) {
            QImage img = picture;
            auto tool = makeFigureTool(kind);
            tool->press({40, 30}, DrawPen{kInk, width});
            // Some positions far off the picture edge as well.
            for (QPoint p : {QPoint(60, 50), QPoint(10, 5), QPoint(100, -20), QPoint(41, 30), QPoint(70, 66)})
                tool->move(img, p);
            // cancel restores every pixel the moves touched and reports a change, but asks for no
            // history entry.
            const ToolResult r = tool->cancel(img);
            EXPECT_TRUE(r.changed);
            EXPECT_FALSE(r.pushHistory);
            EXPECT_EQ(img, picture) << int(kind) << " width " << width;
        }
    }
}

TEST(FigureTools, CommittedFigureCoversTheLastBandExactly)
{
    // Releasing after a drag gives the same picture as a figure drawn
    // without any rubber band.
    const QImage picture = test::pattern(90, 70);
    for (FigureKind kind :
         {FigureKind::Line, FigureKind::Rectangle, FigureKind::Ellipse, FigureKind::RoundRect, FigureKind::Arrow2}) {
        for (int width : {1, 5}) {
            // The dragged version passes through (30, 60) and (80, 5) before ending at (70, 50).
            const QImage dragged = drawFigure(kind, {15, 12}, {70, 50}, width, picture, {{30, 60}, {80, 5}});
            const QImage direct = drawFigure(kind, {15, 12}, {70, 50}, width, picture);
            EXPECT_EQ(dragged, direct) << int(kind) << " width " << width;
        }
    }
}

TEST(FigureTools, WidePenCentresOnTheOutline)
{
    // A 5-pixel rectangle outline spreads two pixels to each side of the
    // 1-pixel one.
    const QImage img = drawFigure(FigureKind::Rectangle, {20, 20}, {51, 41}, 5);
    // A 1-pixel outline would lie on columns 20 and 50 and rows 20 and 40. Width 5 widens these to
    // 18..22, 48..52, 18..22 and 38..42, while (35, 30) in the middle stays clear.
    expectInk(img,
              {{{18, 30}, {22, 30}, {48, 30}, {52, 30}, {35, 18}, {35, 22}, {35, 38}, {35, 42}},
               {{17, 30}, {23, 30}, {47, 30}, {53, 30}, {35, 17}, {35, 23}, {35, 43}, {35, 30}}},
              "wide rectangle");
}

TEST(FigureTools, ConfigButtonsFollowTheArrowKind)
{
    EXPECT_TRUE(arrowConfigButtons(FigureKind::Arrow1).config1);
    EXPECT_FALSE(arrowConfigButtons(FigureKind::Arrow1).config2);
    EXPECT_TRUE(arrowConfigButtons(FigureKind::Arrow2).config2);
    EXPECT_FALSE(arrowConfigButtons(FigureKind::Arrow2).config1);
    // No other figure kind enables either arrow configuration button.
    for (FigureKind k : {FigureKind::Line, FigureKind::Rectangle, FigureKind::Ellipse, FigureKind::RoundRect}) {
        EXPECT_FALSE(arrowConfigButtons(k).config1);
        EXPECT_FALSE(arrowConfigButtons(k).config2);
    }
}

TEST(FigureTools, ThinRubberLineMatchesTheOutlinePen)
{
    // The figure line and the selection's polygon outline are the same
    // reversible line, pixel for pixel.
    const QImage picture = test::pattern(90, 70);
    for (QPoint to : {QPoint(80, 13), QPoint(3, 60), QPoint(40, 30), QPoint(41, 69), QPoint(-10, -4)}) {
        QImage viaTool = picture;
        auto tool = makeFigureTool(FigureKind::Line);
        // Black ink at width 1 mirrors OutlinePen{0xFF000000u, 1}. The end points include the
        // press point itself and one beyond the picture.
        tool->press({40, 30}, DrawPen{0xFF000000u, 1});
        tool->move(viaTool, to);
        QImage viaPen = picture;
        drawNotXorLine(viaPen, {40, 30}, to, OutlinePen{0xFF000000u, 1});
        // After a single move only the band is on the image, so equality shows that the band is
        // the same not-xor line.
        EXPECT_EQ(viaTool, viaPen) << to.x() << "," << to.y();
    }
}
