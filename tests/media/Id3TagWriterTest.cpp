/*
 * Tests WriteSongTags, which writes an ID3v1 tag and an ID3v2.3 tag into an MP3 and returns a
 * result with ok, error and fileSize. It also tests the text helpers that choose the ID3v1 genre
 * number, spelling and field text. SetUp writes a silent MP3, and each test tags it, then reads
 * the tags back through TagLib into ReadBack or inspects the raw bytes. The tests cover encoding
 * choice, truncation for version 1, frames from earlier tags that must be kept, and failure at
 * each commit step or on read-only and missing files, which must leave the file untouched.
 */
#include "MediaFixtures.h"

#include "db/AtomicFileWrite.h"
#include "media/Id3TagWriter.h"
#include "media/Id3TagWriterTexts.h"
#include "tests/support/SilentMp3.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using tlmedia::SongTagTexts;
using tlmedia::WriteSongTags;

namespace {

using dbtest::SilentMp3;

// TagLib strings are converted through a wide string, so non-Latin-1 text such as CJK survives the
// trip.
QString FromTagLib(const TagLib::String& text) {
    return QString::fromStdWString(text.toWString());
}

// An unreadable file gives an empty array, which never equals the expected bytes.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What TagLib reads back from a tagged file.
struct ReadBack {
    int v2Version = 0;
    QString v1Title, v1Artist, v1Album, v1Comment;
    unsigned v1Genre = 0, v1Year = 0, v1Track = 0;
    QString tit2, tpe1, talb, tcon, tcom, comm, commLanguage;
    TagLib::String::Type tit2Encoding = TagLib::String::Latin1;
    bool hasTcom = false;
};

// Returns the first frame with this ID, or null when there is none or when it is not a text frame.
TagLib::ID3v2::TextIdentificationFrame* TextFrame(TagLib::ID3v2::Tag& tag, const char* id) {
    const TagLib::ID3v2::FrameList& frames = tag.frameListMap()[id];
    return frames.isEmpty() ? nullptr
                            : dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frames.front());
}

QString FrameText(TagLib::ID3v2::Tag& tag, const char* id) {
    auto* frame = TextFrame(tag, id);
    return frame ? FromTagLib(frame->toString()) : QString();
}

ReadBack ReadTags(const QString& path) {
    ReadBack read;
    const QByteArray name = QFile::encodeName(path);
    // false skips reading the audio properties, since only the tags are compared.
    TagLib::MPEG::File file(name.constData(), false);
    if (TagLib::ID3v1::Tag* v1 = file.hasID3v1Tag() ? file.ID3v1Tag() : nullptr) {
        read.v1Title = FromTagLib(v1->title());
        read.v1Artist = FromTagLib(v1->artist());
        read.v1Album = FromTagLib(v1->album());
        read.v1Comment = FromTagLib(v1->comment());
        read.v1Genre = v1->genreNumber();
        read.v1Year = v1->year();
        read.v1Track = v1->track();
    }
    if (TagLib::ID3v2::Tag* v2 = file.hasID3v2Tag() ? file.ID3v2Tag() : nullptr) {
        read.v2Version = int(v2->header()->majorVersion());
        read.tit2 = FrameText(*v2, "TIT2");
        read.tpe1 = FrameText(*v2, "TPE1");
        read.talb = FrameText(*v2, "TALB");
        read.tcon = FrameText(*v2, "TCON");
        read.tcom = FrameText(*v2, "TCOM");
        read.hasTcom = TextFrame(*v2, "TCOM") != nullptr;
        if (auto* title = TextFrame(*v2, "TIT2")) read.tit2Encoding = title->textEncoding();
        // Only COMM frames with an empty description count; if there are several, the last one
        // found wins.
        for (TagLib::ID3v2::Frame* frame : v2->frameListMap()["COMM"]) {
            auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame);
            if (!comment || !comment->description().isEmpty()) continue;
            read.comm = FromTagLib(comment->text());
            // The ID3v2 comment language is a 3-byte code, so its length is given explicitly.
            read.commLanguage = QString::fromLatin1(comment->language().data(), 3);
        }
    }
    return read;
}

