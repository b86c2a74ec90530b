/*
 * Tests the MP3 fact reader on real encoder output and on made-up bytes. The fixture encodes one
 * generated three-second tone with lame in four settings, once per suite, into a shared temporary
 * folder. Fixture tests read those files, or tag a fresh copy of one, so no test sees another's
 * tags. The last tests call Mp3FactsFrom directly with hand-built frame and tag facts, which
 * covers how the title and genre are chosen without any file.
 */
#include "MediaFixtures.h"

#include "media/MediaFacts.h"
#include "media/Mp3Facts.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace tlmedia;

using namespace Qt::StringLiterals;

namespace {

// Three seconds of 44.1 kHz stereo, encoded once per lame setting for all tests.
class Mp3Files : public ::testing::Test {
protected:
    // When lame is missing, the folder stays null and SetUp skips every fixture test instead of
    // failing it.
    static void SetUpTestSuite() {
        if (!HaveTool(u"lame"_s)) return;
        folder_ = std::make_unique<QTemporaryDir>();
        const QString wav = Path(u"tone.wav"_s);
        // 3 * 44100 frames at the default 44100 Hz make exactly three seconds, the length the
        // tests expect.
        ASSERT_TRUE(WriteFile(wav, WavBytes(WavSpec{.sampleFrames = 3 * 44100})));
        // -b 128 gives a constant rate and -V 4 a variable one. -t leaves out lame's Xing/Info
        // header frame. --abr 96 with --resample 32 gives an average-rate file at 32 kHz.
        const struct {
            const char16_t* name;
            QStringList options;
        } encodings[] = {
            {u"cbr.mp3", {u"-b"_s, u"128"_s}},
            {u"vbr.mp3", {u"-V"_s, u"4"_s}},
            {u"vbr-no-header.mp3", {u"-V"_s, u"4"_s, u"-t"_s}},
            {u"abr-32k.mp3", {u"--abr"_s, u"96"_s, u"--resample"_s, u"32"_s}},
        };
        // Each run encodes tone.wav into the file named in the table, with --quiet keeping lame's
        // progress output off.
        for (const auto& encoding : encodings)
            ASSERT_TRUE(
                RunTool(u"lame"_s, QStringList{u"--quiet"_s} + encoding.options +
                                       QStringList{wav, Path(QString::fromUtf16(encoding.name))}));
    }
    // Deleting the temporary folder removes the encoded files and every tagged copy with it.
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        if (!folder_) GTEST_SKIP() << "lame is not installed";
    }

    static QString Path(const QString& name) { return folder_->filePath(name); }

    // A fresh copy of an encoded file, to be tagged by one test.
    static QString CopyOf(const QString& name, const QString& copyName) {
        // QFile::copy fails when the target exists, so any earlier copy is removed first.
        QFile::remove(Path(copyName));
        EXPECT_TRUE(QFile::copy(Path(name), Path(copyName)));
        return Path(copyName);
    }

    // Null until SetUpTestSuite finds lame, and shared by all tests of the fixture.
    static std::unique_ptr<QTemporaryDir> folder_;
};

std::unique_ptr<QTemporaryDir> Mp3Files::folder_;

}  // namespace

TEST_F(Mp3Files, FrameFactsByEncoding) {
    struct Case {
        const char16_t* name;
        bool vbr;
        quint32 sampleRate;
        quint32 durationMs;
        quint32 bitRateKbps;  // 0: an average, checked below
    };
    const Case cases[] = {
        // lame's Info header carries the encoder delay: the length is exact.
        {u"cbr.mp3", false, 44100, 3000, 128},
        {u"vbr.mp3", true, 44100, 3000, 0},
        {u"abr-32k.mp3", true, 32000, 3000, 0},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // Called with only a path and kind, so ReadMediaFacts uses its default limit and reader.
        const MediaFacts facts = ReadMediaFacts(Path(name), MediaKind::Mp3);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(facts.valid);
        EXPECT_EQ(facts.vbr, c.vbr);
        EXPECT_EQ(facts.sampleRate, c.sampleRate);
        // sampleRateFixed holds the rate shifted left by 16 bits: 44100 * 65536 = 2890137600,
        // which still fits in a quint32.
        EXPECT_EQ(facts.sampleRateFixed, c.sampleRate * 65536);
        EXPECT_EQ(facts.durationMs, c.durationMs);
        // Variable-rate files have no single rate to compare here; their average is checked in the
        // next test.
        if (c.bitRateKbps != 0) {
            EXPECT_EQ(facts.bitRateKbps, c.bitRateKbps);
        }
        EXPECT_EQ(facts.kind, MediaKind::Mp3);
        // Without tags, the title is the file name without its last suffix: cbr.mp3 gives cbr.
        EXPECT_EQ(facts.title, QFileInfo(name).completeBaseName());
    }
}

