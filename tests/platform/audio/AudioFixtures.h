#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace audiotest {

// Music files made at test time in a folder of their own: WAV bytes in code,
// MP3 files by lame from them.
class AudioFixtures {
public:
    AudioFixtures();
    bool isValid() const { return folder_.isValid(); }
    QString path(const QString& name) const { return folder_.filePath(name); }

    // A 16-bit PCM WAV: a tone with a burst of noise in its middle third.
    QString wav(const QString& name, int sampleRate, int channels, double seconds);
    // The same sound as an MP3 encoded by lame with `lameArguments` (for
    // example {"-b", "128"}); empty when lame is missing or fails.
    QString mp3(const QString& name, int sampleRate, int channels, double seconds,
                const QStringList& lameArguments = {});
    QString write(const QString& name, const QByteArray& bytes);

private:
    QTemporaryDir folder_;
};

bool HaveLame();

// Every frame of a decoder's output from its current position to its end.
class AudioDecoderReader {
public:
    template <class Decoder>
    static std::vector<float> readAll(Decoder& decoder, int maxFrames = 1 << 24) {
        std::vector<float> samples;
        std::vector<float> chunk(size_t(4096) * size_t(decoder.channels()));
        int total = 0;
        while (total < maxFrames) {
            const int got = decoder.read(chunk.data(), 4096);
            if (got <= 0) break;
            samples.insert(samples.end(), chunk.begin(),
                           chunk.begin() + qsizetype(got) * decoder.channels());
            total += got;
        }
        return samples;
    }
};

// Whether this process holds `path` open (looked up in /proc/self/fd).
bool ProcessHoldsOpen(const QString& path);

}  // namespace audiotest
