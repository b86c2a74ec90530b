/*
 * Damages a built sample database in three ways (cutting it short, overwriting single size and
 * count fields, and changing random bytes) and checks that the readers then either succeed or
 * throw a DbError of the Damaged kind. RunReaders is the one path every case goes through. It runs
 * CheckDatabase first, then the track, playlist-title and playlist-item readers, all on the same
 * bytes. The sample lays out four sections: a raw type 4 section, the tracks, and two playlist
 * sections. Offsets are therefore taken from the starts that BuiltDb records. For empty and tiny
 * files, the path-based readers are checked through the status they return.
 */
#include "db/CatalogueReaders.h"
#include "db/DbCheck.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

#include <set>

using namespace tldb;
using namespace dbtest;

namespace {

// Track 2's HeaderSize of 160 is what lets the size-and-count test place its first data chunk at
// track + 160. Track 1 carries an extra data chunk of 30 zero bytes beside its title and file
// type.
BuiltDb SampleDb() {
    return DbImageBuilder()
        .RawSection(4, {DataChunk(200, "album")})
        .Tracks({Track(1)
                     .Title("One")
                     .Chunk(DataChunk(17, QByteArray(30, '\0')))
                     .FileType("MPEG audio file"),
                 Track(2).HeaderSize(160).Title("Two").Artist("B"), Track(3).Utf8Text(1, "Three")})
        .Playlists({Playlist("Podcasts").RawItem(GroupHeaderItem(900, "Show")).Items({3})}, 3)
        .Playlists({Playlist("Library").Master().Chunk(IndexChunk(3, {0, 1, 2})).Items({1, 2, 3}),
                    Playlist("Mix").Items({2})})
        .Build();
}

// Runs every reader over the bytes in memory. Returns the error of the first
// one that fails, or none; anything but a DbError escapes and fails the test.
std::optional<DbError> RunReaders(ByteView bytes) {
    CheckDatabase(bytes);  // reports, never throws
    // Only DbError is caught, so any other exception fails the test. The first reader to throw
    // also stops the later ones from running.
    try {
        ReadTrackListFrom(bytes);
        ReadPlaylistTitlesFrom(bytes);
        ReadPlaylistItemsFrom(bytes, "Library");
    } catch (const DbError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(DamagedFiles, EveryTruncationEndsInTheErrorUnlessItFallsBetweenSections) {
    const BuiltDb db = SampleDb();
    std::set<qint64> sectionBoundaries(db.sectionStarts.begin(), db.sectionStarts.end());
    sectionBoundaries.insert(db.bytes.size());
    // Every length from 0 up to one short of the whole file is tried. This covers cuts inside the
    // database header, inside each section, and exactly at each section start.
    for (qint64 length = 0; length < db.bytes.size(); ++length) {
        const std::optional<DbError> error = RunReaders(ByteView(db.bytes.constData(), length));
        if (sectionBoundaries.count(length)) {
            // The header counts more sections than the file holds: read as far as they go.
            EXPECT_FALSE(error) << "cut at " << length;
        } else {
            ASSERT_TRUE(error) << "cut at " << length;
            EXPECT_EQ(error->kind(), DbErrorKind::Damaged);
            // The message has to name an offset, so that a refusal points at where the damage
            // lies.
            EXPECT_TRUE(error->message().contains(QStringLiteral("offset")))
                << error->message().toStdString();
        }
    }
}

TEST(DamagedFiles, ABadSizeOrCountIsAnErrorNamingTheChunk) {
    const BuiltDb db = SampleDb();
    // trackStarts[1] is track 2, whose 160-byte header puts its first data chunk at track + 160.
    // sectionStarts[1] is the track section and sectionStarts[3] the last playlist section; each
    // has its list header 96 bytes in.
    const qint64 track = db.trackStarts[1];
    const qint64 playlist = db.playlistStarts[1];  // "Library" in section 2
    const qint64 trackList = db.sectionStarts[1] + 96;
    const qint64 playlistList = db.sectionStarts[3] + 96;
    const qint64 firstData = track + 160;
    const qint64 item = db.itemStarts[2];  // the master playlist's first item
    struct Case {
        const char* name;
        qint64 field;
        quint32 value;
        qint64 namedOffset;
    };
    // As the cases write them, offsets 4 and 8 of a chunk hold HeaderSize and TotalSize, and
    // offset 28 of a data chunk holds its text length. The counts sit at offsets that differ by
    // chunk: 12 in a track, 8 in a list header, 16 in a playlist. A count that is too big is named
    // at a member it reaches, not at the chunk holding the count: the huge DataCount names
    // firstData, and the huge TrackCount names the first track.
    const Case cases[] = {
        {"track TotalSize 0", track + 8, 0, track},
        {"track HeaderSize 0", track + 4, 0, track},
        {"track header shorter than its fields", track + 4, 20, track},
        {"track TotalSize smaller than its header", track + 8, 100, track},
        {"track reaching past its section", track + 8, 0x100000, track},
        {"data chunk TotalSize 0", firstData + 8, 0, firstData},
        {"data chunk reaching past its track", firstData + 8, 5000, firstData},
        {"text longer than its data chunk", firstData + 28, 1000, firstData},
        {"huge DataCount", track + 12, 0xFFFFFFFF, firstData},
        {"huge TrackCount", trackList + 8, 0xFFFFFFFF, db.trackStarts[0]},
        {"huge PlaylistCount", playlistList + 8, 0x40000000, db.playlistStarts[1]},
        {"huge ItemCount", playlist + 16, 0xFFFFFFF0, -1},
        {"playlist TotalSize 0", playlist + 8, 0, playlist},
        {"item TotalSize 0", item + 8, 0, item},
        {"section TotalSize 0", db.sectionStarts[2] + 8, 0, db.sectionStarts[2]},
        {"section reaching past the file", db.sectionStarts[3] + 8, 0x7FFFFFFF,
         db.sectionStarts[3]},
        {"list header past its section", trackList + 4, 0x10000000, trackList},
        {"database HeaderSize past the file", 4, 0x10000000, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from its own copy, so exactly one field differs from the sample.
        BuiltDb broken = db;
        broken.SetU32(c.field, c.value);
        const std::optional<DbError> error = RunReaders(ByteView(broken.bytes));
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->kind(), DbErrorKind::Damaged) << c.name;
        // A namedOffset of -1 leaves the offset unchecked, as for the huge ItemCount.
        if (c.namedOffset >= 0) {
            EXPECT_EQ(error->offset(), c.namedOffset)
                << c.name << ": " << error->message().toStdString();
        }
    }
}

TEST(DamagedFiles, DamageBehindTheSectionsAReaderNeedsDoesNotStopIt) {
    BuiltDb db = SampleDb();
    db.SetU32(db.sectionStarts[3] + 8,
              0x7FFFFFFF);  // the last section, type 2, reaches past the file
    TrackList tracks;
    // The track reader still returns all three songs, because the damage lies in the last section,
    // behind the tracks in section 1. The playlist title reader, which needs that section, throws.
    EXPECT_NO_THROW(tracks = ReadTrackListFrom(ByteView(db.bytes)));
    EXPECT_EQ(tracks.songs.size(), 3u);
    EXPECT_THROW(ReadPlaylistTitlesFrom(ByteView(db.bytes)), DbError);
}

TEST(DamagedFiles, EmptyAndTinyFilesAreErrorsToo) {
    // Zero, 10 and 48 bytes are each refused in memory. Written to a temporary file, they also
    // make each of the three path readers return a false status of the Damaged kind.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(10, '\0'), QByteArray(48, '\0')}) {
        EXPECT_TRUE(RunReaders(ByteView(bytes))) << bytes.size();
        TempDb file(bytes);
        for (const DbStatus& status :
             {ReadTrackList(file.path()).status(), ReadPlaylistTitles(file.path()).status(),
              ReadPlaylistItems(file.path(), "Library").status()}) {
            EXPECT_FALSE(status) << bytes.size();
            EXPECT_EQ(status.kind, DbErrorKind::Damaged) << bytes.size();
        }
    }
}

TEST(DamagedFiles, RandomCorruptionNeverEscapesAsAnythingButTheError) {
    const BuiltDb db = SampleDb();
    // A fixed seed makes all 3000 rounds produce the same bytes on every run, so a failing round
    // number can be replayed.
    quint32 state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low 8 bits are dropped because, in a generator modulo 2^32, the lowest bits repeat
        // with the shortest periods.
        return state >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = db.bytes;
        // One to four bytes change per round, each set to 0, 0xFF or a random value in about equal
        // shares.
        for (int flips = 1 + next() % 4; flips > 0; --flips) {
            const qint64 pos = next() % bytes.size();
            // Mostly small values and all-ones, the ones that break sizes and counts.
            const quint32 kind = next() % 3;
            bytes[pos] = static_cast<char>(kind == 0 ? 0 : kind == 1 ? 0xFF : next());
        }
        // Any outcome but a crash, a hang or a foreign exception; a refusal is
        // always the damaged kind (the bytes are in memory: no I/O to fail).
        if (const std::optional<DbError> error = RunReaders(ByteView(bytes))) {
            EXPECT_EQ(error->kind(), DbErrorKind::Damaged) << "round " << round;
        }
    }
}

}  // namespace
