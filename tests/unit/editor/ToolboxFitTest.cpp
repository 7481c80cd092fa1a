#include "editor/ToolboxFit.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

// The toolbox asks for 114 x 152 collapsed and 114 x 468 expanded at 96 PPI
// (twice that at 192); its frame starts 20 pixels in from the screen's corner.
const QSize kCollapsed(114, 152), kExpanded(114, 468);
constexpr int kBar = 15;

} // namespace

TEST(ToolboxFitRule, SizeAndPlaceOnEachScreen)
{
    const struct {
        const char *screen;
        QSize asked;
        QPoint at;
        QRect available;
        int bar; // 0 while collapsed
        ToolboxBounds want;
    } cases[] = {
        // Full HD with a 40-pixel taskbar: everything fits, nothing moves.
        {"full HD, collapsed", kCollapsed, {20, 20}, {0, 0, 1920, 1040}, 0, {kCollapsed, {20, 20}}},
        {"full HD, expanded", kExpanded, {20, 20}, {0, 0, 1920, 1040}, kBar, {kExpanded, {20, 20}}},
        {"full HD, dragged past the bottom",
         kExpanded,
         {1850, 900},
         {0, 0, 1920, 1040},
         kBar,
         {kExpanded, {1806, 572}}},
        // 1440 x 900 at scale 2 leaves 720 x 437 above the taskbar.
        {"scale 2, collapsed", kCollapsed, {20, 20}, {0, 0, 720, 437}, 0, {kCollapsed, {20, 20}}},
        {"scale 2, expanded", kExpanded, {20, 20}, {0, 0, 720, 437}, kBar, {{114 + kBar, 437}, {20, 0}}},
        // Lower than the expanded toolbox at scale 1 (a 1024 x 440 strip with
        // its free area starting below a top panel).
        {"low screen, expanded", kExpanded, {20, 20}, {0, 32, 1024, 408}, kBar, {{114 + kBar, 408}, {20, 32}}},
        {"low screen, collapsed", kCollapsed, {20, 20}, {0, 32, 1024, 408}, 0, {kCollapsed, {20, 32}}},
        // Exactly as high as the free area: no scroll bar is needed.
        {"exact height", kExpanded, {0, 0}, {0, 0, 800, 468}, kBar, {kExpanded, {0, 0}}},
        // A second screen right of the first: the frame stays on it.
        {"second screen", kExpanded, {1900, 20}, {1920, 0, 1280, 984}, kBar, {kExpanded, {1920, 20}}},
        // No screen known (before the first show): left alone.
        {"no screen", kExpanded, {20, 20}, {}, kBar, {kExpanded, {20, 20}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fitToolbox(c.asked, c.at, c.available, c.bar), c.want) << c.screen;
}
