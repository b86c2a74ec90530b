/*
 * Checks the program's ID3v1 genre table on its own and against TagLib's table. The list must hold
 * 148 distinct names in genre-number order, and any number outside it must read as "other". Its
 * names must match TagLib's letter for letter except at twelve numbers, where it keeps the listed
 * classic spellings.
 */
#include "media/Id3v1Genres.h"

#include <taglib/id3v1genres.h>

#include "MediaFixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace tlmedia;

using namespace Qt::StringLiterals;

// Index 147 is the last entry, so Id3v1GenreName(147) and names.last() must agree;
// removeDuplicates returning 0 proves that no name repeats.
TEST(Id3v1Genres, ClassicListOf148InNumberOrder) {
    const QStringList& names = Id3v1GenreNames();
    ASSERT_EQ(names.size(), 148);
    EXPECT_EQ(names.first(), u"Blues"_s);
    EXPECT_EQ(names.at(17), u"Rock"_s);
    EXPECT_EQ(names.at(79), u"Hard Rock"_s);
    EXPECT_EQ(names.at(80), u"Folk"_s);
    EXPECT_EQ(names.last(), u"Synthpop"_s);
    EXPECT_EQ(Id3v1GenreName(147), u"Synthpop"_s);
    QStringList unique = names;
    EXPECT_EQ(unique.removeDuplicates(), 0);
}

// Covers the first number past the list, the top byte values and a negative number; the number is
// printed with any failure.
TEST(Id3v1Genres, OutsideTheListIsOther) {
    for (int number : {148, 191, 254, 255, -1})
        EXPECT_EQ(Id3v1GenreName(number), u"other"_s) << number;
}

// TagLib respells twelve entries; every other name must match it letter for
// letter, which also catches a slip in our own table.
TEST(Id3v1Genres, DiffersFromTagLibExactlyInTheClassicSpellings) {
    const std::map<int, QString> classic = {
        {29, u"Jazz+Funk"_s}, {40, u"AlternRock"_s}, {67, u"Psychadelic"_s}, {81, u"Folk-Rock"_s},
        {85, u"Bebob"_s},     {90, u"Avantgarde"_s}, {123, u"A capella"_s},  {125, u"Dance Hall"_s},
        {129, u"Hardcore"_s}, {132, u"BritPop"_s},   {133, u"Negerpunk"_s},  {146, u"JPop"_s},
    };
    for (int number = 0; number < Id3v1GenreCount; ++number) {
        const QString ours = Id3v1GenreName(number);
        const QString taglib = QString::fromStdWString(TagLib::ID3v1::genre(number).toWString());
        // For a number in the map both checks below must hold: our name equals the listed
        // spelling, and it is not TagLib's spelling.
        const auto spelling = classic.find(number);
        if (spelling == classic.end()) {
            EXPECT_EQ(ours, taglib) << number;
        } else {
            EXPECT_EQ(ours, spelling->second) << number;
            EXPECT_NE(ours, taglib) << number;
        }
    }
}
