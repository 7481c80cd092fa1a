#pragma once

#include <cstdint>

namespace orvex {

// PNG row filters for 3 bytes per pixel: the five standard filters, and the
// choice among them for one row.
enum PngFilterType : std::uint8_t { FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth };

// Writes the filter byte and the filtered row into out (1 + rowBytes bytes).
// prev is the row above (all zero for the first row of an image or pass).
void filterRowAdaptive(const std::uint8_t *cur, const std::uint8_t *prev, int rowBytes, std::uint8_t *out,
                       std::uint8_t *scratch);

// One given filter; used by tests and the adaptive choice.
void filterRow(PngFilterType type, const std::uint8_t *cur, const std::uint8_t *prev, int rowBytes, std::uint8_t *out);

} // namespace orvex
