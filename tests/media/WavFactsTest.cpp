/*
 * Writes generated WAV files to a temporary folder and checks what ReadMediaFacts reports for
 * them: sample rate, its value shifted left by 16 bits, bit rate, duration and validity. Any
 * header fault gives zeros and valid false. The title always comes from the whole file name
 * without the extension, even when the header is refused.
 */
#include "MediaFixtures.h"

#include "media/MediaFacts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tlmedia;

using namespace Qt::StringLiterals;

TEST(WavFacts, HeaderFactsAndValidity) {
    struct Case {
        const char* label;
        QByteArray bytes;
        bool valid;
        quint32 sampleRate;
        quint32 bitRateKbps;
        quint32 durationMs;
    };
    // Going by the first row's expectations, the fixture default is 16-bit stereo at 44100 Hz
    // lasting one second.
    const QByteArray stereo = WavBytes({});
    // In the 8-bit mono row, 22050 × 8 / 1000 = 176.4 gives 176 kbps, and 11025 frames at 22050 Hz
    // give 500 ms. In the 8000 Hz row, 8004 frames last 1000.5 ms, reported as 1000, at 8000 × 16
    // / 1000 = 128 kbps.
    const Case cases[] = {
        // 44100 × 16 / 1000 = 705.6: whole kilobits, channels left out.
        {"16-bit stereo", stereo, true, 44100, 705, 1000},
        {"8-bit mono",
         WavBytes({.channels = 1, .sampleRate = 22050, .bitsPerSample = 8, .sampleFrames = 11025}),
         true, 22050, 176, 500},
        {"a third of a frame past a millisecond",
         WavBytes({.channels = 1, .sampleRate = 8000, .sampleFrames = 8004}), true, 8000, 128,
         1000},
        {"three channels", WavBytes({.channels = 3}), false, 0, 0, 0},
        {"not RIFF", WavBytes({.riff = "RIFX"}), false, 0, 0, 0},
        {"form not WAVE", WavBytes({.form = "AVI "}), false, 0, 0, 0},
        {"no fmt chunk", WavBytes({.formatChunkId = "junk"}), false, 0, 0, 0},
        {"header cut short", stereo.left(20), false, 0, 0, 0},
        {"empty", QByteArray(), false, 0, 0, 0},
    };
    // One path is rewritten for every case, so each read sees only that case's bytes.
    QTemporaryDir folder;
    const QString path =
        folder.filePath(u"A song with a title longer than thirty characters.wav"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        const MediaFacts facts = ReadMediaFacts(path, MediaKind::Wav);
        EXPECT_EQ(facts.valid, c.valid);
        EXPECT_EQ(facts.sampleRate, c.sampleRate);
        // The fixed-point rate is the plain rate times 65536, and zero when the header is refused.
        EXPECT_EQ(facts.sampleRateFixed, c.sampleRate * 65536);
        EXPECT_EQ(facts.bitRateKbps, c.bitRateKbps);
        EXPECT_EQ(facts.durationMs, c.durationMs);
        // WAV titles are the whole file name without extension, never cut.
        EXPECT_EQ(facts.title, u"A song with a title longer than thirty characters"_s);
        EXPECT_TRUE(facts.artist.isEmpty() && facts.genre.isEmpty() && facts.composer.isEmpty());
        EXPECT_EQ(facts.year, 0u);
        EXPECT_FALSE(facts.vbr);
        EXPECT_EQ(facts.kind, MediaKind::Wav);
    }
}

// The non-ASCII name must reach the reader and come back as the title unchanged. This depends on
// the UTF-8 character locale the tests switch to at start-up.
TEST(WavFacts, NonAsciiFileName) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Ça ira — 東京.wav"_s);
    ASSERT_TRUE(WriteFile(path, WavBytes({.channels = 1})));
    const MediaFacts facts = ReadMediaFacts(path, MediaKind::Wav);
    EXPECT_TRUE(facts.valid);
    EXPECT_EQ(facts.durationMs, 1000u);
    EXPECT_EQ(facts.title, u"Ça ira — 東京"_s);
}
