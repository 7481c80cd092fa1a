#pragma once

#include <QStringList>
#include <array>
#include <cstdint>

namespace orvex {

// The ten pages in tree order: the node's text, the page's object name and
// the picture of its node.
struct OptionPage {
    const char *node;
    const char *page;
    const char *icon;
};
constexpr int kOptionPageCount = 10;
extern const std::array<OptionPage, kOptionPageCount> kOptionPages;

// One row of the "HotKeys" page.  Rows are listed as the page shows them,
// which is not the order of the hot keys' numbers.
struct HotKeyRowSpec {
    const char *label;
    const char *alt; // object names of the three check boxes and the list
    const char *ctrl;
    const char *shift;
    const char *combo;
    int hotKey;                    // 1..6
    bool printScreen;              // the list starts with "PrintScrn"
    unsigned printScreenModifiers; // what choosing "PrintScrn" forces
};
constexpr int kHotKeyRowCount = 6;
extern const std::array<HotKeyRowSpec, kHotKeyRowCount> kHotKeyRows;

inline const QString kPrintScrnEntry = QStringLiteral("PrintScrn");

// The entries of a row's key list: "PrintScrn" (capture rows only), then
// "A" .. "Z".
QStringList hotKeyChoices(bool printScreen);

// One entry of a menu list and the bit of MenuItemShown it shows; -1 for
// the general menu's "Options" and "Exit", which are always shown.
struct MenuListEntry {
    const char *text;
    int bit;
};
constexpr int kGeneralMenuCount = 15;
constexpr int kCaptureMenuCount = 12;
extern const std::array<MenuListEntry, kGeneralMenuCount> kGeneralMenuList;
extern const std::array<MenuListEntry, kCaptureMenuCount> kCaptureMenuList;

using GeneralMenuChecks = std::array<bool, kGeneralMenuCount>;
using CaptureMenuChecks = std::array<bool, kCaptureMenuCount>;

GeneralMenuChecks generalMenuChecks(std::uint32_t menuItemShown);
CaptureMenuChecks captureMenuChecks(std::uint32_t menuItemShown);
// MenuItemShown from both lists: bits 0 to 22, 24 and 25; bit 23 and the
// bits above 25 are 0.
std::uint32_t menuItemShownFromChecks(const GeneralMenuChecks &general, const CaptureMenuChecks &capture);

// The frame styles of the "Style:" list, in the order of FrameStyle.
extern const std::array<const char *, 5> kFrameStyleNames;

} // namespace orvex