// Without a Xing header nothing announces the variable rate: the flag stays 0,
// but length and average bit rate still come from the frames themselves, not
// from the first frame's rate (TagLib would say about 1.1 s at 256 kb/s).
TEST_F(Mp3Files, VariableRateWithoutHeaderIsMeasuredFromItsFrames) {
    const MediaFacts withHeader = ReadMediaFacts(Path(u"vbr.mp3"_s), MediaKind::Mp3);
    const MediaFacts without = ReadMediaFacts(Path(u"vbr-no-header.mp3"_s), MediaKind::Mp3);
    ASSERT_TRUE(without.valid);
    EXPECT_FALSE(without.vbr);
    // No encoder delay is known, so whole frames count: 3 s plus padding.
    EXPECT_GE(without.durationMs, 3000u);
    // An MPEG-1 Layer III frame holds 1152 samples, about 26 ms at 44.1 kHz, so the bound allows
    // two extra frames.
    EXPECT_LE(without.durationMs, 3000u + 2 * 26u);
    // -t only drops the header frame, so both files carry the same audio frames and must give the
    // same average.
    EXPECT_EQ(without.bitRateKbps, withHeader.bitRateKbps);
    // The header-less file is frames only: its size over its length is the average.
    const quint64 bytes = quint64(QFileInfo(Path(u"vbr-no-header.mp3"_s)).size());
    // Bits divided by milliseconds gives kb/s directly: for example, 48000 bytes over 3000 ms is
    // 128. The 1 kb/s tolerance covers rounding to whole kb/s.
    EXPECT_NEAR(double(without.bitRateKbps), bytes * 8.0 / without.durationMs, 1.0);
    EXPECT_GT(without.bitRateKbps, 32u);
    EXPECT_LT(without.bitRateKbps, 256u);
}

