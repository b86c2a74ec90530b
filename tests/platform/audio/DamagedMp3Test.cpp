#include "platform/audio/AudioDecoder.h"
#include "platform/audio/PlaybackRenderer.h"
#include "tests/platform/audio/AudioFixtures.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

using audiotest::AudioDecoderReader;
using audiotest::AudioFixtures;

namespace {

constexpr int variantsPerKind = 60;

// A damaged copy of `good`, different for every (kind, index).
QByteArray Damage(const QByteArray& good, const QByteArray& other, int kind, int index) {
    QRandomGenerator random(quint32(kind * 1000 + index));
    QByteArray bytes = good;
    const auto anywhere = [&] { return random.bounded(int(bytes.size())); };
    switch (kind) {
        case 0:  // cut off anywhere, the header included
            bytes.truncate(random.bounded(int(good.size())));
            break;
        case 1:  // scattered bytes overwritten
            for (int i = 0, n = 1 + random.bounded(200); i < n; ++i)
                bytes[anywhere()] = char(random.bounded(256));
            break;
        case 2:  // a run of garbage or of zeros in the middle
        {
            QByteArray run(1 + random.bounded(8000), '\0');
            if (index % 2)
                for (char& c : run)
                    c = char(random.bounded(256));
            bytes.replace(anywhere(), run.size(), run);
            break;
        }
        case 3:  // frame sync words destroyed, or false ones planted
            for (int i = 0, n = 1 + random.bounded(50); i < n; ++i) {
                const int at = anywhere();
                bytes.replace(at, 4,
                              index % 2 ? QByteArray("\xff\xfb\xff\xff", 4)
                                        : QByteArray("\x00\x00\x00\x00", 4));
            }
            break;
        case 4:  // a tag header whose size runs past the end, or spliced files
            if (index % 2) {
                bytes.prepend(QByteArray("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10));
            } else {
                const int at = anywhere();
                bytes =
                    bytes.left(at) + other.mid(random.bounded(int(other.size()))) + bytes.mid(at);
            }
            break;
    }
    return bytes;
}

// Damaged MP3 files are played as far as they can be, or refused: decoding
// always ends, within a bounded number of frames, and seeking stays safe.
TEST(DamagedMp3, EveryVariantEndsOrIsRefused) {
    AudioFixtures files;
    const QString goodPath =
        files.mp3("good.mp3", 44100, 2, 2.0, {"-b", "128", "--tt", "Title", "--add-id3v2"});
    const QString otherPath = files.mp3("other.mp3", 22050, 1, 1.0, {"-V", "6"});
    if (goodPath.isEmpty() || otherPath.isEmpty()) GTEST_SKIP() << "lame is missing";
    QFile good(goodPath), other(otherPath);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly) && other.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll(), otherBytes = other.readAll();

    const int frameBound = 44100 * 20;  // far beyond any variant's real length
    int refused = 0, played = 0;
    for (int kind = 0; kind < 5; ++kind) {
        for (int index = 0; index < variantsPerKind; ++index) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " variant " << index);
            const QString path = files.write(QStringLiteral("damaged.mp3"),
                                             Damage(goodBytes, otherBytes, kind, index));
            platform::OpenedDecoder opened = platform::OpenAudioDecoder(path);
            if (!opened.decoder) {
                EXPECT_NE(opened.errorCode, 0);
                ++refused;
                continue;
            }
            ++played;
            opened.decoder->scanForExactLength();
            const std::vector<float> all =
                AudioDecoderReader::readAll(*opened.decoder, frameBound + 1);
            EXPECT_LE(int64_t(all.size()), int64_t(frameBound) * opened.decoder->channels());
            opened.decoder->seek(opened.decoder->lengthFrames() / 2);
            AudioDecoderReader::readAll(*opened.decoder, frameBound + 1);
        }
    }
    EXPECT_GT(played, 0);
    EXPECT_GT(refused, 0);
}

// The same files through the audio thread's side: each one reaches its end
// (reported once) within a bounded number of turns.
TEST(DamagedMp3, EveryPlayableVariantReachesItsEndInTheRenderer) {
    AudioFixtures files;
    const QString goodPath = files.mp3("good.mp3", 44100, 2, 1.0, {"-b", "96"});
    const QString otherPath = files.mp3("other.mp3", 32000, 1, 0.5, {"-b", "32"});
    if (goodPath.isEmpty() || otherPath.isEmpty()) GTEST_SKIP() << "lame is missing";
    QFile good(goodPath), other(otherPath);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly) && other.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = good.readAll(), otherBytes = other.readAll();

    std::vector<float> out(2048 * 2);
    for (int kind = 0; kind < 5; ++kind) {
        for (int index = 0; index < 12; ++index) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " variant " << index);
            const QString path = files.write(QStringLiteral("damaged.mp3"),
                                             Damage(goodBytes, otherBytes, kind, index + 500));
            platform::OpenedDecoder opened = platform::OpenAudioDecoder(path);
            if (!opened.decoder) continue;
            platform::PlaybackRenderer renderer;
            int ends = 0;
            renderer.onEnded = [&](uint64_t) { ++ends; };
            renderer.load(std::move(opened.decoder));
            renderer.setRunning(true);
            int turns = 0;
            while (ends == 0 && turns < 2000) {
                renderer.render(out.data(), 2048);
                ++turns;
            }
            renderer.render(out.data(), 2048);
            EXPECT_EQ(ends, 1);
        }
    }
}

}  // namespace
