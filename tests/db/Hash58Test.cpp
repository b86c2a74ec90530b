// hash58 on its own: GUID texts, what the checksum covers and what it leaves
// out, and refusals. That the checksum is the one the device expects is
// checked against libgpod in the interop tests.
#include "db/DbError.h"
#include "db/Hash58.h"

#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

namespace {

using dbtest::DbImageBuilder;
using dbtest::Playlist;
using dbtest::Track;

const QByteArray kGuid = QByteArray::fromHex("000A27001A2B3C4D");

QByteArray Database(quint32 headerSize = 188) {
    return DbImageBuilder()
        .HeaderSize(headerSize)
        .Tracks({Track(5).Title("a"), Track(7).Title("b")})
        .Playlists({Playlist("iPod").Master().Items({5, 7})}, 2)
        .Build()
        .bytes;
}

TEST(ParseFirewireGuid, AcceptsTheDeviceFilesSpellingsOnly) {
    const struct {
        const char* text;
        const char* hex;  // nullptr: refused
    } cases[] = {
        {"0x000A27001A2B3C4D", "000A27001A2B3C4D"},
        {"000a27001a2b3c4d", "000A27001A2B3C4D"},
        {" 0X000A27001A2B3C4D\r", "000A27001A2B3C4D"},
        {"0x00112233445566778899AABBCCDDEEFF00112233", "00112233445566778899AABBCCDDEEFF00112233"},
        {"0x0011223344556677889", nullptr},                         // odd digit count
        {"0x00112233445566", nullptr},                              // 7 bytes: too few
        {"0x000A27001A2B3C4G", nullptr},                            // not hex
        {"0x00112233445566778899AABBCCDDEEFF0011223344", nullptr},  // 21 bytes
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QByteArray> guid = tldb::ParseFirewireGuid(QString::fromLatin1(c.text));
        if (!c.hex) {
            EXPECT_FALSE(guid) << c.text;
        } else {
            ASSERT_TRUE(guid) << c.text;
            EXPECT_EQ(guid->toHex().toUpper(), QByteArray(c.hex)) << c.text;
        }
    }
}

TEST(Hash58, ChangesOnlyTheSchemeFieldAndTheChecksum) {
    const QByteArray original = Database();
    QByteArray sealed = original;
    tldb::WriteHash58(sealed, kGuid);

    ASSERT_EQ(sealed.size(), original.size());
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        const bool inFields = i == 0x30 || i == 0x31 || (i >= 0x58 && i < 0x6C);
        if (!inFields) {
            ASSERT_EQ(sealed[i], original[i]) << "offset " << i;
        }
    }
    EXPECT_EQ(sealed[0x30], 1);
    EXPECT_EQ(sealed.mid(0x58, 20), tldb::ComputeHash58(original, kGuid));
    EXPECT_TRUE(tldb::HasValidHash58(sealed, kGuid));
}

TEST(Hash58, CoversEveryByteButTheFieldsTheDeviceLeavesOut) {
    QByteArray sealed = Database();
    tldb::WriteHash58(sealed, kGuid);
    const struct {
        qint64 offset;
        bool stillValid;
    } cases[] = {
        {0x18, true},                  // database id
        {0x1F, true},  {0x32, true},   // the 20 bytes behind the scheme field
        {0x45, true},  {0x10, false},  // version
        {0x46, false},                 // first byte behind the left-out range
        {0x6C, false},                 // first byte behind the checksum
        {-1, false},                   // the last byte of the file
    };
    for (const auto& c : cases) {
        QByteArray changed = sealed;
        const qint64 at = c.offset < 0 ? changed.size() - 1 : c.offset;
        changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        EXPECT_EQ(tldb::HasValidHash58(changed, kGuid), c.stillValid) << "offset " << at;
    }
    EXPECT_FALSE(tldb::HasValidHash58(sealed, QByteArray::fromHex("000A27001A2B3C4E")));
    // Only the first 8 GUID bytes key it.
    EXPECT_TRUE(tldb::HasValidHash58(sealed, kGuid + QByteArray::fromHex("FFFF")));
}

TEST(Hash58, GuidBytesOfZeroStillGiveAKey) {
    // A pair with a 0 byte counts as 1 rather than 0.
    const QByteArray zeros = QByteArray::fromHex("0000000000000000");
    const QByteArray mixed = QByteArray::fromHex("00FF00FF00FF00FF");
    EXPECT_EQ(tldb::Hash58Key(zeros).size(), 20);
    EXPECT_EQ(tldb::Hash58Key(zeros), tldb::Hash58Key(mixed));
    EXPECT_NE(tldb::Hash58Key(zeros), tldb::Hash58Key(kGuid));
}

TEST(Hash58, RefusesAHeaderWithoutRoomAndAShortGuid) {
    QByteArray shortHeader = Database(104);
    const QByteArray before = shortHeader;
    EXPECT_THROW(tldb::WriteHash58(shortHeader, kGuid), tldb::DbError);
    EXPECT_EQ(shortHeader, before);
    QByteArray database = Database();
    EXPECT_THROW(tldb::WriteHash58(database, QByteArray::fromHex("000A27001A2B3C")), tldb::DbError);
    EXPECT_FALSE(tldb::HasValidHash58(QByteArray(64, '\0'), kGuid));
}

}  // namespace
