// Every writer on real databases written by iTunes, gtkpod and other tools:
// the checksummed one is refused untouched; on the others the writer adds no
// problem to what CheckDatabase finds, and every section that is not a track
// or playlist section (album lists, category playlists, ...) stays byte for
// byte. Skips when the fixture folder is absent.
#include "edit/AddSongToPlaylist.h"
#include "edit/AppendNewPlaylist.h"
#include "edit/DeletePlaylist.h"
#include "edit/RenamePlaylist.h"
#include "edit/RewriteSongInfo.h"
#include "edit/SetSongRating.h"
#include "edit/WritableDatabase.h"

#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/PlaylistSummaries.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/support/UntouchedSections.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

struct Subject {
    QString title;    // an ordinary playlist's title, or a made-up one
    QString trackId;  // the first track's id
};

Subject SubjectOf(const QByteArray& bytes) {
    Subject subject{QStringLiteral("No Such Playlist"), QStringLiteral("1")};
    try {
        for (const tldb::PlaylistSummary& playlist :
             tldb::ReadPlaylistSummariesFrom(tldb::ByteView(bytes))) {
            if (playlist.ordinary && playlist.hasTitle && !playlist.title.isEmpty()) {
                subject.title = playlist.title;
                break;
            }
        }
        const std::vector<tldb::SectionRef> sections = tldb::ListSections(tldb::ByteView(bytes));
        if (const auto tracks = tldb::FindTrackSection(sections)) {
            const std::vector<tldb::TrackRef> list =
                tldb::ListTracks(tldb::ByteView(bytes), *tracks);
            if (!list.empty()) subject.trackId = QString::number(list.front().trackId);
        }
    } catch (const tldb::DbError&) {
        // A damaged file: the writers are run with the defaults and must refuse it.
    }
    return subject;
}

using Run = std::function<tldb::DbStatus(const QString& file, const Subject& subject)>;

std::vector<std::pair<const char*, Run>> Writers() {
    tledit::TSongInfoType info;
    info.Title = QStringLiteral("Retitled");
    info.Artist = QStringLiteral("Someone");
    info.FileType = QStringLiteral("MPEG audio file");
    info.Location = QStringLiteral(":iPod_Control:Music:F00:ABCD.mp3");
    return {
        {"rename", [](const QString& f,
                      const Subject& s) { return tledit::RenamePlaylist(f, s.title, "Renamed"); }},
        {"rating", [](const QString& f,
                      const Subject& s) { return tledit::SetSongRating(f, s.trackId, 60); }},
        {"song info",
         [info](const QString& f, const Subject& s) {
             return tledit::RewriteSongInfo(f, s.trackId, info, 0);
         }},
        {"new playlist",
         [](const QString& f, const Subject&) {
             tledit::NewPlaylistResult result;
             return tledit::AppendNewPlaylist(f, result);
         }},
        {"add", [](const QString& f,
                   const Subject& s) { return tledit::AddSongToPlaylist(f, s.title, s.trackId); }},
        {"delete",
         [](const QString& f, const Subject& s) { return tledit::DeletePlaylist(f, s.title); }},
    };
}

TEST(WritersOnRealDatabases, RefuseOrKeepEverythingTheyDoNotEdit) {
    const QString folder = qEnvironmentVariable("TRACKLARK_REAL_FIXTURES");
    if (folder.isEmpty() || !QDir(folder).exists()) GTEST_SKIP() << "no real fixtures";
    const QStringList files = QDir(folder).entryList({"*.itdb"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QByteArray original = tldb::ReadDbFile(QDir(folder).filePath(name));
        const Subject subject = SubjectOf(original);
        const qsizetype problemsBefore = edittest::Problems(original).size();
        for (const auto& [writer, run] : Writers()) {
            SCOPED_TRACE((name + " / " + writer).toStdString());
            dbtest::TempDb file(original);
            const tldb::DbStatus status = run(file.path(), subject);
            const QByteArray after = file.ReadBack();
            if (tledit::HasChecksum(tldb::ByteView(original))) {
                EXPECT_FALSE(status.ok);
                EXPECT_EQ(after, original);
                continue;
            }
            if (!status.ok) {
                // Only a damaged file may be refused, and then it stays as it was.
                EXPECT_GT(problemsBefore, 0) << status.message.toStdString();
                EXPECT_EQ(after, original);
                continue;
            }
            EXPECT_LE(edittest::Problems(after).size(), problemsBefore);
            if (problemsBefore == 0) {
                EXPECT_EQ(dbtest::UntouchedSections(after), dbtest::UntouchedSections(original));
            }
        }
    }
}

}  // namespace
