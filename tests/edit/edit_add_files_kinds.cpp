// Adding songs: what each kind of file puts into its track chunk. All files go
// through one batch, tagged ones first, so a field a later file does not
// supply shows whether anything was carried over from the file before it.
#include "edit/AddFilesToDevice.h"
#include "edit/EmptyDatabase.h"
#include "media/Mp4Facts.h"
#include "media/WavFacts.h"
#include "tests/edit/edit_add_files_fixtures.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <thread>

namespace {

using addtest::RunTool;

// Marks a field this test does not check: a bitRateMin of kAny skips both bit-rate bounds, and a
// dataCount of kAny skips the count of data chunks.
constexpr quint32 kAny = 0xFFFFFFFF;
// The sample rate at offset 60 in 16.16 fixed point: 44100 << 16 is 2890137600, and tone.wav's row
// expects 22050 << 16, which is 1445068800.
constexpr quint32 kFixed44100 = 44100u << 16;

// One row per file of the batch; the trailing comments give the header offset each field is
// compared at, and min/max pairs are ranges because encoders do not hit exact durations or bit
// rates.
struct KindCase {
    const char* file;
    quint8 vbr;                        // offset 28
    quint32 durationMin, durationMax;  // 40
    quint32 bitRateMin, bitRateMax;    // 56
    quint32 sampleRateFixed;           // 60
    quint32 sampleRate;                // 136
    quint32 trackNumber;               // 44
    quint32 year;                      // 52
    quint8 at29;                       // MP3 1
    quint16 at126, at144, at146;
    quint8 at177;       // MPEG-4 video 1
    quint32 mediaKind;  // 208
    const char* fileType;
    const char* title;
    const char* artist;  // "" when none is written
    const char* genre;
    const char* composer;
    quint32 dataCount;  // kAny: not checked
};

// Rows are in batch order, and the test pairs row i with result.files[i], so reordering rows
// reorders the files too. Titles are cut to 30 characters: the untagged VBR file's title comes
// from its file name, and the ID3v2 title is cut as well.
const KindCase kCases[] = {
    {"cbr.mp3",
     0,
     990,
     1010,
     128,
     128,
     kFixed44100,
     44100,
     7,
     2001,
     1,
     0xFFFF,
     12,
     0,
     0,
     1,
     "MPEG audio file",
     "Cbr Title",
     "Cbr Artist",
     "Rock",
     "",
     7},
    {"Some very long song title that goes on.mp3",
     1,
     990,
     1010,
     32,
     320,
     kFixed44100,
     44100,
     0,
     0,
     1,
     0xFFFF,
     12,
     0,
     0,
     1,
     "MPEG audio file",
     "Some very long song title that",
     "",
     "other",
     "",
     4},
    {"v2.mp3",
     0,
     990,
     1010,
     160,
     160,
     kFixed44100,
     44100,
     0,
     0,
     1,
     0xFFFF,
     12,
     0,
     0,
     1,
     "MPEG audio file",
     "A version two title longer tha",
     "",
     "other",
     "Some Composer",
     5},
    {"tone.wav",       0,      2000, 2000, 352, 352, 22050u << 16, 22050, 0, 0, 0, 0, 1, 0, 0, 4,
     "WAV audio file", "tone", "",   "",   "",  3},
    // MediaInfo answers the creation time as a full date ("UTC 2008-05-01
    // 10:00:00"), which is no year.
    {"song.m4a",
     0,
     950,
     1100,
     90,
     170,
     kFixed44100,
     0,
     3,
     0,
     0,
     0xFFFF,
     51,
     1,
     0,
     2,
     "AAC audio file",
     "M4a Title",
     "M4a Artist",
     "",
     "",
     kAny},
    {"clip.mp4", 0,      950, 1100, kAny, kAny, kFixed44100,         0,      0,  0,
     0,          0xFFFF, 51,  1,    1,    2,    "MPEG-4 video file", "clip", "", "",
     "",         kAny},
};

// Makes every media file once for the whole suite in one shared temporary folder; when lame or
// ffmpeg is missing, folder_ stays null and SetUp skips each test.
class AddFilesKinds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!addtest::HaveTool(QStringLiteral("lame")) ||
            !addtest::HaveTool(QStringLiteral("ffmpeg")))
            return;
        folder_ = std::make_unique<QTemporaryDir>();
        // The 1-second 44.1 kHz stereo tone is the source of every encoded file; tone.wav (22050
        // Hz mono, 2 seconds) is added as it stands, which gives its expected duration of 2000.
        const QString tone44 = Path("tone44.wav");
        ASSERT_TRUE(addtest::WriteFile(tone44, addtest::WavBytes(44100, 2, 1.0)));
        ASSERT_TRUE(addtest::WriteFile(Path("tone.wav"), addtest::WavBytes(22050, 1, 2.0)));
        // 4000 zero bytes hold no MPEG frame, so this file must come back NotPlayable.
        ASSERT_TRUE(addtest::WriteFile(Path("noframes.mp3"), QByteArray(4000, '\0')));
        const QStringList quiet = {"--quiet"};
        // Constant 128 kbit/s with ID3v1 tags only; the title, artist, year, track and genre are
        // the values the cbr.mp3 row expects.
        ASSERT_TRUE(RunTool(
            "lame",
            quiet + QStringList{"-b", "128", "--id3v1-only", "--tt", "Cbr Title", "--ta",
                                "Cbr Artist", "--tl", "Cbr Album", "--ty", "2001", "--tn", "7",
                                "--tg", "Rock", "--tc", "Cbr Comment", tone44, Path("cbr.mp3")}));
        // VBR (-V 2) with no tags; the output takes its name from kCases[1] so the row's title,
        // cut from that name, stays in step with the file.
        ASSERT_TRUE(RunTool("lame", quiet + QStringList{"-V", "2", tone44, Path(kCases[1].file)}));
        // ID3v2 tags only: a title longer than 30 characters and a composer written as a TCOM
        // frame, which the row expects under text type 12.
        ASSERT_TRUE(RunTool(
            "lame", quiet + QStringList{"-b", "160", "--id3v2-only", "--tt",
                                        "A version two title longer than thirty characters", "--tv",
                                        "TCOM=Some Composer", tone44, Path("v2.mp3")}));
        const QStringList ffmpeg = {"-hide_banner", "-loglevel", "error", "-y"};
        // AAC in MPEG-4 with title, artist, track and a creation time; the row expects track 3 and
        // year 0.
        ASSERT_TRUE(RunTool(
            "ffmpeg", ffmpeg + QStringList{"-i", tone44, "-c:a", "aac", "-b:a", "128k", "-metadata",
                                           "title=M4a Title", "-metadata", "artist=M4a Artist",
                                           "-metadata", "creation_time=2008-05-01T10:00:00Z",
                                           "-metadata", "track=3", Path("song.m4a")}));
        // MPEG-4 video plus AAC audio; -shortest ends the file with the shorter of the two
        // 1-second inputs.
        ASSERT_TRUE(RunTool(
            "ffmpeg",
            ffmpeg + QStringList{"-f", "lavfi", "-i", "color=c=black:s=64x64:d=1", "-i", tone44,
                                 "-c:v", "mpeg4", "-c:a", "aac", "-shortest", Path("clip.mp4")}));
        // Video only, no audio stream, under an .m4a name: the batch must refuse it as
        // NotPlayable.
        ASSERT_TRUE(
            RunTool("ffmpeg", ffmpeg + QStringList{"-f", "lavfi", "-i", "color=c=black:s=64x64:d=1",
                                                   "-c:v", "mpeg4", Path("picture only.m4a")}));
        // A valid WAV that is refused only because StuckOnSlowFiles never returns for names
        // starting with "slow".
        ASSERT_TRUE(addtest::WriteFile(Path("slow.wav"), addtest::WavBytes(22050, 1, 1.0)));
    }
    // Drops the temporary folder and every file made for the suite.
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override {
        if (!folder_) GTEST_SKIP() << "lame or ffmpeg is not installed";
    }
    // Requires folder_ to be set; only called after SetUpTestSuite created it or SetUp found it.
    static QString Path(const char* name) { return folder_->filePath(QString::fromUtf8(name)); }
    static std::unique_ptr<QTemporaryDir> folder_;
};
std::unique_ptr<QTemporaryDir> AddFilesKinds::folder_;

