/*
 * Rounds the screen's logical DPI; without any screen, or when the rounded value is not positive,
 * gives 96.
 */
#include "base/ScreenPpi.h"

#include <QGuiApplication>
#include <QScreen>

namespace orvex {

int screenPpi(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    return ppi > 0 ? ppi : 96;
}

} // namespace orvex
