// Songs added with `tracklark-db add` to a database libgpod wrote, read back by
// libgpod: texts, sizes, lengths, bit rates, sample rates, playlist
// memberships, and a music file on the device behind every location.
#include "tests/interop/support/GpodReader.h"
#include "tests/interop/support/GpodWriter.h"

#include "platform/ProgramFolder.h"

#include "tests/support/PcmWav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace gpodtest;

namespace {

// Waits up to 120 seconds; success needs a normal exit with code 0, so a timeout, crash or failed
// start gives false; when out is given it receives standard output followed by standard error, for
// failure messages.
bool RunProgram(const QString& program, const QStringList& arguments, QByteArray* out = nullptr) {
    QProcess process;
    process.start(program, arguments);
    const bool ok = process.waitForFinished(120000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (out) *out = process.readAllStandardOutput() + process.readAllStandardError();
    return ok;
}

// The device file a location names, each step matched ignoring letter case.
QString DeviceFileOf(const QString& root, const QString& location) {
    // Example: ":iPod_Control:Music:F00:OLDS.mp3" becomes "/iPod_Control/Music/F00/OLDS.mp3", and
    // mid(1) drops the leading slash so the rest is resolved under root.
    QString relative = location;
    relative.replace(u':', u'/');
    return platform::ResolvePathIgnoringCase(root, relative.mid(1));
}

// Returns the first track whose title matches exactly, or nullptr.
const GpodTrack* FindByTitle(const GpodDatabase& db, const QString& title) {
    auto it = std::find_if(db.tracks.begin(), db.tracks.end(),
                           [&](const GpodTrack& t) { return t.title == title; });
    return it == db.tracks.end() ? nullptr : &*it;
}

TEST(AddFilesVsGpod, AddedSongsReadBackWithTheirFactsAndPlaylists) {
    // lame makes the tagged MP3 source, so without it the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty())
        GTEST_SKIP() << "lame is not installed";
    const QString program = platform::ProgramFolder() + QStringLiteral("tracklark-db");
    ASSERT_TRUE(QFileInfo(program).isExecutable())
        << "build tracklark-db beside the tests: " << program.toStdString();

    QTemporaryDir device, sources;
    const QString itunes = device.filePath(QStringLiteral("iPod_Control/iTunes"));
    ASSERT_TRUE(QDir().mkpath(itunes));
    // A database libgpod writes first: one old song in Mix at member index 0, and an empty
    // playlist Other that the add must not touch.
    GpodDatabase library;
    GpodTrack old;
    old.title = QStringLiteral("Old Song");
    old.location = QStringLiteral(":iPod_Control:Music:F00:OLDS.mp3");
    old.fileType = QStringLiteral("MPEG audio file");
    old.size = 1000;
    library.tracks = {old};
    GpodPlaylist mix;
    mix.title = QStringLiteral("Mix");
    mix.members = {0};
    GpodPlaylist other;
    other.title = QStringLiteral("Other");
    library.playlists = {mix, other};
    // An empty text from the libgpod helpers means success.
    ASSERT_EQ(WriteWithGpod(library, itunes + QStringLiteral("/iTunesDB")), QString());

    const QString wav44 = sources.filePath(QStringLiteral("tone44.wav"));
    const QString wav = sources.filePath(QStringLiteral("Quiet Tone.wav"));
    const QString mp3 = sources.filePath(QStringLiteral("tagged.mp3"));
    // A one-second tone at 44100 Hz, only fed to lame, and a half-second tone at 22050 Hz that is
    // added as it is.
    for (const auto& [path, bytes] : {std::pair{wav44, dbtest::PcmWav(44100, 1, 1.0)},
                                      std::pair{wav, dbtest::PcmWav(22050, 1, 0.5)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // Encodes at 128 kbit/s with ID3v1 tags only, giving the title, artist and album expected
    // below.
    ASSERT_TRUE(RunProgram(QStringLiteral("lame"),
                           {"--quiet", "-b", "128", "--id3v1-only", "--tt", "Tagged Title", "--ta",
                            "Tag Artist", "--tl", "Tag Album", wav44, mp3}));

    QByteArray output;
    ASSERT_TRUE(RunProgram(program, {"add", device.path(), "--playlist", "Mix", mp3, wav}, &output))
        << output.toStdString();

    GpodDatabase parsed;
    ASSERT_EQ(ParseWithGpod(itunes + QStringLiteral("/iTunesDB"), parsed), QString());
    ASSERT_EQ(parsed.tracks.size(), 3u);
    // The MP3 length is checked within 990 to 1010 ms, the WAV length exactly; the WAV's title is
    // its file name without extension, with no artist or album.
    const struct {
        QString title, artist, album, fileType, source;
        qint32 minLength, maxLength, bitRate;
        quint32 sampleRate;
    } expected[] = {
        {"Tagged Title", "Tag Artist", "Tag Album", "MPEG audio file", mp3, 990, 1010, 128, 44100},
        {"Quiet Tone", "", "", "WAV audio file", wav, 500, 500, 352, 22050},
    };
    std::vector<quint32> newIds;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.title.toStdString());
        const GpodTrack* track = FindByTitle(parsed, e.title);
        ASSERT_NE(track, nullptr);
        newIds.push_back(track->id);
        EXPECT_EQ(track->artist, e.artist);
        EXPECT_EQ(track->album, e.album);
        EXPECT_EQ(track->fileType, e.fileType);
        // The stored size and the device file's size both equal the source's, so each file reaches
        // the device unchanged in size.
        EXPECT_EQ(qint64(track->size), QFileInfo(e.source).size());
        EXPECT_GE(track->lengthMs, e.minLength);
        EXPECT_LE(track->lengthMs, e.maxLength);
        EXPECT_EQ(track->bitRate, e.bitRate);
        EXPECT_EQ(track->sampleRate, e.sampleRate);
        const QString onDevice = DeviceFileOf(device.path(), track->location);
        EXPECT_TRUE(QFileInfo(onDevice).isFile()) << track->location.toStdString();
        EXPECT_EQ(QFileInfo(onDevice).size(), QFileInfo(e.source).size());
    }

    const quint32 oldId = FindByTitle(parsed, QStringLiteral("Old Song"))->id;
    const std::vector<quint32> withNew = {oldId, newIds[0], newIds[1]};
    for (const GpodPlaylist& playlist : parsed.playlists) {
        SCOPED_TRACE(playlist.title.toStdString());
        // The master and Mix hold the old song then both new ones in argument order; Other stays
        // empty; any other playlist is not checked.
        if (playlist.master || playlist.title == QStringLiteral("Mix")) {
            EXPECT_EQ(playlist.members, withNew);
        } else if (playlist.title == QStringLiteral("Other")) {
            EXPECT_TRUE(playlist.members.empty());
        }
    }
}

}  // namespace