TEST_F(AddFilesKinds, EachKindLandsInTheTrackChunkAsItsFileSays) {
    addtest::Device device(tledit::BuildEmptyDatabase(QStringLiteral("iPod"), 3000000000u, 42));
    QStringList files;
    for (const KindCase& c : kCases)
        files << Path(c.file);
    // Each name takes four draws, and only the first differs: draws 0,1,2,3 give "ABCD" in the
    // batch tests, so file 2 draws 2,0,0,0 and is named "CAAA" plus its extension.
    addtest::ScriptedRandom random;
    for (int i = 0; i < files.size(); ++i)
        random.Push({quint32(i), 0, 0, 0});  // distinct names
    tledit::AddEnvironment environment;
    environment.random = &random;
    environment.fileTypeText = tllang::FileTypeTexts(tllang::EnglishKeyLookup());
    const tledit::AddBatchResult result = tledit::AddFilesToDevice(
        {device.Root(), device.DbFile(), files, QStringLiteral("F01"), QString()}, environment);
    ASSERT_TRUE(result.status) << result.status.message.toStdString();
    // Every kind in the table, the video clip included, must be added.
    ASSERT_EQ(result.AddedCount(), files.size());
    const QByteArray database = device.Database();
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const KindCase& c = kCases[i];
        SCOPED_TRACE(c.file);
        const auto track = addtest::ReadTrack(database, result.files[i].trackId);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->U8(28), c.vbr);
        EXPECT_GE(track->U32(40), c.durationMin);
        EXPECT_LE(track->U32(40), c.durationMax);
        // Skipped for clip.mp4, whose row leaves the bit rate unchecked.
        if (c.bitRateMin != kAny) {
            EXPECT_GE(track->U32(56), c.bitRateMin);
            EXPECT_LE(track->U32(56), c.bitRateMax);
        }
        EXPECT_EQ(track->U32(60), c.sampleRateFixed);
        EXPECT_EQ(track->U32(136), c.sampleRate);
        EXPECT_EQ(track->U32(44), c.trackNumber);
        EXPECT_EQ(track->U32(52), c.year);
        EXPECT_EQ(track->U8(29), c.at29);
        // TrackFields reads only 8- and 32-bit fields, so the 16-bit ones are decoded here in
        // place.
        EXPECT_EQ(qFromLittleEndian<quint16>(track->header.constData() + 126), c.at126);
        EXPECT_EQ(qFromLittleEndian<quint16>(track->header.constData() + 144), c.at144);
        EXPECT_EQ(qFromLittleEndian<quint16>(track->header.constData() + 146), c.at146);
        EXPECT_EQ(track->U8(177), c.at177);
        EXPECT_EQ(track->U32(208), c.mediaKind);
        // The size stored at offset 36 must equal the size of the source file on disk.
        EXPECT_EQ(track->U32(36), quint32(QFileInfo(files[int(i)]).size()));
        EXPECT_EQ(track->Text(6), QString::fromUtf8(c.fileType));
        EXPECT_EQ(track->Text(1), QString::fromUtf8(c.title));
        EXPECT_EQ(track->Text(4), QString::fromUtf8(c.artist));
        EXPECT_EQ(track->Text(5), QString::fromUtf8(c.genre));
        EXPECT_EQ(track->Text(12), QString::fromUtf8(c.composer));
        // Text type 2 is the location, the same string the batch reports for the file.
        EXPECT_EQ(track->Text(2), result.files[i].location);
        if (c.dataCount != kAny) {
            EXPECT_EQ(track->dataCount, c.dataCount);
        }
    }
}