class Id3TagWriter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // Later tests expect ABCD.mp3 to be the only file in the folder.
        path_ = folder_.filePath(u"ABCD.mp3"_s);
        ASSERT_TRUE(WriteFile(path_, SilentMp3()));
    }

    QTemporaryDir folder_;
    QString path_;
};

// Fills all six texts, so a case varies only the title unless it builds its own SongTagTexts.
SongTagTexts Texts(const QString& title) {
    return SongTagTexts{.title = title,
                        .artist = u"Artist"_s,
                        .album = u"Album"_s,
                        .genre = u"Rock"_s,
                        .comment = u"Comment"_s,
                        .composer = u"Composer"_s};
}

}  // namespace

TEST_F(Id3TagWriter, WritesBothTagsAsVersionOneAndTwoPointThree) {
    struct Case {
        const char* name;
        SongTagTexts texts;
        // Expected read back
        QString v1Title, v1Comment, tit2, comm, tcon;
        unsigned v1Genre;
        TagLib::String::Type tit2Encoding;
    };
    const QString longTitle = u"A title of more than thirty characters, kept whole"_s;
    // The expected genre number is 17 for "rock", 147 for "synthpop" and 255 for a name outside
    // the list. The long title is cut to 30 characters in version 1 only, and its trailing blanks
    // are dropped in both tags.
    const Case cases[] = {
        {"plain Latin-1", Texts(u"Title"_s), u"Title"_s, u"Comment"_s, u"Title"_s, u"Comment"_s,
         u"Rock"_s, 17, TagLib::String::Latin1},
        {"accents fit Latin-1", Texts(u"Café"_s), u"Café"_s, u"Comment"_s, u"Café"_s, u"Comment"_s,
         u"Rock"_s, 17, TagLib::String::Latin1},
        {"CJK needs UTF-16; version 1 drops what Latin-1 lacks",
         {.title = u"東京 Café"_s, .genre = u"rock"_s, .comment = u"Привет x"_s},
         u"Café"_s,
         u" x"_s,
         u"東京 Café"_s,
         u"Привет x"_s,
         u"rock"_s,
         17,
         TagLib::String::UTF16},
        {"long texts cut in version 1 only; trailing blanks trimmed",
         {.title = longTitle + u"  "_s, .genre = u"Chillwave"_s},
         longTitle.left(30),
         QString(),
         longTitle,
         QString(),
         u"Chillwave"_s,
         255,
         TagLib::String::Latin1},
        {"the last classic genre",
         {.title = u"T"_s, .genre = u"synthpop"_s},
         u"T"_s,
         QString(),
         u"T"_s,
         QString(),
         u"synthpop"_s,
         147,
         TagLib::String::Latin1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from a bare silent MP3, so earlier tags cannot leak into the next
        // case.
        ASSERT_TRUE(WriteFile(path_, SilentMp3()));
        const tlmedia::TagWriteResult result = WriteSongTags(path_, c.texts);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.fileSize, QFile(path_).size());
        // The file must exceed the silent audio plus the 128-byte ID3v1 block, so both tags were
        // added.
        EXPECT_GT(result.fileSize, SilentMp3().size() + 128);
        const ReadBack read = ReadTags(path_);
        EXPECT_EQ(read.v2Version, 3);
        EXPECT_EQ(read.v1Title, c.v1Title);
        EXPECT_EQ(read.v1Comment, c.v1Comment);
        EXPECT_EQ(read.v1Genre, c.v1Genre);
        EXPECT_EQ(read.tit2, c.tit2);
        EXPECT_EQ(read.tit2Encoding, c.tit2Encoding);
        EXPECT_EQ(read.comm, c.comm);
        if (!c.comm.isEmpty()) {
            // The language is checked only when a comment is expected, because no COMM frame
            // exists otherwise.
            EXPECT_EQ(read.commLanguage, u"eng"_s);
        }
        EXPECT_EQ(read.tcon, c.tcon);
        EXPECT_EQ(read.tpe1, c.texts.artist);
        EXPECT_EQ(read.v1Artist, c.texts.artist);
        EXPECT_EQ(read.talb, c.texts.album);
        EXPECT_EQ(read.v1Album, c.texts.album);
        EXPECT_EQ(read.tcom, c.texts.composer);
        // A TCOM frame exists only when a composer was given.
        EXPECT_EQ(read.hasTcom, !c.texts.composer.isEmpty());
    }
}

