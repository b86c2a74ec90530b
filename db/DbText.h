#pragma once
#include <QByteArray>
#include <QString>

// Texts: QString in memory, UTF-16LE in the file (UTF-8 where a string data
// chunk says so at its offset 24).
namespace tldb {

// Decodes UTF-16LE up to the first zero code unit. An unpaired surrogate, or a
// last odd byte, becomes U+FFFD; pairs outside the BMP are kept.
QString DecodeUtf16Le(const char* bytes, qint64 length);
// Decodes UTF-8 up to the first zero byte; invalid sequences become U+FFFD.
QString DecodeUtf8(const char* bytes, qint64 length);
// The UTF-16LE form of a text; an unpaired surrogate is written as U+FFFD.
// Its length is the StringSize of a string data chunk (2 bytes per code unit);
// ChunkWriter::AppendStringData writes such chunks.
QByteArray EncodeUtf16Le(const QString& text);

// Comparisons "without regard to letter case": Unicode case folding.
bool SameTextIgnoringCase(const QString& a, const QString& b);

}  // namespace tldb