// A file in which no MPEG audio frame is found has no audio the device could
// play: it is refused before anything is copied, and the batch goes on.
TEST_F(AddFilesKinds, AFileWithoutFramesIsNotPlayableAndNotCopied) {
    addtest::Device device(tledit::BuildEmptyDatabase(QStringLiteral("iPod"), 3000000000u, 42));
    const QByteArray before = device.Database();
    tledit::AddEnvironment environment;
    environment.fileTypeText = tllang::FileTypeTexts(tllang::EnglishKeyLookup());
    const tledit::AddBatchResult result =
        tledit::AddFilesToDevice({device.Root(),
                                  device.DbFile(),
                                  {Path("noframes.mp3"), Path("tone.wav")},
                                  QStringLiteral("F01"),
                                  QString()},
                                 environment);
    ASSERT_TRUE(result.status) << result.status.message.toStdString();
    ASSERT_EQ(result.files.size(), 2u);
    // The frameless MP3 is refused and the WAV behind it is still added, so F01 holds one file.
    EXPECT_EQ(result.files[0].outcome, tledit::AddOutcome::NotPlayable);
    EXPECT_EQ(result.files[1].outcome, tledit::AddOutcome::Added);
    EXPECT_EQ(device.FilesIn(QStringLiteral("F01")).size(), 1);
}