// The genre text goes into TCON as it is, not as a "(17)" reference.
TEST_F(Id3TagWriter, StoresTheGenreAsText) {
    ASSERT_TRUE(WriteSongTags(path_, Texts(u"T"_s)).ok);
    const QByteArray bytes = ReadAll(path_);
    const qsizetype frame = bytes.indexOf("TCON");
    ASSERT_GE(frame, 0);
    // An ID3v2 frame header is 10 bytes (ID, size, flags), so frame + 10 is the encoding byte 0
    // (Latin-1), followed directly by "Rock" with no "(17)".
    EXPECT_EQ(bytes.mid(frame + 10, 5), QByteArray("\0Rock", 5));
}

TEST_F(Id3TagWriter, KeepsYearTrackAndTheFramesItDoesNotWrite) {
    ASSERT_TRUE(AppendToFile(path_, Id3v1Block({.title = "Old", .year = "1999", .track = 7})));
    {
        const QByteArray name = QFile::encodeName(path_);
        TagLib::MPEG::File file(name.constData(), false);
        // true creates the ID3v2 tag, because the file so far has only the ID3v1 block.
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        tag->setTitle("Old");
        tag->setYear(1999);
        tag->setTrack(7);
        auto* normalisation = new TagLib::ID3v2::CommentsFrame(TagLib::String::Latin1);
        normalisation->setLanguage("eng");
        normalisation->setDescription("iTunNORM");
        normalisation->setText("000001 000002");
        tag->setComment("old comment");
        tag->addFrame(normalisation);
        // Saved as version 2.4 with StripNone, so the ID3v1 block stays and WriteSongTags must
        // turn a 2.4 tag into 2.3.
        ASSERT_TRUE(
            file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4));
    }
    ASSERT_TRUE(WriteSongTags(path_, Texts(u"New"_s)).ok);

    const ReadBack read = ReadTags(path_);
    EXPECT_EQ(read.v2Version, 3);
    EXPECT_EQ(read.tit2, u"New"_s);
    EXPECT_EQ(read.v1Title, u"New"_s);
    EXPECT_EQ(read.comm, u"Comment"_s);
    // Texts sets no year or track, so these values must come from the existing tags.
    EXPECT_EQ(read.v1Year, 1999u);
    EXPECT_EQ(read.v1Track, 7u);
    const QByteArray name = QFile::encodeName(path_);
    TagLib::MPEG::File file(name.constData(), false);
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->year(), 1999u);
    EXPECT_EQ(tag->track(), 7u);
    int comments = 0;
    bool normalisationKept = false;
    for (TagLib::ID3v2::Frame* frame : tag->frameListMap()["COMM"]) {
        ++comments;
        auto* comment = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame);
        if (comment && comment->description() == "iTunNORM")
            normalisationKept = comment->text() == "000001 000002";
    }
    // Two COMM frames remain: the written comment, which replaced "old comment", and the iTunNORM
    // frame.
    EXPECT_EQ(comments, 2);
    EXPECT_TRUE(normalisationKept);
    // Just one tag of each kind, the audio behind the tag untouched.
    const QByteArray bytes = ReadAll(path_);
    EXPECT_EQ(bytes.count("ID3"), 1);
    EXPECT_EQ(bytes.count("TAG"), 1);
    EXPECT_TRUE(bytes.contains(SilentMp3()));
}

