#include "platform/linux/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace orvex {

void dropUnusedFontConfiguration()
{
    FcConfig *empty = FcConfigCreate();
    if (!empty)
        return;
    // The current configuration takes a reference of its own; ours goes.
    FcConfigSetCurrent(empty);
    FcConfigDestroy(empty);
}

} // namespace orvex
