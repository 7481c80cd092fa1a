#pragma once

class QScreen;

namespace orvex {

// The pixels per inch our windows size themselves by (96 at scale 1), read
// from `screen`, or the primary screen when none is given; 96 without one.
int screenPpi(const QScreen *screen = nullptr);

} // namespace orvex