TEST_F(Id3TagWriter, EmptyTextsLeaveNoFrame) {
    ASSERT_TRUE(WriteSongTags(path_, Texts(u"First"_s)).ok);
    // Rewriting with only a title removes the frames written the first time, and the version 1
    // genre becomes 255.
    ASSERT_TRUE(WriteSongTags(path_, SongTagTexts{.title = u"Second"_s}).ok);
    const ReadBack read = ReadTags(path_);
    EXPECT_EQ(read.tit2, u"Second"_s);
    EXPECT_FALSE(read.hasTcom);
    EXPECT_TRUE(read.tpe1.isEmpty());
    EXPECT_TRUE(read.comm.isEmpty());
    EXPECT_TRUE(read.v1Artist.isEmpty());
    EXPECT_EQ(read.v1Genre, 255u);
}

// A failure at any step leaves the music file byte for byte as it was and no
// temporary file behind.
TEST_F(Id3TagWriter, AFailedWriteLeavesTheFileAsItWas) {
    ASSERT_TRUE(WriteSongTags(path_, Texts(u"Before"_s)).ok);
    const QByteArray before = ReadAll(path_);
    const tldb::CommitStep steps[] = {tldb::CommitStep::Create, tldb::CommitStep::Write,
                                      tldb::CommitStep::Sync, tldb::CommitStep::Rename};
    for (const tldb::CommitStep step : steps) {
        SCOPED_TRACE(tldb::CommitStepName(step).toStdString());
        // While failure is in scope, the named step of the write is made to fail.
        const tldb::ScopedCommitFailure failure(step);
        const tlmedia::TagWriteResult result = WriteSongTags(path_, Texts(u"After"_s));
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(ReadAll(path_), before);
        // No temporary file is left beside the music file after the failure.
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{u"ABCD.mp3"_s});
    }
}

TEST_F(Id3TagWriter, RefusesReadOnlyAndMissingFiles) {
    const QByteArray before = ReadAll(path_);
    // Only read permission remains, so the owner cannot write the file.
    ASSERT_TRUE(QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const tlmedia::TagWriteResult readOnly = WriteSongTags(path_, Texts(u"After"_s));
    EXPECT_FALSE(readOnly.ok);
    EXPECT_EQ(ReadAll(path_), before);

    const tlmedia::TagWriteResult missing =
        WriteSongTags(folder_.filePath(u"gone.mp3"_s), Texts(u"After"_s));
    EXPECT_FALSE(missing.ok);
    // A missing file is reported as a failure and is not created.
    EXPECT_FALSE(QFile::exists(folder_.filePath(u"gone.mp3"_s)));
}

// Lookup ignores case and returns the list's own spelling. An empty text or a trailing blank finds
// nothing, giving 255 and leaving the text unchanged.
TEST(Id3TagWriterTexts, GenreNumbersAndSpellings) {
    const struct {
        QString text;
        int number;
        QString spelling;
    } cases[] = {
        {u"Blues"_s, 0, u"Blues"_s},
        {u"rock"_s, 17, u"Rock"_s},
        {u"ROCK"_s, 17, u"Rock"_s},
        {u"Synthpop"_s, 147, u"Synthpop"_s},
        {u"Chillwave"_s, 255, u"Chillwave"_s},
        {QString(), 255, QString()},
        {u"Rock "_s, 255, u"Rock "_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tlmedia::Id3v1GenreNumberOf(c.text), c.number) << c.text.toStdString();
        EXPECT_EQ(tlmedia::Id3v1GenreSpelling(c.text), c.spelling) << c.text.toStdString();
    }
}

// Trailing blanks are trimmed, characters outside Latin-1 are dropped and the text is cut to 30
// characters. For example, 29 'x' plus " y" is cut to 29 'x' and a blank, and the blank is then
// trimmed. The emoji is dropped before the cut, so all 30 'a' characters fit.
TEST(Id3TagWriterTexts, VersionOneFields) {
    const struct {
        QString text;
        QString field;
    } cases[] = {
        {u"Title   "_s, u"Title"_s},
        {u"東京"_s, QString()},
        {u"Ölfarbe 東京 ß"_s, u"Ölfarbe  ß"_s},
        {QString(31, u'x'), QString(30, u'x')},
        {QString(29, u'x') + u" y"_s, QString(29, u'x')},
        {u"😀"_s + QString(30, u'a'), QString(30, u'a')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tlmedia::Id3v1FieldText(c.text), c.field) << c.text.toStdString();
}
