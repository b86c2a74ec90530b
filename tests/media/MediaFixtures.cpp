/*
 * Builds test inputs as bytes and files. ToneSamples makes a repeatable 440 Hz tone, which
 * WavBytes wraps in a PCM WAV header, and Id3v1Block makes a fixed-size tag meant to be appended
 * after the audio with AppendToFile. The other helpers write whole files, find or run an external
 * encoder with a time limit, and write an ID3v2 title and composer through TagLib.
 */
#include "MediaFixtures.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <cmath>
#include <numbers>

namespace {

// Writes the value as four bytes, low byte first, which is the order of every RIFF size and rate
// field.
void AppendLe32(QByteArray& bytes, quint32 value) {
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void AppendLe16(QByteArray& bytes, quint16 value) {
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

// Seed 7 gives the same noise, and so the same encoded files, on every run. The tone has amplitude
// 0.5, and the added noise lies within ±0.2, so the peak stays below 0.7 and neither sample width
// can overflow: for 8 bits, 128 + 0.7 * 127 ≈ 217.
QByteArray ToneSamples(const WavSpec& format) {
    QRandomGenerator noise(7);
    const int bytesPerSample = format.bitsPerSample / 8;
    QByteArray samples;
    samples.reserve(qsizetype(format.sampleFrames) * format.channels * bytesPerSample);
    for (quint32 frame = 0; frame < format.sampleFrames; ++frame) {
        double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * frame / format.sampleRate);
        // With 3 * 44100 frames, the noise runs from frame 44100 to frame 66150, which is about
        // 1.0 s to 1.5 s.
        if (frame > format.sampleFrames / 3 && frame < format.sampleFrames / 2)
            value += 0.4 * (noise.generateDouble() - 0.5);
        for (int channel = 0; channel < format.channels; ++channel) {
            // 8-bit WAV samples are unsigned around 128. 16-bit samples are signed and
            // little-endian, and the cast to quint16 keeps their bits.
            if (bytesPerSample == 1)
                samples.append(char(quint8(128 + value * 127)));
            else
                AppendLe16(samples, quint16(qint16(value * 32767)));
        }
    }
    return samples;
}

}  // namespace

QByteArray WavBytes(const WavSpec& format) {
    const QByteArray samples = ToneSamples(format);
    // Bytes per frame: 2 channels at 16 bits give 4, so the byte rate written below is 44100 * 4 =
    // 176400.
    const quint16 blockAlign = quint16(format.channels * (format.bitsPerSample / 8));
    QByteArray bytes;
    bytes.append(format.riff);
    // The RIFF size counts everything after this field. With the default four-byte ids, that is 4
    // for the form, 24 for the format chunk and 8 for the data header, which makes 36, plus the
    // samples.
    AppendLe32(bytes, quint32(36 + samples.size()));
    bytes.append(format.form);
    bytes.append(format.formatChunkId);
    // The format chunk body is 16 bytes: format code, channels, rate, byte rate, block align and
    // bits per sample.
    AppendLe32(bytes, 16);
    AppendLe16(bytes, 1);  // PCM
    AppendLe16(bytes, format.channels);
    AppendLe32(bytes, format.sampleRate);
    AppendLe32(bytes, format.sampleRate * blockAlign);
    AppendLe16(bytes, blockAlign);
    AppendLe16(bytes, format.bitsPerSample);
    bytes.append("data");
    AppendLe32(bytes, quint32(samples.size()));
    bytes.append(samples);
    return bytes;
}

QByteArray Id3v1Block(const Id3v1Spec& format) {
    auto field = [](const QByteArray& text, int width) {
        // Cuts text longer than the width and pads shorter text with NULs, so each field keeps its
        // fixed size whatever is given.
        return text.left(width).leftJustified(width, '\0');
    };
    QByteArray block = "TAG";
    block += field(format.title, 30) + field(format.artist, 30) + field(format.album, 30);
    block += field(format.year, 4);
    block += field(format.comment, 28);  // ID3v1.1: 28 bytes, a zero, the track
    block += '\0';
    // The track and genre each take one byte, which makes the block 3 + 3 * 30 + 4 + 28 + 1 + 1 +
    // 1 = 128 bytes.
    block += char(format.track);
    block += char(format.genre);
    return block;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Success needs both the open and a write of every byte; a short write returns false.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool AppendToFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

bool HaveTool(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

bool RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    // The tool's error output is passed through to the test's own stderr, so a failing encoder's
    // message shows in the log.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    // Waits up to 120 seconds. A timeout, a crash or a nonzero exit code each count as failure.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool WriteId3v2(const QString& path, const QString& title, const QString& composer) {
    const QByteArray name = QFile::encodeName(path);
    // The false asks TagLib not to read audio properties, which writing a tag does not need.
    TagLib::MPEG::File file(name.constData(), false);
    if (!file.isOpen()) return false;
    // The argument true creates an ID3v2 tag when the file has none.
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    if (!title.isEmpty()) tag->setTitle(TagLib::String(title.toStdWString()));
    if (!composer.isEmpty()) {
        // The composer is stored as a TCOM text frame in UTF-8, and addFrame hands the new frame
        // to the tag.
        auto* frame = new TagLib::ID3v2::TextIdentificationFrame("TCOM", TagLib::String::UTF8);
        frame->setText(TagLib::String(composer.toStdWString()));
        tag->addFrame(frame);
    }
    // Saves the ID3v2 tag only and strips no other tag, so an ID3v1 block already at the end of
    // the file stays.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
}
