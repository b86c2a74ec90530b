/*
 * Tests how MP4-family files become media facts. Mp4FactsFrom is checked on hand-made TMp4INFO
 * records, whose fields are all texts, to see which texts become numbers and how the title falls
 * back to the file name. The fixture makes three files with ffmpeg once per suite: a tagged AAC
 * file, a video with two audio streams and a video without audio. ReadMp4Info reads their raw
 * texts, and ReadMediaFacts gives the finished facts.
 */
#include "MediaFixtures.h"

#include "media/MediaFacts.h"
#include "media/Mp4Facts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tlmedia;

using namespace Qt::StringLiterals;

// Only a text that is a whole decimal number becomes a number; a date, "7/12", "3000.000" or a
// list of rates gives 0. Bit rates in bits per second are rounded to kb/s with halves going to the
// even neighbour: 128500 gives 128, 129500 gives 130 and 133344 gives 133.
TEST(Mp4Facts, NumbersOnlyFromWholeDecimalTexts) {
    struct Case {
        TMp4INFO info;
        quint32 year, trackNumber, bitRateKbps, sampleRateFixed, durationMs;
    };
    const Case cases[] = {
        {{.EncodedDate = u"2008"_s,
          .TrackPosition = u"7"_s,
          .BitRate = u"133344"_s,
          .SamplingRate = u"44100"_s,
          .PlayTime = u"3000"_s},
         2008,
         7,
         133,
         44100u * 65536,
         3000},
        {{.EncodedDate = u"UTC 2008-05-01 10:00:00"_s,
          .TrackPosition = u"7/12"_s,
          .BitRate = u"128500"_s,
          .SamplingRate = u"48000"_s,
          .PlayTime = u"3000.000"_s},
         0,
         0,
         128,
         48000u * 65536,
         0},
        {{.EncodedDate = u"2008-05-01"_s,
          .BitRate = u"129500"_s,
          .SamplingRate = u"44100 / 22050"_s},
         0,
         0,
         130,
         0,
         0},
        {{.EncodedDate = u"2008-05-01 10:00:00 UTC"_s, .BitRate = u"unknown"_s}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const MediaFacts facts = Mp4FactsFrom(c.info, u"song.m4a"_s, MediaKind::Aac);
        // The date text names each case in the failure output.
        SCOPED_TRACE(c.info.EncodedDate.toStdString());
        EXPECT_EQ(facts.year, c.year);
        EXPECT_EQ(facts.trackNumber, c.trackNumber);
        EXPECT_EQ(facts.bitRateKbps, c.bitRateKbps);
        EXPECT_EQ(facts.sampleRateFixed, c.sampleRateFixed);
        EXPECT_EQ(facts.sampleRate, 0u);  // the plain rate field is for MP3 and WAV only
        EXPECT_EQ(facts.durationMs, c.durationMs);
    }
}

TEST(Mp4Facts, TextsAndTitleFallback) {
    const TMp4INFO tagged{.Title = u"Title"_s,
                          .Performer = u"Artist"_s,
                          .Album = u"Album"_s,
                          .Comment = u"Comment"_s};
    // Tagged texts are taken as they are for the title, artist, album and comment.
    const MediaFacts facts = Mp4FactsFrom(tagged, u"file.m4a"_s, MediaKind::Aac);
    EXPECT_EQ(facts.title, u"Title"_s);
    EXPECT_EQ(facts.artist, u"Artist"_s);
    EXPECT_EQ(facts.album, u"Album"_s);
    EXPECT_EQ(facts.comment, u"Comment"_s);
    EXPECT_TRUE(facts.genre.isEmpty() && facts.composer.isEmpty());
    // No cut to 30 characters for these kinds.
    EXPECT_EQ(
        Mp4FactsFrom({}, u"A rather long file name beyond thirty.mp4"_s, MediaKind::Mpeg4Video)
            .title,
        u"A rather long file name beyond thirty"_s);
}

namespace {

// Without ffmpeg the folder stays null and SetUp skips every test of this fixture.
class Mp4Files : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveTool(u"ffmpeg"_s)) return;
        folder_ = std::make_unique<QTemporaryDir>();
        const QString tone = folder_->filePath(u"tone.wav"_s);
        const QString low = folder_->filePath(u"low.wav"_s);
        // Two seconds of 44.1 kHz stereo, and a 22.05 kHz mono tone of the same length to serve as
        // the first audio stream of the video.
        ASSERT_TRUE(WriteFile(tone, WavBytes({.sampleFrames = 2 * 44100})));
        ASSERT_TRUE(WriteFile(
            low, WavBytes({.channels = 1, .sampleRate = 22050, .sampleFrames = 2 * 22050})));
        // -v error limits ffmpeg's output to errors, and -y overwrites an existing output instead
        // of asking.
        const QStringList quiet{u"-v"_s, u"error"_s, u"-y"_s};
        // Non-ASCII metadata and a non-ASCII output name check that texts and paths pass through
        // as Unicode.
        ASSERT_TRUE(RunTool(
            u"ffmpeg"_s, quiet + QStringList{u"-i"_s, tone, u"-c:a"_s, u"aac"_s, u"-b:a"_s,
                                             u"128k"_s, u"-metadata"_s, u"title=Tïtle"_s,
                                             u"-metadata"_s, u"artist=Ärtist"_s, u"-metadata"_s,
                                             u"album=Album"_s, u"-metadata"_s, u"comment=Comment"_s,
                                             u"-metadata"_s, u"track=7/12"_s, u"-metadata"_s,
                                             u"creation_time=2008-05-01T10:00:00Z"_s,
                                             Path(u"Grüße 東京.m4a"_s)}));
        // Maps the picture from the colour source, then the 22.05 kHz mono audio first and the
        // 44.1 kHz stereo second. -shortest stops the output when the first input ends.
        ASSERT_TRUE(RunTool(
            u"ffmpeg"_s,
            quiet +
                QStringList{u"-f"_s,   u"lavfi"_s, u"-i"_s,        u"color=c=black:s=64x64:d=2"_s,
                            u"-i"_s,   low,        u"-i"_s,        tone,
                            u"-map"_s, u"0:v"_s,   u"-map"_s,      u"1:a"_s,
                            u"-map"_s, u"2:a"_s,   u"-c:v"_s,      u"mpeg4"_s,
                            u"-c:a"_s, u"aac"_s,   u"-shortest"_s, Path(u"two streams.mp4"_s)}));
        // A one-second black video with no audio at all under an .m4a name, so the suffix alone
        // does not make a file valid.
        ASSERT_TRUE(RunTool(
            u"ffmpeg"_s,
            quiet + QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s, u"color=c=black:s=64x64:d=1"_s,
                                u"-c:v"_s, u"mpeg4"_s, Path(u"silent video.m4a"_s)}));
    }
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override {
        if (!folder_) GTEST_SKIP() << "ffmpeg is not installed";
    }
    static QString Path(const QString& name) { return folder_->filePath(name); }
    static std::unique_ptr<QTemporaryDir> folder_;
};

