#include "output/FastDeflate.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

using namespace orvex;

namespace {

// Screen-like bytes: runs of repeated text between stretches of noise, so
// that libdeflate's pieces end in Huffman blocks of every shape and, for the
// noise, in stored blocks.
QByteArray mixedData(qsizetype size, std::uint32_t seed)
{
    QByteArray data;
    std::uint32_t s = seed;
    while (data.size() < size) {
        s = s * 1664525u + 1013904223u;
        if ((s >> 28) < 9)
            data.append(QByteArray("repetitive text of a screen ").repeated(int(s >> 29) + 1));
        else
            for (int i = 0; i < 300; ++i) {
                s = s * 1664525u + 1013904223u;
                data.append(char(s >> 24));
            }
    }
    data.truncate(size);
    return data;
}

QByteArray noiseData(qsizetype size)
{
    QByteArray data(size, '\0');
    std::uint32_t s = 99;
    for (char &c : data) {
        s = s * 1664525u + 1013904223u;
        c = char(s >> 24);
    }
    return data;
}

// zlib's inflate and libdeflate's decompressor must both read the joined
// stream back as the original bytes, and zlib must find the stream's end
// exactly at the end of the data (no trailing bytes, Adler-32 checked).
void expectOneStream(const QByteArray &z, const QByteArray &data)
{
    QByteArray back(data.size() + 1, '\0');
    z_stream s{};
    ASSERT_EQ(inflateInit(&s), Z_OK);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(z.constData()));
    s.avail_in = uInt(z.size());
    s.next_out = reinterpret_cast<Bytef *>(back.data());
    s.avail_out = uInt(back.size());
    const int rc = inflate(&s, Z_FINISH);
    const qsizetype produced = qsizetype(s.total_out);
    const uInt leftOver = s.avail_in;
    inflateEnd(&s);
    ASSERT_EQ(rc, Z_STREAM_END);
    EXPECT_EQ(leftOver, 0u);
    ASSERT_EQ(produced, data.size());
    EXPECT_EQ(back.left(produced), data);

    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    ASSERT_NE(d, nullptr);
    QByteArray again(data.size(), '\0');
    std::size_t in = 0, out = 0;
    const libdeflate_result r = libdeflate_zlib_decompress_ex(d, z.constData(), std::size_t(z.size()), again.data(),
                                                              std::size_t(again.size()), &in, &out);
    libdeflate_free_decompressor(d);
    EXPECT_EQ(r, LIBDEFLATE_SUCCESS);
    EXPECT_EQ(in, std::size_t(z.size()));
    EXPECT_EQ(again.left(qsizetype(out)), data);
}

} // namespace

// Many sizes and piece sizes: each piece's end falls on every bit position
// of its last byte somewhere in this table, which decides whether the empty
// stored block that joins two pieces needs a byte of its own. The stream is
// the same whichever number of threads codes it.
TEST(FastDeflate, PiecesJoinIntoOneStandardStream)
{
    for (int level = 1; level <= 9; ++level)
        for (qsizetype piece : {qsizetype(65536 + 13), qsizetype(200000)})
            for (qsizetype size : {qsizetype(600000), qsizetype(1300001)}) {
                SCOPED_TRACE(testing::Message() << "level " << level << ", pieces of " << piece << ", size " << size);
                const QByteArray data = mixedData(size, std::uint32_t(level * 31 + int(piece % 89) + int(size % 97)));
                const QByteArray z = fastZlibCompress(data.constData(), data.size(), level, 2, piece);
                expectOneStream(z, data);
                EXPECT_EQ((std::uint8_t(z[0]) * 256 + std::uint8_t(z[1])) % 31, 0);
                EXPECT_EQ(std::uint8_t(z[0]), 0x78);
                for (int threads : {1, 3, 8})
                    EXPECT_EQ(fastZlibCompress(data.constData(), data.size(), level, threads, piece), z)
                        << threads << " threads";
            }
    // The size chosen for screens.
    const QByteArray data = mixedData(2 * 1024 * 1024 + 7, 5);
    const QByteArray z = fastZlibCompress(data.constData(), data.size(), 9, 2);
    expectOneStream(z, data);
    EXPECT_EQ(fastZlibCompress(data.constData(), data.size(), 9, 1), z);
}

TEST(FastDeflate, IncompressibleAndEdgeSizes)
{
    const QByteArray noise = noiseData(1500000); // libdeflate ends these pieces with stored blocks
    for (int level : {1, 9})
        expectOneStream(fastZlibCompress(noise.constData(), noise.size(), level, 3), noise);
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(1000)}) {
        const QByteArray data = mixedData(size, 3);
        expectOneStream(fastZlibCompress(data.constData(), data.size(), 9, 2), data);
    }
}

TEST(FastDeflate, LevelZeroStoresAndLevelsNeverLoseEffort)
{
    const QByteArray data = mixedData(700000, 11);
    const QByteArray stored = fastZlibCompress(data.constData(), data.size(), 0, 2);
    expectOneStream(stored, data);
    EXPECT_GT(stored.size(), data.size());
    EXPECT_EQ(fastDeflateLevel(0), 0);
    for (int level = 2; level <= 9; ++level)
        EXPECT_GE(fastDeflateLevel(level), fastDeflateLevel(level - 1)) << level;
    EXPECT_EQ(fastDeflateLevel(42), fastDeflateLevel(9));
    EXPECT_LT(fastZlibCompress(data.constData(), data.size(), 9, 2).size(),
              fastZlibCompress(data.constData(), data.size(), 1, 2).size());
}