// A reader that never ends on one file, as MediaInfo does on some damaged
// MPEG-4 files, stands in for the real one there.
tlmedia::MediaFacts StuckOnSlowFiles(const QString& path, tlmedia::MediaKind kind) {
    // Never returns for "slow" files, so only the time limit in mediaReading can end that read;
    // other files go to the WAV or MPEG-4 reader by kind.
    if (QFileInfo(path).fileName().startsWith(u"slow")) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (kind == tlmedia::MediaKind::Wav) return tlmedia::ReadWavFacts(path);
    return tlmedia::ReadMp4Facts(path, kind);
}

// Files the device cannot play, or whose reading does not end, are refused
// before anything is copied; the batch goes on to the sound file behind them.
TEST_F(AddFilesKinds, SilentAndStuckFilesAreRefusedAndTheBatchGoesOn) {
    addtest::Device device(tledit::BuildEmptyDatabase(QStringLiteral("iPod"), 3000000000u, 42));
    tledit::AddEnvironment environment;
    environment.fileTypeText = tllang::FileTypeTexts(tllang::EnglishKeyLookup());
    // A 300 ms limit on each read paired with the stuck reader; slow.wav overruns it and must
    // count as NotPlayable.
    environment.mediaReading = {std::chrono::milliseconds(300), StuckOnSlowFiles};
    QElapsedTimer clock;
    clock.start();
    const tledit::AddBatchResult result =
        tledit::AddFilesToDevice({device.Root(),
                                  device.DbFile(),
                                  {Path("picture only.m4a"), Path("slow.wav"), Path("tone.wav")},
                                  QStringLiteral("F01"),
                                  QString()},
                                 environment);
    // Far above 300 ms to allow for slow machines, yet proves the batch did not wait on the reader
    // that never ends.
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_TRUE(result.status) << result.status.message.toStdString();
    ASSERT_EQ(result.files.size(), 3u);
    // The video-only .m4a has no audio to play, so it is refused before any copy.
    EXPECT_EQ(result.files[0].outcome, tledit::AddOutcome::NotPlayable);
    EXPECT_EQ(result.files[1].outcome, tledit::AddOutcome::NotPlayable);
    EXPECT_EQ(result.files[2].outcome, tledit::AddOutcome::Added);
    EXPECT_EQ(device.FilesIn(QStringLiteral("F01")).size(), 1);
}

}  // namespace
