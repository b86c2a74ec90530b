/*
 * Checks CheckDatabase, which walks a database image and returns one DbProblem (an offset and a
 * message) for each broken rule. A clean image built with DbImageBuilder must give no problems,
 * and the optional visitor must see a set number of chunks of each kind. Damaged copies must each
 * give a problem at a known offset whose message holds given words. Pad inserts bytes through
 * DbEditBuffer and grows the sizes of the chunks it is given, so only the chosen rule breaks. The
 * last test shows the walk going on past a damaged chunk.
 */
#include "db/DbCheck.h"
#include "db/DbEditBuffer.h"
#include "tests/support/DbImageBuilder.h"

#include <gtest/gtest.h>

#include <map>

using namespace tldb;
using namespace dbtest;

namespace {

// Joins each problem as its offset and message, so a failed case prints everything the checker
// found.
std::string Describe(const std::vector<DbProblem>& problems) {
    std::string text;
    for (const DbProblem& p : problems)
        text += std::to_string(p.offset) + " " + p.message.toStdString() + "; ";
    return text;
}

// The raw type 4 section comes last here, after the two playlist sections. Track 1's data chunks
// begin 248 bytes in, as the cases below use, while track 2's HeaderSize is 156.
BuiltDb CleanDb() {
    return DbImageBuilder()
        .Tracks({Track(1).Title("One").Chunk(DataChunk(16, "url")),
                 Track(2).HeaderSize(156).Title("Two")})
        .Playlists({Playlist("Podcasts").RawItem(GroupHeaderItem(900, "Show")).Items({2})}, 3)
        .Playlists({Playlist("Library").Master().Items({1, 2}), Playlist("Mix").Items({2})})
        .RawSection(4, {DataChunk(200, "album")})
        .Build();
}

TEST(DbCheck, ACleanDatabaseHasNoProblemsAndEveryChunkIsVisited) {
    const BuiltDb db = CleanDb();
    std::map<ChunkKind, int> visits;
    const std::vector<DbProblem> problems =
        CheckDatabase(ByteView(db.bytes), [&](const ChunkVisit& visit) { ++visits[visit.kind]; });
    for (const DbProblem& problem : problems)
        ADD_FAILURE() << problem.offset << ": " << problem.message.toStdString();
    EXPECT_EQ(visits[ChunkKind::DatabaseHeader], 1);
    // The four sections are the tracks, the two playlist sections and the raw one.
    EXPECT_EQ(visits[ChunkKind::Section], 4);
    EXPECT_EQ(visits[ChunkKind::Track], 2);
    // The three playlists are Podcasts, Library and Mix.
    EXPECT_EQ(visits[ChunkKind::Playlist], 3);
    EXPECT_EQ(visits[ChunkKind::Item], 5);  // the group header included
    EXPECT_EQ(visits[ChunkKind::OtherMember], 1);
    // 3 track texts and 1 other, 3 titles, 3 position chunks and the group name
    EXPECT_EQ(visits[ChunkKind::DataChunk], 4 + 3 + 3 + 1);
}

// Inserts 4 stray bytes at `pos`, counted in the sizes of the chunks given.
void Pad(BuiltDb& db, qint64 pos, std::initializer_list<qint64> enclosing) {
    // Listing 0, the database header, among the enclosing chunks keeps the file's stated size
    // equal to its length. The stray bytes are then reported only inside the innermost chunk.
    DbEditBuffer buffer(db.bytes, {});
    buffer.InsertWithin(pos, "pad!", enclosing);
    db.bytes = buffer.Bytes();
}

TEST(DbCheck, ReportsEachBrokenInvariantAtItsOffset) {
    const BuiltDb db = CleanDb();
    struct Case {
        const char* name;
        std::function<void(BuiltDb&)> damage;
        qint64 offset;
        const char* words;
    };
    const qint64 track0 = db.trackStarts[0];
    const qint64 masterItem = db.itemStarts[1];
    // As the cases write them, offset 8 of the header holds its TotalSize and offset 20 its
    // section count, offset 16 of a track holds its id, and offset 24 of an item holds the track
    // id it names.
    const Case cases[] = {
        {"header TotalSize", [](BuiltDb& d) { d.SetU32(8, d.U32(8) + 1); }, 0, "file has"},
        {"bytes in a section beyond its members",
         [&](BuiltDb& d) {
             // Inserting at the start of section 1 puts the bytes at the end of section 0, after
             // its last member, so section 0's members no longer add up to its size.
             Pad(d, d.sectionStarts[1], {0, d.sectionStarts[0]});
         },
         db.sectionStarts[0], "add up"},
        {"bytes in a track beyond its data chunks",
         [&](BuiltDb& d) {
             Pad(d, d.trackStarts[1], {0, d.sectionStarts[0], d.trackStarts[0]});
         },
         track0, "add up"},
        {"duplicate track id", [&](BuiltDb& d) { d.SetU32(d.trackStarts[1] + 16, 1); },
         db.trackStarts[1], "used again"},
        {"item naming no track", [&](BuiltDb& d) { d.SetU32(masterItem + 24, 77); }, masterItem,
         "no track"},
        {"group flag without group: a track id of 0",
         [&](BuiltDb& d) { d.SetU32(masterItem + 24, 0); }, masterItem, "no track"},
        {"string size", [&](BuiltDb& d) { d.SetU32(track0 + 248 + 28, 2); }, track0 + 248,
         "StringSize"},
        {"track TotalSize past its section", [&](BuiltDb& d) { d.SetU32(track0 + 8, 0x1000000); },
         track0, "past"},
        {"more sections counted than present", [](BuiltDb& d) { d.SetU32(20, 6); }, db.bytes.size(),
         "counts 6"},
        {"fewer sections counted than present", [](BuiltDb& d) { d.SetU32(20, 3); },
         db.sectionStarts[3], "follow"},
    };
    // A case passes if any problem matches both its offset and its words, so other problems from
    // the same damage are allowed. A section count of 6 is reported at the end of the file, where
    // the missing sections would start; a count of 3 is reported at the fourth section.
    for (const Case& c : cases) {
        BuiltDb damaged = db;
        c.damage(damaged);
        const std::vector<DbProblem> problems = CheckDatabase(ByteView(damaged.bytes));
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const DbProblem& p) {
            return p.offset == c.offset && p.message.contains(QLatin1String(c.words));
        });
        EXPECT_TRUE(found) << c.name << ": " << Describe(problems);
    }
}

TEST(DbCheck, GoesOnWithTheNextChunkAfterADamagedOne) {
    BuiltDb db = CleanDb();
    db.SetU32(db.trackStarts[0] + 248 + 8, 0);  // the first track's first data chunk: size 0
    db.SetU32(db.itemStarts[2] + 24, 99);       // and, further on, an item naming no track
    const std::vector<DbProblem> problems = CheckDatabase(ByteView(db.bytes));
    ASSERT_GE(problems.size(), 2u);
    // The data chunk's problem comes first and the item's is still found, so the walk did not stop
    // at the chunk whose size is 0.
    EXPECT_EQ(problems[0].offset, db.trackStarts[0] + 248);
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [&](const DbProblem& p) { return p.offset == db.itemStarts[2]; }));
}

}  // namespace
