#pragma once

#include <QString>

namespace orvex {

struct Settings;

// The text of a modifier sum (Alt 1, Ctrl 2, Shift 4): 1 "Alt+", 2 "Ctrl+",
// 3 "Alt+Ctrl+", ... 7 "Alt+Ctrl+Shift+"; any other value none.
QString hunterModifierText(int modifiers);

// The finish key of a hunt, as stored for the fourth hot key: the first
// character of its name ('A'..'Z', else 0 for no usable key) and its
// modifier bits (the three the settings know).
struct HunterFinishKey {
    int key = 0;
    unsigned modifiers = 0;
    // The combination as the user reads it: modifier text + key character.
    QString text;
};
HunterFinishKey hunterFinishKey(const Settings &settings);

// The window's captions.
QString hunterCaption();                                  // idle
QString hunterCaptionHunting(const HunterFinishKey &key); // "Hunter - to finish Ctrl+H"
QString hunterCaptionMouse();                             // "Hunter - Up button to finish"
// The error when another program holds the finish key.
QString hunterRefusalMessage(const HunterFinishKey &key);
// The status bar: the view's size, "200 x 160".
QString hunterSizeText(int width, int height);

} // namespace orvex
