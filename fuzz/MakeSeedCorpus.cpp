// Writes the seed corpus of the reader fuzzer: small databases from the test
// image builder, each showing one shape the readers must handle, plus a few
// damaged and truncated ones. Run once and commit the output:
//   build-fuzz/bin/fuzz_make_corpus fuzz/corpus
#include "tests/support/DbImageBuilder.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <utility>
#include <vector>

using namespace dbtest;

namespace {

using Seed = std::pair<const char*, QByteArray>;

// Every seed track shares artist, album, file type, location, size and rating; only the id and
// title differ.
Track Song(quint32 id, const char* title) {
    return Track(id)
        .Title(QString::fromUtf8(title))
        .Artist(QStringLiteral("Artist"))
        .Album(QStringLiteral("Album"))
        .FileType(QStringLiteral("MPEG audio file"))
        .Location(QStringLiteral(":iPod_Control:Music:F00:A.mp3"))
        .FileSize(1000)
        .Rating(60);
}

// Two tracks, 52 and 53, a master playlist holding both and a second playlist holding 53.
// AddDamage builds every damaged seed from this image, using the starts it records.
BuiltDb Basic() {
    return DbImageBuilder()
        .Tracks({Song(52, "One"), Song(53, "Two")})
        .Playlists({Playlist(QStringLiteral("iPod")).Master().Items({52, 53}),
                    Playlist(QStringLiteral("Mix")).Items({53})})
        .Build();
}

void AddShapes(std::vector<Seed>& seeds) {
    seeds.emplace_back("basic", Basic().bytes);
    // A builder given neither tracks nor playlists.
    seeds.emplace_back("empty", DbImageBuilder().Build().bytes);
    // An explicitly empty track list, with a master playlist that holds no items.
    seeds.emplace_back("no_tracks", DbImageBuilder()
                                        .Tracks({})
                                        .Playlists({Playlist(QStringLiteral("iPod")).Master()})
                                        .Build()
                                        .bytes);
    // One track and no playlists.
    seeds.emplace_back("tracks_only", DbImageBuilder().Tracks({Song(1, "Solo")}).Build().bytes);
    // Every text setter once, in an order unlike the one SongTextChunks writes, plus a
    // seventh-type text set through the generic Text call.
    seeds.emplace_back("texts_all_types", DbImageBuilder()
                                              .Tracks({Track(7)
                                                           .Title(QStringLiteral("T"))
                                                           .Location(QStringLiteral(":L"))
                                                           .Album(QStringLiteral("Al"))
                                                           .Artist(QStringLiteral("Ar"))
                                                           .Genre(QStringLiteral("G"))
                                                           .FileType(QStringLiteral("F"))
                                                           .Comment(QStringLiteral("C"))
                                                           .Composer(QStringLiteral("Co"))
                                                           .Text(7, QStringLiteral("other"))})
                                              .Build()
                                              .bytes);
    // Mixes one UTF-8 text chunk, a title made of characters outside the BMP, and a raw UTF-16
    // chunk whose bytes are given directly.
    seeds.emplace_back(
        "utf8_and_non_bmp",
        DbImageBuilder()
            .Tracks({Track(9)
                         .Utf8Text(1, QStringLiteral("Ünï 東京"))
                         .Title(QStringLiteral("𝄞🎵"))
                         .Chunk(RawUtf16StringChunk(3, QByteArray("\x00\xd8\x41\x00", 4)))})
            .Build()
            .bytes);
    // Data chunks of types 15, 16, 17 and 32 around the title, one of them with an empty payload.
    seeds.emplace_back("skipped_types",
                       DbImageBuilder()
                           .Tracks({Track(3)
                                        .Chunk(DataChunk(15, QByteArray(12, 'x')))
                                        .Title(QStringLiteral("a"))
                                        .Chunk(DataChunk(16, QByteArray(4, 'y')))
                                        .Chunk(DataChunk(17, {}))
                                        .Chunk(DataChunk(32, QByteArray(20, 'z')))})
                           .Build()
                           .bytes);
    // Tracks with explicit header sizes of 160 and 40 bytes, both listed by the master playlist.
    seeds.emplace_back(
        "short_track_header",
        DbImageBuilder()
            .Tracks({Song(4, "Short").HeaderSize(160), Song(5, "Min").HeaderSize(40)})
            .Playlists({Playlist(QStringLiteral("iPod")).Master().Items({4, 5})})
            .Build()
            .bytes);
    // A master playlist with an index chunk, a playlist with two extra data chunks, an untitled
    // one, and two playlists both titled "Mix" with different items.
    seeds.emplace_back("playlist_kinds",
                       DbImageBuilder()
                           .Tracks({Song(52, "One"), Song(53, "Two")})
                           .Playlists({Playlist(QStringLiteral("iPod"))
                                           .Master()
                                           .Chunk(IndexChunk(3, {0, 1}))
                                           .Items({52, 53}),
                                       Playlist(QStringLiteral("Three chunks"))
                                           .Chunk(DataChunk(100, QByteArray(20, 0)))
                                           .Chunk(DataChunk(50, QByteArray(8, 1)))
                                           .Items({52}),
                                       Playlist::Untitled().Items({53}),
                                       Playlist(QStringLiteral("Mix")).Items({53, 52}),
                                       Playlist(QStringLiteral("Mix")).Items({52})})
                           .Build()
                           .bytes);
    // The same two tracks in two playlist sections. The first section, built with the extra
    // argument 3, puts a group header item before the items.
    seeds.emplace_back("podcast_groups",
                       DbImageBuilder()
                           .Tracks({Song(52, "Ep1"), Song(53, "Ep2")})
                           .Playlists({Playlist(QStringLiteral("iPod")).Master().Items({52, 53}),
                                       Playlist(QStringLiteral("Podcasts"))
                                           .RawItem(GroupHeaderItem(60, QStringLiteral("Show")))
                                           .Items({52, 53})},
                                      3)
                           .Playlists({Playlist(QStringLiteral("iPod")).Master().Items({52, 53}),
                                       Playlist(QStringLiteral("Podcasts")).Items({52, 53})})
                           .Build()
                           .bytes);
    // An empty raw section ahead of the tracks, then three playlist sections: one built with
    // argument 3, one with the default and one with 5.
    seeds.emplace_back("itunes_order_41325",
                       DbImageBuilder()
                           .RawSection(4, {})
                           .Tracks({Song(186, "A")})
                           .Playlists({Playlist(QStringLiteral("IPOD")).Master().Items({186})}, 3)
                           .Playlists({Playlist(QStringLiteral("IPOD")).Master().Items({186})})
                           .Playlists({Playlist(QStringLiteral("Smart"))}, 5)
                           .Build()
                           .bytes);
    // Synthetic images go in as the builder returns them, with no BuiltDb wrapper.
    seeds.emplace_back("synthetic_1", BuildSyntheticDatabase(1));
    seeds.emplace_back("synthetic_3", BuildSyntheticDatabase(3, 7));
}

void AddDamage(std::vector<Seed>& seeds) {
    BuiltDb db = Basic();
    // Each change works on a fresh copy of `db`, so the damage never accumulates. Every damaged
    // seed differs from Basic by its own change alone.
    const auto damaged = [&](const char* name, auto&& change) {
        BuiltDb copy = db;
        change(copy);
        seeds.emplace_back(name, copy.bytes);
    };
    // Each change writes one 32-bit value at an offset from the image's start or from a start the
    // builder recorded. The seed's name states the damage it is meant to make.
    damaged("bad_total_size", [](BuiltDb& d) { d.SetU32(8, d.U32(8) + 4); });
    // This offset is read from the image itself: the first section's start plus the value stored 4
    // bytes into it, plus 8.
    damaged("bad_track_count", [](BuiltDb& d) {
        d.SetU32(d.sectionStarts[0] + d.U32(d.sectionStarts[0] + 4) + 8, 3);
    });
    damaged("huge_section_count", [](BuiltDb& d) { d.SetU32(20, 0xffffffffu); });
    // Writes 52, the id Basic gives its first track, into the second track's chunk.
    damaged("duplicate_ids", [](BuiltDb& d) { d.SetU32(d.trackStarts[1] + 16, 52); });
    // 999 is neither of Basic's track ids, 52 and 53.
    damaged("dangling_item", [](BuiltDb& d) { d.SetU32(d.itemStarts[0] + 24, 999); });
    damaged("zero_track_size", [](BuiltDb& d) { d.SetU32(d.trackStarts[0] + 8, 0); });
    damaged("huge_string_size",
            [](BuiltDb& d) { d.SetU32(d.trackStarts[0] + 248 + 28, 0x7ffffff0u); });
    damaged("item_header_small", [](BuiltDb& d) { d.SetU32(d.itemStarts[0] + 4, 8); });
    damaged("playlist_data_count_big",
            [](BuiltDb& d) { d.SetU32(d.playlistStarts[1] + 12, 1000); });
    damaged("section_header_zero", [](BuiltDb& d) { d.SetU32(d.sectionStarts[1] + 4, 0); });
    // These cut Basic 100 bytes into its second track, 30 bytes into its second item and after its
    // first 30 bytes. The last cuts a two-track synthetic image to 1500 bytes.
    seeds.emplace_back("truncated_mid_track", db.bytes.left(db.trackStarts[1] + 100));
    seeds.emplace_back("truncated_mid_item", db.bytes.left(db.itemStarts[1] + 30));
    seeds.emplace_back("truncated_header", db.bytes.left(30));
    seeds.emplace_back("truncated_synthetic", BuildSyntheticDatabase(2).left(1500));
}

}  // namespace

// Exits with 64 on a wrong argument count. Exits with 2 when the folder cannot be made or any seed
// file fails to open or be written in full.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus OUTPUT_FOLDER\n");
        return 64;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the output folder itself and any missing parents.
    if (!out.mkpath(QStringLiteral("."))) return 2;
    std::vector<Seed> seeds;
    AddShapes(seeds);
    AddDamage(seeds);
    for (const auto& [name, bytes] : seeds) {
        // Each seed becomes NAME.itdb, replacing a file of that name from an earlier run.
        QFile file(out.filePath(QString::fromLatin1(name) + QStringLiteral(".itdb")));
        // The loop stops at the first failure, so files already written stay behind.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 2;
    }
    std::printf("%zu seeds written\n", seeds.size());
    return 0;
}
