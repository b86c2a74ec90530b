/*
 * Tests the decoders returned by OpenAudioDecoder on WAV files and on MP3 files made by lame.
 * After scanForExactLength, the reported length must equal the frames actually read. A seek must
 * land on the same samples a straight read gives at that frame. Unplayable files must be refused
 * with a nonzero error code. Cases that need lame are skipped or passed over when the fixture path
 * comes back empty.
 */
#include "platform/audio/AudioDecoder.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WavDecoder.h"
#include "tests/platform/audio/AudioFixtures.h"
#include "tests/support/PcmWav.h"

#include <gtest/gtest.h>

#include <algorithm>

using audiotest::AudioDecoderReader;
using audiotest::AudioFixtures;

namespace {

// One generated file: its format, sample rate, channel count and duration in seconds, plus extra
// lame arguments, which only the MP3 cases use.
struct LengthCase {
    const char* name;
    bool mp3;
    int sampleRate;
    int channels;
    double seconds;
    QStringList lameArguments;
    // false: no length header, so the encoder's delay and padding stay in the
    // stream and only whole frames can be counted.
    bool trimmed = true;
};

class DecoderLength : public testing::TestWithParam<LengthCase> {};

// Every frame of the source comes out, no more: lame's delay and padding are
// cut, and a file without a length header is measured by the scan.
TEST_P(DecoderLength, IsTheSourcesFrameCountAfterTheScan) {
    const LengthCase& c = GetParam();
    AudioFixtures files;
    const QString name = QString::fromLatin1(c.name) + (c.mp3 ? ".mp3" : ".wav");
    const QString path = c.mp3
                             ? files.mp3(name, c.sampleRate, c.channels, c.seconds, c.lameArguments)
                             : files.wav(name, c.sampleRate, c.channels, c.seconds);
    // mp3() returns an empty path when lame is missing or fails, so the case is skipped instead of
    // failing.
    if (path.isEmpty()) GTEST_SKIP() << "lame is missing";
    platform::OpenedDecoder opened = platform::OpenAudioDecoder(path);
    ASSERT_TRUE(opened.decoder);
    // The scan runs before any length is read, so the figure checked is exact rather than an
    // estimate.
    opened.decoder->scanForExactLength();
    // The expected frame count is truncated toward zero. For example, 44100 * 2.5 gives 110250
    // frames.
    const int64_t frames = int64_t(c.sampleRate * c.seconds);
    EXPECT_EQ(opened.decoder->sampleRate(), c.sampleRate);
    EXPECT_EQ(opened.decoder->channels(), c.channels);
    const int64_t length = opened.decoder->lengthFrames();
    if (c.trimmed) {
        EXPECT_EQ(length, frames);
    } else {
        EXPECT_GE(length, frames);
        // Without a header, the count keeps the encoder's delay and padding. It may therefore
        // exceed the source, but it must be a whole number of 1152-frame blocks.
        EXPECT_EQ(length % 1152, 0);
    }
    const std::vector<float> all = AudioDecoderReader::readAll(*opened.decoder);
    // Samples are interleaved, so the length in frames times the channel count must equal the
    // number of floats read.
    EXPECT_EQ(int64_t(all.size()), length * c.channels) << "what plays is what the length says";
}

// The name generator makes each case's name its parameter suffix, so a failure names the file kind
// it came from.
INSTANTIATE_TEST_SUITE_P(
    Files, DecoderLength,
    testing::Values(
        LengthCase{"wav_stereo", false, 44100, 2, 2.5, {}},
        LengthCase{"wav_mono_22k", false, 22050, 1, 1.2, {}},
        LengthCase{"mp3_cbr", true, 44100, 2, 2.5, {"-b", "128"}},
        LengthCase{"mp3_vbr_48k_mono", true, 48000, 1, 1.7, {"-V", "4", "-m", "m"}},
        // No Xing/LAME header: only the scan knows the length (whole frames).
        LengthCase{
            "mp3_no_header", true, 44100, 2, 1152 * 40 / 44100.0, {"-b", "160", "-t"}, false}),
    [](const testing::TestParamInfo<LengthCase>& param) { return std::string(param.param.name); });

// After a seek the decoder yields exactly the frames a straight read has there.
TEST(DecoderSeek, LandsOnTheExactFrame) {
    AudioFixtures files;
    for (const QString& path : {files.wav("seek.wav", 44100, 2, 3.0),
                                files.mp3("seek.mp3", 44100, 2, 3.0, {"-b", "192"})}) {
        // An empty path means the MP3 could not be made, so only the WAV is checked.
        if (path.isEmpty()) continue;
        SCOPED_TRACE(path.toStdString());
        platform::OpenedDecoder opened = platform::OpenAudioDecoder(path);
        ASSERT_TRUE(opened.decoder);
        opened.decoder->scanForExactLength();
        const std::vector<float> all = AudioDecoderReader::readAll(*opened.decoder);
        const int channels = opened.decoder->channels();
        // The targets straddle the 1152-frame block edge (1151, 1152) and reach deep into the
        // song. 131000 plus the 500 frames read stays under the 132300 frames of 3 s at 44100 Hz.
        for (int64_t target : {int64_t(0), int64_t(1), int64_t(1151), int64_t(1152), int64_t(44100),
                               int64_t(99999), int64_t(131000)}) {
            ASSERT_TRUE(opened.decoder->seek(target)) << target;
            std::vector<float> chunk(size_t(500) * size_t(channels));
            const int got = opened.decoder->read(chunk.data(), 500);
            ASSERT_EQ(got, 500) << target;
            // The reference starts target * channels floats into the interleaved full read.
            const auto expected = all.begin() + target * channels;
            EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), expected)) << "frame " << target;
        }
    }
}

// Files that cannot be played are refused with the library's error code.
TEST(DecoderOpen, RefusesWhatCannotBePlayed) {
    AudioFixtures files;
    // A WAV of zero seconds: a header with no sample frames.
    const QByteArray noFrames = dbtest::PcmWav(44100, 2, 0.0);
    // The cases cover absent files, an empty file, text, all-zero bytes, a header-only WAV, and a
    // RIFF/WAVE start followed by junk.
    const struct {
        QString path;
    } cases[] = {
        {files.path("missing.mp3")},
        {files.path("missing.wav")},
        {files.write("empty.mp3", {})},
        {files.write("text.mp3", QByteArray("just some words, no audio at all\n").repeated(20))},
        {files.write("zeros.mp3", QByteArray(64 * 1024, '\0'))},
        {files.write("header.wav", noFrames)},
        {files.write("notwav.wav", QByteArray("RIFF....WAVEjunkjunkjunk"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        platform::OpenedDecoder opened = platform::OpenAudioDecoder(c.path);
        EXPECT_FALSE(opened.decoder);
        EXPECT_NE(opened.errorCode, 0);
    }
}

}  // namespace
