#pragma once

// The one place in options/ that names where the settings record and the
// hot-key modifier bits live.
#include "base/Settings.h"
#include "output/OutputOptions.h"
#include "base/GlobalHotKeys.h"

namespace orvex {

// Where the Options dialog reads its values from and stores them back: the
// settings record, the mirror mode of captures and the writer options (of
// which it edits the four "show the format dialog" flags).  The dialog works
// on copies; it writes through these references only on OK and for the two
// changes that take effect at once.
struct OptionTargets {
    Settings &settings;
    int &flipMode;
    OutputOptions &output;
};

// A copy of everything the dialog edits.
struct OptionValues {
    Settings settings;
    int FlipMode = 0;
    bool ShowBmpOptions = true;
    bool ShowJpgOptions = true;
    bool ShowGifOptions = true;
    bool ShowPngOptions = true;

    static OptionValues from(const OptionTargets &t)
    {
        return {t.settings,
                t.flipMode,
                t.output.ShowBmpOptions,
                t.output.ShowJpgOptions,
                t.output.ShowGifOptions,
                t.output.ShowPngOptions};
    }
    void storeInto(const OptionTargets &t) const
    {
        t.settings = settings;
        t.flipMode = FlipMode;
        t.output.ShowBmpOptions = ShowBmpOptions;
        t.output.ShowJpgOptions = ShowJpgOptions;
        t.output.ShowGifOptions = ShowGifOptions;
        t.output.ShowPngOptions = ShowPngOptions;
    }

    bool operator==(const OptionValues &) const = default;
};

} // namespace orvex
