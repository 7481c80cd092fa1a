/*
 * Entry point for libFuzzer: each input goes unchanged into a QByteArray for the icon reader body.
 */
#include "ReaderFuzzBodies.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    orvex::fuzz::iconReader(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
