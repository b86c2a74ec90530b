// The chunk-writing vocabulary: byte order, nesting and the TotalSize a chunk
// comes to hold, checked against bytes written out by hand.
#include "db/ChunkWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tldb::ChunkMark;
using tldb::ChunkWriter;

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

TEST(ChunkWriter, AppendsLittleEndianIntegersTagsZerosAndTexts) {
    ChunkWriter writer;
    writer.AppendU8(0x01);
    writer.AppendU16(0x0302);
    writer.AppendU32(0x07060504);
    writer.AppendU64(0x0F0E0D0C0B0A0908ull);
    const std::vector<quint32> many{0x11, 0x2233};
    writer.AppendU32s(many);
    writer.AppendTag("mhit");
    writer.AppendZeros(3);
    writer.AppendBytes(QByteArrayView("xy", 2));
    writer.AppendUtf16Text(QString::fromUtf8("a\xC3\xA9"));  // "aé"
    EXPECT_EQ(writer.Take(), Hex("01"
                                 "0203"
                                 "04050607"
                                 "08090a0b0c0d0e0f"
                                 "11000000"
                                 "33220000"
                                 "6d686974"
                                 "000000"
                                 "7879"
                                 "6100e900"));
}

TEST(ChunkWriter, NestedChunksCloseWithWhatTheyHold) {
    ChunkWriter writer;
    writer.AppendTag("pre!");  // a chunk need not start at 0
    const ChunkMark outer = writer.Open("mhyp", 16);
    writer.SetU32(outer, 12, 0xAABBCCDD);
    const ChunkMark inner = writer.Open("mhod", 12, 14);
    writer.SetU8(inner, 13, 0x7F);
    writer.AppendU16(0xBEEF);
    writer.Close(inner);
    writer.Close(outer);
    EXPECT_EQ(writer.Take(), Hex("70726521"
                                 "6d687970"
                                 "10000000"
                                 "20000000"
                                 "ddccbbaa"  // 16 + 16 bytes
                                 "6d686f64"
                                 "0c000000"
                                 "10000000"
                                 "007f"
                                 "efbe"));
}

TEST(ChunkWriter, OpenOverKeepsCarriedBytesAndStampsTagAndHeaderSize) {
    ChunkWriter writer;
    const QByteArray old = Hex("0102030405060708090a0b0c0d0e");
    const ChunkMark chunk = writer.OpenOver(old, "mhod", 24, 16);
    EXPECT_EQ(writer.U16(chunk, 12), 0x0E0D);
    writer.SetBytes(chunk, 14, QByteArrayView("\x33", 1));
    writer.Close(chunk);
    // Tag and HeaderSize replace the carried bytes 0..7, TotalSize 8..11;
    // 14 carried bytes, then zeros to 16.
    EXPECT_EQ(writer.Written(), Hex("6d686f64"
                                    "18000000"
                                    "10000000"
                                    "0d0e"
                                    "3300"));
    EXPECT_EQ(writer.Size(), 16);
}

TEST(ChunkWriter, StringDataChunkIsTheOneTheReadersExpect) {
    EXPECT_EQ(tldb::BuildStringDataChunk(4, QStringLiteral("Ab")), Hex("6d686f64"
                                                                       "18000000"
                                                                       "2c000000"
                                                                       "04000000"
                                                                       "00000000"
                                                                       "00000000"
                                                                       "01000000"
                                                                       "04000000"
                                                                       "01000000"
                                                                       "00000000"
                                                                       "41006200"));
}

}  // namespace
