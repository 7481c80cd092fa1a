#pragma once

namespace orvex {

// Qt frees the font configuration when the application object goes, and
// asks fontconfig for it to do so: in a run that never measured or drew a
// text, that loads and parses the whole configuration (dozens of files,
// some 6 ms) only to free it again.  Called last in such a run, this puts
// an empty configuration in its place, which is what then gets freed.
void dropUnusedFontConfiguration();

} // namespace orvex
