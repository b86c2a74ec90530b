#include "edit/NewTrackChunk.h"

#include "db/DbLayout.h"
#include "db/DbText.h"
#include "edit/WriterInputs.h"

#include <QtEndian>

#include <array>

namespace tledit {

namespace layout = tldb::layout;

namespace {

// Track chunk fields written for a new track (offsets from the chunk start).
constexpr qint64 kAlwaysOne = 20;
constexpr qint64 kMp3Marker = 29;
constexpr qint64 kYear = 52;
constexpr qint64 kBitRate = 56;
constexpr qint64 kSampleRateFixed = 60;  // Hz × 65536, kept to 32 bits
constexpr qint64 kFixedValue = 112;      // 0x3F702A9539592E0C, again at 168
constexpr qint64 kFixedValueAgain = 168;
constexpr quint64 kFixedValueBits = 0x3F702A9539592E0Cull;
constexpr qint64 kKindMarker126 = 126;
constexpr qint64 kSampleRate = 136;
constexpr qint64 kKindMarker144 = 144;
constexpr qint64 kKindMarker146 = 146;
constexpr qint64 kAlwaysTwo = 164;
constexpr qint64 kVideoFlag = 177;
constexpr qint64 kAlwaysOneByte = 178;
constexpr qint64 kAlways528 = 184;

struct KindValues {
    quint32 fileTypeCode;  // three letters and a space, most significant byte first
    quint16 marker126;
    quint16 marker144;
    quint16 marker146;
    quint32 mediaKind;
};

// Indexed by NewTrackKind.
constexpr std::array<KindValues, 4> kKinds{{
    {0x4D344120, 0xFFFF, 51, 1, 2},  // AAC "M4A "
    {0x4D503320, 0xFFFF, 12, 0, 1},  // MP3 "MP3 "
    {0x4D503420, 0xFFFF, 51, 1, 2},  // MPEG-4 video "MP4 "
    {0x57415620, 0, 1, 0, 4},        // WAV "WAV "
}};

void Put8(QByteArray& bytes, qint64 pos, quint8 value) {
    bytes[pos] = char(value);
}
void Put16(QByteArray& bytes, qint64 pos, quint16 value) {
    qToLittleEndian(value, bytes.data() + pos);
}
void Put32(QByteArray& bytes, qint64 pos, quint32 value) {
    qToLittleEndian(value, bytes.data() + pos);
}
void Put64(QByteArray& bytes, qint64 pos, quint64 value) {
    qToLittleEndian(value, bytes.data() + pos);
}

QByteArray BuildHeader(const NewTrackFacts& facts, quint32 trackId, quint32 modifiedTime,
                       quint32 addedTime) {
    const KindValues& kind = kKinds[static_cast<std::size_t>(facts.kind)];
    const bool mp3 = facts.kind == NewTrackKind::Mp3;
    const bool sampleRateAtOffset136 = mp3 || facts.kind == NewTrackKind::Wav;
    QByteArray header(layout::kNewTrackHeaderSize, '\0');
    header.replace(0, 4, "mhit");
    Put32(header, layout::kHeaderSize, layout::kNewTrackHeaderSize);
    Put32(header, layout::kTrackId, trackId);
    Put32(header, kAlwaysOne, 1);
    Put32(header, layout::kTrackFileTypeCode, kind.fileTypeCode);
    Put8(header, layout::kTrackVbrFlag, mp3 && facts.vbr ? 1 : 0);
    Put8(header, kMp3Marker, mp3 ? 1 : 0);
    Put32(header, layout::kTrackModifiedTime, modifiedTime);
    Put32(header, layout::kTrackFileSize, facts.fileSize);
    Put32(header, layout::kTrackDuration, facts.durationMs);
    Put32(header, layout::kTrackNumber, facts.trackNumber);
    Put32(header, kYear, facts.year);
    Put32(header, kBitRate, facts.bitRateKbps);
    // Rates from 65536 Hz up do not fit; like libgpod, the bits above 32 are lost.
    Put32(header, kSampleRateFixed, quint32(quint64(facts.sampleRate) << 16));
    Put32(header, layout::kTrackAddedTime, addedTime);
    Put64(header, kFixedValue, kFixedValueBits);
    Put16(header, kKindMarker126, kind.marker126);
    Put32(header, kSampleRate, sampleRateAtOffset136 ? facts.sampleRate : 0);
    Put16(header, kKindMarker144, kind.marker144);
    Put16(header, kKindMarker146, kind.marker146);
    Put8(header, kAlwaysTwo, 2);
    Put64(header, kFixedValueAgain, kFixedValueBits);
    Put8(header, kVideoFlag, facts.kind == NewTrackKind::Mpeg4Video ? 1 : 0);
    Put8(header, kAlwaysOneByte, 1);
    Put32(header, kAlways528, 528);
    Put32(header, layout::kTrackMediaKind, kind.mediaKind);
    return header;
}

}  // namespace

QString CutToWritableLength(const QString& text) {
    if (text.size() <= kMaxWrittenTextUnits) return text;
    qsizetype length = kMaxWrittenTextUnits;
    if (text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

QByteArray BuildNewTrackChunk(const NewTrackFacts& facts, quint32 trackId, quint32 modifiedTime,
                              quint32 addedTime) {
    struct Text {
        quint32 dataType;
        const QString* text;
        bool always;
    };
    const std::array<Text, 8> texts{{
        {layout::kTitleType, &facts.title, true},
        {layout::kArtistType, &facts.artist, false},
        {layout::kComposerType, &facts.composer, false},
        {layout::kAlbumType, &facts.album, false},
        {layout::kGenreType, &facts.genre, false},
        {layout::kFileTypeType, &facts.fileTypeText, true},
        {layout::kCommentType, &facts.comment, false},
        {layout::kLocationType, &facts.location, true},
    }};
    QByteArray chunk = BuildHeader(facts, trackId, modifiedTime, addedTime);
    quint32 dataCount = 0;
    for (const Text& text : texts) {
        if (!text.always && text.text->isEmpty()) continue;
        chunk += tldb::BuildStringDataChunk(text.dataType, CutToWritableLength(*text.text));
        ++dataCount;
    }
    Put32(chunk, layout::kTotalSize, quint32(chunk.size()));
    Put32(chunk, layout::kTrackDataCount, dataCount);
    return chunk;
}

}  // namespace tledit
