/*
 * Builds the track chunk of a newly added file. Every text is first cut to the longest writable
 * length. The header is then opened with the per-kind values from kKinds and the facts, and the
 * string data chunks follow. Only after that is DataCount set from how many of them were written,
 * and the chunk closed.
 */
#include "edit/NewTrackChunk.h"

#include "db/ChunkWriter.h"
#include "db/DbLayout.h"
#include "edit/SongTextChunks.h"
#include "edit/WriterInputs.h"

#include <array>

namespace tledit {

namespace layout = tldb::layout;

namespace {

struct KindValues {
    quint32 fileTypeCode;  // three letters and a space, most significant byte first
    quint16 marker126;
    quint16 marker144;
    quint16 marker146;
    quint32 mediaKind;
};

// Indexed by tlmedia::MediaKind.
constexpr std::array<KindValues, 4> kKinds{{
    {0x4D344120, 0xFFFF, 51, 1, 2},  // AAC "M4A "
    {0x4D503320, 0xFFFF, 12, 0, 1},  // MP3 "MP3 "
    {0x4D503420, 0xFFFF, 51, 1, 2},  // MPEG-4 video "MP4 "
    {0x57415620, 0, 1, 0, 4},        // WAV "WAV "
}};

// The 328-byte header of a new track; its TotalSize and DataCount wait for its texts.
tldb::ChunkMark AppendHeader(tldb::ChunkWriter& writer, const NewTrackFacts& facts, quint32 trackId,
                             quint32 modifiedTime, quint32 addedTime) {
    // Indexing by the kind's integer value relies on MediaKind numbering its four kinds in the
    // order of kKinds.
    const KindValues& kind = kKinds[static_cast<std::size_t>(facts.kind)];
    const bool mp3 = facts.kind == tlmedia::MediaKind::Mp3;
    // Only MP3 and WAV keep the plain sample rate at offset 136; the other kinds leave it 0 and
    // carry the rate only in fixed-point form.
    const bool sampleRateAtOffset136 = mp3 || facts.kind == tlmedia::MediaKind::Wav;
    const tldb::ChunkMark header = writer.Open("mhit", layout::kNewTrackHeaderSize);
    writer.SetU32(header, layout::kTrackId, trackId);
    writer.SetU32(header, layout::kTrackAlwaysOne, 1);
    writer.SetU32(header, layout::kTrackFileTypeCode, kind.fileTypeCode);
    // The VBR flag is set only for MP3; for other kinds facts.vbr is ignored.
    writer.SetU8(header, layout::kTrackVbrFlag, mp3 && facts.vbr ? 1 : 0);
    writer.SetU8(header, layout::kTrackMp3Flag, mp3 ? 1 : 0);
    writer.SetU32(header, layout::kTrackModifiedTime, modifiedTime);
    writer.SetU32(header, layout::kTrackFileSize, facts.fileSize);
    writer.SetU32(header, layout::kTrackDuration, facts.durationMs);
    writer.SetU32(header, layout::kTrackNumber, facts.trackNumber);
    writer.SetU32(header, layout::kTrackYear, facts.year);
    writer.SetU32(header, layout::kTrackBitRate, facts.bitRateKbps);
    // Rates from 65536 Hz up do not fit; like libgpod, the bits above 32 are lost.
    writer.SetU32(header, layout::kTrackSampleRateFixed, quint32(quint64(facts.sampleRate) << 16));
    writer.SetU32(header, layout::kTrackAddedTime, addedTime);
    writer.SetU64(header, layout::kTrackFixedValue, layout::kTrackFixedValueBits);
    writer.SetU16(header, layout::kTrackKindMarker126, kind.marker126);
    writer.SetU32(header, layout::kTrackSampleRate, sampleRateAtOffset136 ? facts.sampleRate : 0);
    writer.SetU16(header, layout::kTrackKindMarker144, kind.marker144);
    writer.SetU16(header, layout::kTrackKindMarker146, kind.marker146);
    writer.SetU8(header, layout::kTrackAlwaysTwo, 2);
    writer.SetU64(header, layout::kTrackFixedValueAgain, layout::kTrackFixedValueBits);
    writer.SetU8(header, layout::kTrackVideoFlag, facts.kind == tlmedia::MediaKind::Mpeg4Video ? 1 : 0);
    writer.SetU8(header, layout::kTrackAlwaysOneByte, 1);
    writer.SetU32(header, layout::kTrackAlways528, 528);
    writer.SetU32(header, layout::kTrackMediaKind, kind.mediaKind);
    return header;
}

}  // namespace

// Texts at or under the limit come back unchanged; when the last unit kept would be the high half
// of a surrogate pair, the cut moves one unit earlier so the pair is dropped whole.
QString CutToWritableLength(const QString& text) {
    if (text.size() <= kMaxWrittenTextUnits) return text;
    qsizetype length = kMaxWrittenTextUnits;
    if (text.at(length - 1).isHighSurrogate()) --length;
    return text.left(length);
}

QByteArray BuildNewTrackChunk(const NewTrackFacts& facts, quint32 trackId, quint32 modifiedTime,
                              quint32 addedTime) {
    const SongTexts texts{.title = CutToWritableLength(facts.title),
                          .artist = CutToWritableLength(facts.artist),
                          .composer = CutToWritableLength(facts.composer),
                          .album = CutToWritableLength(facts.album),
                          .genre = CutToWritableLength(facts.genre),
                          .fileType = CutToWritableLength(facts.fileTypeText),
                          .comment = CutToWritableLength(facts.comment),
                          .location = CutToWritableLength(facts.location)};
    tldb::ChunkWriter writer;
    const tldb::ChunkMark chunk = AppendHeader(writer, facts, trackId, modifiedTime, addedTime);
    const quint32 dataCount = AppendSongTextChunks(writer, texts);
    // DataCount is only known once AppendSongTextChunks has written the texts, since the optional
    // ones are skipped when empty.
    writer.SetU32(chunk, layout::kTrackDataCount, dataCount);
    writer.Close(chunk);
    return writer.Take();
}

}  // namespace tledit
