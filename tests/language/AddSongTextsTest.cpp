/*
 * Tests the texts shown while adding songs, each built from looked-up phrases joined to a file
 * name. Two lookups are used. EnglishKeyLookup yields the exact English strings, and Marked wraps
 * every key in angle brackets, so the expected strings show which parts were looked up and where
 * the file name and spaces sit. The tests also check that AddRefusalText picks the matching
 * builder for each refusal, and that file type texts are looked up by their English key.
 */
#include "language/AddSongTexts.h"

#include <gtest/gtest.h>

using namespace tllang;
using tlmedia::MediaKind;

namespace {

// Marks each looked-up key, so a test sees which parts were looked up and
// which were put in as they are.
QString Marked(const QString& key) {
    // "Adding" becomes "<Adding>".
    return u'<' + key + u'>';
}

// The English and marked expectations together pin the exact joins. "Adding" and "file to your
// iPod" meet the name with no space, while the "not copied" and "not playable" texts put a space
// after the name outside the looked-up part. The leading spaces of the complete text are not
// looked up either.
TEST(AddSongTexts, TranslatedPartsAreJoinedToTheFileNameAsTheLanguageFilesExpect) {
    const TextLookup english = EnglishKeyLookup();
    const TextLookup marked = Marked;
    const QString name = QStringLiteral("a.wav");
    const struct {
        const char* what;
        QString (*make)(const TextLookup&, const QString&);
        QString english;
        QString marked;
    } cases[] = {
        {"adding", AddingStatusText, "Addinga.wavfile to your iPod",
         "<Adding>a.wav<file to your iPod>"},
        {"complete", AddCompleteText, "   a.wavfile(s) add complete",
         "   a.wav<file(s) add complete>"},
        {"no room", NotEnoughSpaceText, "You do not have enough disk space,a.wavfile can not add!",
         "<You do not have enough disk space,>a.wav<file can not add!>"},
        {"not copied", CannotCopyText, "a.wav file can not be copied!",
         "a.wav <file can not be copied!>"},
        {"not playable", NotPlayableText, "a.wav is not a playable music file",
         "a.wav <is not a playable music file>"},
    };
    // Each builder is run with both lookups, and the case name is printed on failure.
    for (const auto& c : cases) {
        EXPECT_EQ(c.make(english, name), c.english) << c.what;
        EXPECT_EQ(c.make(marked, name), c.marked) << c.what;
    }
}

// Compared with the builders' output rather than literal text, so only the outcome-to-builder
// mapping is tested here.
TEST(AddSongTexts, EachRefusalHasItsMessage) {
    const TextLookup english = EnglishKeyLookup();
    const QString name = QStringLiteral("b.mp3");
    EXPECT_EQ(AddRefusalText(english, tledit::AddOutcome::NotEnoughSpace, name),
              NotEnoughSpaceText(english, name));
    EXPECT_EQ(AddRefusalText(english, tledit::AddOutcome::NotCopied, name),
              CannotCopyText(english, name));
    EXPECT_EQ(AddRefusalText(english, tledit::AddOutcome::NotPlayable, name),
              NotPlayableText(english, name));
}

TEST(AddSongTexts, FileTypeTextsAreLookedUpByTheirEnglishKey) {
    const struct {
        MediaKind kind;
        const char* key;
    } cases[] = {
        {MediaKind::Aac, "AAC audio file"},
        {MediaKind::Mp3, "MPEG audio file"},
        {MediaKind::Mpeg4Video, "MPEG-4 video file"},
        {MediaKind::Wav, "WAV audio file"},
    };
    // FileTypeTexts is built from a lookup and returns a function from media kind to text. Marked
    // shows that the key passed in is exactly FileTypeKey's English text.
    const auto english = FileTypeTexts(EnglishKeyLookup());
    const auto marked = FileTypeTexts(Marked);
    for (const auto& c : cases) {
        EXPECT_EQ(FileTypeKey(c.kind), QString::fromLatin1(c.key));
        EXPECT_EQ(english(c.kind), QString::fromLatin1(c.key));
        EXPECT_EQ(marked(c.kind), Marked(QString::fromLatin1(c.key)));
    }
}

}  // namespace
