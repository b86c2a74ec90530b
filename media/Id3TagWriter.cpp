/*
 * Writes the six texts of a song into an MP3 file's ID3 tags without touching the file until the
 * new bytes are ready. WriteSongTags checks the mode bits, reads the whole file into memory, and
 * hands the bytes to Retagged. Retagged runs TagLib over an in-memory stream, where SetV1 and
 * SetV2 fill both tags before one save. The resulting bytes then go to WriteFileAtomically. Each
 * step reports failure through the shared error string, which Failed turns into the result.
 */
#include "media/Id3TagWriter.h"

#include "db/AtomicFileWrite.h"
#include "db/DbError.h"
#include "media/Id3TagWriterTexts.h"
#include "media/Id3v1Text.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>

#include <optional>

namespace tlmedia {
namespace {

TagLib::String ToTagLib(const QString& text) {
    return TagLib::String(text.toStdWString());
}

TagLib::String::Type EncodingFor(const QString& text) {
    // Latin-1 only when every character fits, so "Café" stays Latin-1 while a title with any
    // character above U+00FF makes the whole frame UTF-16.
    return FitsLatin1(text) ? TagLib::String::Latin1 : TagLib::String::UTF16;
}

// The whole file, or nothing when it cannot be read completely.
std::optional<TagLib::ByteVector> ReadWholeFile(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    // Checked before allocating, which keeps the size within the unsigned int cast below; the
    // limit of 2^30 bytes fits 32 bits.
    if (file.size() > kMaxRetaggedFileBytes) {
        error = QStringLiteral("the file is too large to be retagged");
        return std::nullopt;
    }
    TagLib::ByteVector bytes(static_cast<unsigned int>(file.size()));
    // A short read counts as a failure, so a partly read file is never retagged and written back
    // truncated.
    if (file.read(bytes.data(), file.size()) != file.size()) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

// A file nobody may write to was marked read-only on purpose.
bool MarkedReadOnly(const QString& path) {
    // The mode bits, not access(): the administrator may write anything.
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Zero only when none of owner, group or other may write; a file writable by its owner alone
    // is still retagged.
    return (QFileInfo(path).permissions() & writable) == 0;
}

void SetV1(TagLib::ID3v1::Tag& tag, const SongTagTexts& texts) {
    tag.setTitle(ToTagLib(Id3v1FieldText(texts.title)));
    tag.setArtist(ToTagLib(Id3v1FieldText(texts.artist)));
    tag.setAlbum(ToTagLib(Id3v1FieldText(texts.album)));
    tag.setComment(ToTagLib(Id3v1FieldText(texts.comment)));
    tag.setGenreNumber(static_cast<unsigned int>(Id3v1GenreNumberOf(texts.genre)));
}

// An empty text takes the frame away rather than leaving an empty one.
void SetTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& text) {
    // Every frame with this id goes first, so duplicates collapse into the single new frame, or
    // into none for an empty text.
    tag.removeFrames(id);
    const QString trimmed = WithoutOuterBlanks(text);
    if (trimmed.isEmpty()) return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, EncodingFor(trimmed));
    frame->setText(ToTagLib(trimmed));
    tag.addFrame(frame);
}

// The comment is the COMM frame without a description; comments other tools
// keep under a description of their own (iTunNORM and the like) stay.
void SetComment(TagLib::ID3v2::Tag& tag, const QString& text) {
    // The list is copied rather than referenced because removeFrame changes the map while the loop
    // runs.
    const TagLib::ID3v2::FrameList frames = tag.frameListMap()["COMM"];
    for (TagLib::ID3v2::Frame* frame : frames) {
        const auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame);
        if (comment && comment->description().isEmpty()) tag.removeFrame(frame);
    }
    const QString trimmed = WithoutOuterBlanks(text);
    if (trimmed.isEmpty()) return;
    auto* frame = new TagLib::ID3v2::CommentsFrame(EncodingFor(trimmed));
    frame->setLanguage("eng");
    frame->setText(ToTagLib(trimmed));
    tag.addFrame(frame);
}

void SetV2(TagLib::ID3v2::Tag& tag, const SongTagTexts& texts) {
    SetTextFrame(tag, "TIT2", texts.title);
    SetTextFrame(tag, "TPE1", texts.artist);
    SetTextFrame(tag, "TALB", texts.album);
    SetTextFrame(tag, "TCON", texts.genre);
    SetTextFrame(tag, "TCOM", texts.composer);
    SetComment(tag, texts.comment);
}

// The file's bytes with the new tags, or nothing when TagLib cannot read or
// write them.
std::optional<TagLib::ByteVector> Retagged(const TagLib::ByteVector& original,
                                           const SongTagTexts& texts, QString& error) {
    TagLib::ByteVectorStream stream(original);
    // The false skips reading audio properties, which retagging does not need.
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid()) {
        error = QStringLiteral("not an MPEG audio file TagLib can read");
        return std::nullopt;
    }
    // The true creates the tag when the file has none, so both tags exist after the save.
    SetV1(*file.ID3v1Tag(true), texts);
    SetV2(*file.ID3v2Tag(true), texts);
    // DoNotDuplicate keeps TagLib from copying one tag's contents into the other, so each tag
    // holds only what SetV1 and SetV2 set; v3 selects ID3v2.3.
    if (!file.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                   TagLib::ID3v2::v3, TagLib::File::DoNotDuplicate)) {
        error = QStringLiteral("TagLib could not write the tags");
        return std::nullopt;
    }
    // The stream's buffer holds the rewritten file; it is copied out because the stream dies with
    // this function.
    return *stream.data();
}

TagWriteResult Failed(const QString& error) {
    return TagWriteResult{false, error, 0};
}

}  // namespace

TagWriteResult WriteSongTags(const QString& path, const SongTagTexts& texts) {
    // Checked before reading, so a read-only file costs no read.
    if (MarkedReadOnly(path)) return Failed(QStringLiteral("the file is read-only"));
    QString error;
    const std::optional<TagLib::ByteVector> original = ReadWholeFile(path, error);
    if (!original) return Failed(error);
    const std::optional<TagLib::ByteVector> tagged = Retagged(*original, texts, error);
    if (!tagged) return Failed(error);
    // The QByteArray borrows tagged's buffer without copying, so it is valid only while tagged
    // lives, which covers the write below.
    const QByteArray bytes = QByteArray::fromRawData(tagged->data(), tagged->size());
    try {
        tldb::WriteFileAtomically(path, bytes);
    } catch (const tldb::DbError& failure) {
        return Failed(failure.message());
    }
    // fileSize is the size of the bytes just written, tags included.
    return TagWriteResult{true, QString(), bytes.size()};
}

}  // namespace tlmedia