TEST_F(Mp3Files, TagsOfBothVersionsAndNothingCarriedOver) {
    const QString tagged = CopyOf(u"cbr.mp3"_s, u"tagged.mp3"_s);
    // The composer has spaces around it to check trimming. The v2 tag is written first and the v1
    // block is appended after it, so the v1 block ends up as the file's last 128 bytes.
    ASSERT_TRUE(WriteId3v2(tagged, u"Version two title"_s, u"  Clara Schumann "_s));
    ASSERT_TRUE(AppendToFile(tagged, Id3v1Block({.title = "Version one title",
                                                 .artist = " The Artist ",
                                                 .album = "The Album",
                                                 .year = "2008",
                                                 .comment = "A comment   ",
                                                 .track = 7,
                                                 .genre = 29})));
    const MediaFacts first = ReadMediaFacts(tagged, MediaKind::Mp3);
    EXPECT_TRUE(first.valid);
    // With both versions present, the v1 title wins. The composer, which only v2 carries, still
    // comes from v2, and every text is trimmed of surrounding spaces.
    EXPECT_EQ(first.title, u"Version one title"_s);
    EXPECT_EQ(first.artist, u"The Artist"_s);
    EXPECT_EQ(first.album, u"The Album"_s);
    EXPECT_EQ(first.comment, u"A comment"_s);
    EXPECT_EQ(first.composer, u"Clara Schumann"_s);
    EXPECT_EQ(first.year, 2008u);
    EXPECT_EQ(first.trackNumber, 7u);
    // Genre byte 29 reads with the program's classic spelling, not TagLib's.
    EXPECT_EQ(first.genre, u"Jazz+Funk"_s);
    // The length stays 3000 ms, so neither tag's bytes are counted as audio frames.
    EXPECT_EQ(first.durationMs, 3000u);

    // Version 2 only, with a title longer than 30 characters.
    const QString v2Only = CopyOf(u"cbr.mp3"_s, u"v2only.mp3"_s);
    ASSERT_TRUE(WriteId3v2(v2Only, u"Grüße aus einer sehr langen Überschrift"_s, QString()));
    const MediaFacts second = ReadMediaFacts(v2Only, MediaKind::Mp3);
    // The v2 title is cut to 30 characters, the width of a v1 title field, even though it came
    // from v2; the cut ends after "Üb".
    EXPECT_EQ(second.title, u"Grüße aus einer sehr langen Üb"_s);
    // Fields that the v2 tag did not set come back zero or empty; nothing carries over from the
    // copy tagged earlier.
    EXPECT_EQ(second.year, 0u);
    EXPECT_EQ(second.trackNumber, 0u);
    EXPECT_TRUE(second.artist.isEmpty());
    EXPECT_TRUE(second.album.isEmpty());
    EXPECT_TRUE(second.comment.isEmpty());
    EXPECT_TRUE(second.composer.isEmpty());
    // The file has frames but no v1 tag, so the genre is "other", not empty.
    EXPECT_EQ(second.genre, u"other"_s);
}

TEST_F(Mp3Files, YearThatIsNoWholeNumberIsZero) {
    const QString file = CopyOf(u"cbr.mp3"_s, u"year.mp3"_s);
    // "19xx" is not a whole number, so the year is 0, while genre 147, the last in the list, still
    // reads.
    ASSERT_TRUE(AppendToFile(file, Id3v1Block({.title = "T", .year = "19xx", .genre = 147})));
    const MediaFacts facts = ReadMediaFacts(file, MediaKind::Mp3);
    EXPECT_EQ(facts.year, 0u);
    EXPECT_EQ(facts.genre, u"Synthpop"_s);
}

TEST_F(Mp3Files, NonAsciiFileNameWithoutTags) {
    const QString file = CopyOf(u"vbr.mp3"_s, u"Grüße aus 東京 — Some very long song title.mp3"_s);
    const MediaFacts facts = ReadMediaFacts(file, MediaKind::Mp3);
    EXPECT_TRUE(facts.valid);
    EXPECT_TRUE(facts.vbr);
    EXPECT_EQ(facts.durationMs, 3000u);
    // Non-ASCII letters, the CJK characters and the dash each count as one character. The
    // 30-character cut ends on the space after "long", which trimming then drops.
    EXPECT_EQ(facts.title, u"Grüße aus 東京 — Some very long"_s);
    EXPECT_EQ(facts.genre, u"other"_s);
}