std::unique_ptr<QTemporaryDir> Mp4Files::folder_;

}  // namespace

TEST_F(Mp4Files, TaggedAacWithNonAsciiName) {
    // The raw record keeps texts: the sample rate is the string "44100", and a date text is
    // present even though it is no bare year.
    const TMp4INFO info = ReadMp4Info(Path(u"Grüße 東京.m4a"_s));
    ASSERT_TRUE(info.opened);
    EXPECT_EQ(info.Title, u"Tïtle"_s);
    EXPECT_EQ(info.SamplingRate, u"44100"_s);
    EXPECT_FALSE(info.EncodedDate.isEmpty());

    const MediaFacts facts = ReadMediaFacts(Path(u"Grüße 東京.m4a"_s), MediaKind::Aac);
    EXPECT_TRUE(facts.valid);
    EXPECT_EQ(facts.title, u"Tïtle"_s);
    EXPECT_EQ(facts.artist, u"Ärtist"_s);
    EXPECT_EQ(facts.album, u"Album"_s);
    EXPECT_EQ(facts.comment, u"Comment"_s);
    EXPECT_EQ(facts.trackNumber, 7u);
    EXPECT_EQ(facts.year, 0u);  // MediaInfo answers a full date and time, not a year
    // The 30 ms window accepts an encoded length that differs slightly from the two-second input.
    EXPECT_NEAR(double(facts.durationMs), 2000.0, 30.0);
    // 128k was requested, but the measured average may differ, so only a range is checked.
    EXPECT_GT(facts.bitRateKbps, 100u);
    EXPECT_LT(facts.bitRateKbps, 160u);
    // The fixed-point rate is 44100 * 65536, while the plain rate field stays 0 for this kind.
    EXPECT_EQ(facts.sampleRateFixed, 44100u * 65536);
    EXPECT_EQ(facts.sampleRate, 0u);
    EXPECT_EQ(facts.kind, MediaKind::Aac);
}

// Two audio streams must not run their rates together ("2205044100").
TEST_F(Mp4Files, VideoWithTwoAudioStreamsTakesTheFirstRate) {
    const MediaFacts facts = ReadMediaFacts(Path(u"two streams.mp4"_s), MediaKind::Mpeg4Video);
    EXPECT_TRUE(facts.valid);
    // The 22.05 kHz mono stream was mapped first, so its rate is the one read.
    EXPECT_EQ(facts.sampleRateFixed, 22050u * 65536);
    // With no title tag, the title is the file name without ".mp4", spaces kept.
    EXPECT_EQ(facts.title, u"two streams"_s);
    EXPECT_TRUE(facts.artist.isEmpty());
    EXPECT_EQ(facts.kind, MediaKind::Mpeg4Video);
}

// MediaInfo opens a file with no audio stream; the device could not play it.
TEST_F(Mp4Files, AFileWithoutAudioIsNotValid) {
    const TMp4INFO info = ReadMp4Info(Path(u"silent video.m4a"_s));
    ASSERT_TRUE(info.opened);
    // AudioCount is an empty text, not "0", when the file has no audio stream.
    EXPECT_EQ(info.AudioCount, QString());
    // Neither kind accepts a file without audio.
    for (MediaKind kind : {MediaKind::Aac, MediaKind::Mpeg4Video}) {
        EXPECT_FALSE(ReadMediaFacts(Path(u"silent video.m4a"_s), kind).valid);
    }
    EXPECT_EQ(ReadMp4Info(Path(u"two streams.mp4"_s)).AudioCount, u"2"_s);
}

// A missing file still gives its name as the title, and every number stays 0.
TEST(Mp4Facts, MissingFileGivesTitleOnly) {
    QTemporaryDir folder;
    const MediaFacts facts = ReadMediaFacts(folder.filePath(u"gone.m4a"_s), MediaKind::Aac);
    EXPECT_FALSE(facts.valid);
    EXPECT_EQ(facts.title, u"gone"_s);
    EXPECT_EQ(facts.durationMs, 0u);
    EXPECT_EQ(facts.sampleRateFixed, 0u);
}
