#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <ostream>

// Small music files for the media tests, made in code or with Debian's tools.

// Lets GoogleTest show a QString as text in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

struct WavSpec {
    QByteArray riff = "RIFF";
    QByteArray form = "WAVE";
    QByteArray formatChunkId = "fmt ";
    quint16 channels = 2;
    quint32 sampleRate = 44100;
    quint16 bitsPerSample = 16;
    quint32 sampleFrames = 44100;
};

// A canonical 44-byte-header PCM WAV file: a 440 Hz tone with a burst of noise
// in the middle, so that a variable-bit-rate encoder really varies.
QByteArray WavBytes(const WavSpec& format);

// A 128-byte ID3 version 1.1 block ("TAG" ...), texts in Latin-1 padded with NULs.
struct Id3v1Spec {
    QByteArray title{}, artist{}, album{}, year{}, comment{};
    quint8 track = 0;
    quint8 genre = 255;
};
QByteArray Id3v1Block(const Id3v1Spec& format);

bool WriteFile(const QString& path, const QByteArray& bytes);
bool AppendToFile(const QString& path, const QByteArray& bytes);

// Whether a program is on the PATH; runs one and says whether it exited with 0.
bool HaveTool(const QString& program);
bool RunTool(const QString& program, const QStringList& arguments);

// Writes an ID3 version 2 tag with a title and a composer (empty: no frame).
bool WriteId3v2(const QString& path, const QString& title, const QString& composer);