// Files made from bytes: no encoder needed.
TEST(Mp3WithoutFrames, RandomBytesAndEmptyFileHaveOnlyATitle) {
    QTemporaryDir folder;
    // Seed 42 makes the 20000 random bytes the same on every run, so the outcome does not change
    // between runs.
    QByteArray noise(20000, '\0');
    QRandomGenerator generator(42);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    const QString random = folder.filePath(u"Some very long song title that goes on.mp3"_s);
    const QString empty = folder.filePath(u"empty.mp3"_s);
    const QString taggedNoise = folder.filePath(u"tagged noise.mp3"_s);
    ASSERT_TRUE(WriteFile(random, noise));
    ASSERT_TRUE(WriteFile(empty, {}));
    // The same noise followed by a v1 block: the tag alone does not make the file valid, but its
    // title is still used.
    ASSERT_TRUE(WriteFile(
        taggedNoise, noise + Id3v1Block({.title = "Noise", .artist = "Nobody", .year = "2001"})));

    const struct {
        QString path;
        QString title;
    } cases[] = {
        {random, u"Some very long song title that"_s},
        {empty, u"empty"_s},
        {taggedNoise, u"Noise"_s},
        {folder.filePath(u"missing.mp3"_s), u"missing"_s},
    };
    for (const auto& c : cases) {
        const MediaFacts facts = ReadMediaFacts(c.path, MediaKind::Mp3);
        SCOPED_TRACE(c.path.toStdString());
        // With no audio frames, every other fact stays zero or empty, even the artist and year the
        // tag supplies, and the genre is empty rather than "other".
        EXPECT_FALSE(facts.valid);
        EXPECT_EQ(facts.title, c.title);
        EXPECT_EQ(facts.durationMs, 0u);
        EXPECT_EQ(facts.bitRateKbps, 0u);
        EXPECT_EQ(facts.sampleRate, 0u);
        EXPECT_EQ(facts.sampleRateFixed, 0u);
        EXPECT_EQ(facts.year, 0u);
        EXPECT_FALSE(facts.vbr);
        EXPECT_TRUE(facts.artist.isEmpty());
        EXPECT_TRUE(facts.genre.isEmpty());
    }
}

// A v1 title beats a v2 title, and a v2 title beats the file name; a title that is empty or only
// spaces falls through to the next. The chosen title is cut to 30 code points and then
// right-trimmed.
TEST(Mp3Title, VersionOneThenVersionTwoThenFileName) {
    const Mp3FrameFacts frames{.framesFound = true, .sampleRate = 44100};
    struct Case {
        Id3Tags tags;
        QString fileName;
        QString title;
    };
    // A character outside the Basic Multilingual Plane, two UTF-16 units long. In the case below,
    // 29 x's plus this character count as 30, so only the trailing y is dropped.
    const QString emoji = QString::fromUtf16(u"\U0001F3B5");
    const Case cases[] = {
        {{.v1Title = u"One"_s, .v2Title = u"Two"_s}, u"file.mp3"_s, u"One"_s},
        {{.v2Title = u"Two   "_s}, u"file.mp3"_s, u"Two"_s},
        {{.v2Title = u"123456789012345678901234567890X"_s},
         u"f.mp3"_s,
         u"123456789012345678901234567890"_s},
        {{.v2Title = QString(29, u'x') + emoji + u"y"_s}, u"f.mp3"_s, QString(29, u'x') + emoji},
        {{.v2Title = u"    "_s},
         u"Some very long song title that goes on.mp3"_s,
         u"Some very long song title that"_s},
        {{}, u"Title.with.dots.mp3"_s, u"Title.with.dots"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mp3FactsFrom(frames, c.tags, c.fileName).title, c.title)
            << c.fileName.toStdString();
}

// Number 17 names Rock. Numbers 148 and 255 lie outside the list and read "other", and so does a
// missing v1 tag.
TEST(Mp3Genre, NameByNumberOtherWithoutTagEmptyWithoutFrames) {
    const Mp3FrameFacts frames{.framesFound = true, .sampleRate = 44100};
    EXPECT_EQ(Mp3FactsFrom(frames, {.hasV1 = true, .v1GenreNumber = 17}, u"a.mp3"_s).genre,
              u"Rock"_s);
    EXPECT_EQ(Mp3FactsFrom(frames, {.hasV1 = true, .v1GenreNumber = 148}, u"a.mp3"_s).genre,
              u"other"_s);
    EXPECT_EQ(Mp3FactsFrom(frames, {.hasV1 = true, .v1GenreNumber = 255}, u"a.mp3"_s).genre,
              u"other"_s);
    EXPECT_EQ(Mp3FactsFrom(frames, {}, u"a.mp3"_s).genre, u"other"_s);
    // Empty frame facts count as no frames found, so even number 17 gives an empty genre.
    EXPECT_TRUE(Mp3FactsFrom({}, {.hasV1 = true, .v1GenreNumber = 17}, u"a.mp3"_s).genre.isEmpty());
}
