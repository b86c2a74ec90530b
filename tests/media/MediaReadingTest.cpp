// Reading a file's facts is bounded: a reader that never ends or crashes
// gives a refused record within its limit, and a reader that finishes gives
// its record whole across the process boundary.
#include "media/MediaFacts.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace tlmedia;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

MediaFacts Full(const QString&, MediaKind) {
    MediaFacts facts;
    facts.valid = true;
    facts.title = u"Tïtle 東京"_s;
    facts.artist = u"Artist"_s;
    facts.album = u"Album"_s;
    facts.genre = u"Rock"_s;
    facts.comment = u"Comment"_s;
    facts.composer = u"Composer"_s;
    facts.durationMs = 123456;
    facts.trackNumber = 7;
    facts.year = 2001;
    facts.bitRateKbps = 320;
    facts.sampleRateFixed = 44100u << 16;
    facts.sampleRate = 44100;
    facts.vbr = true;
    return facts;
}

TEST(MediaReading, AFinishedReadingArrivesWhole) {
    const MediaFacts facts = ReadMediaFacts(u"/music/a.mp3"_s, MediaKind::Mp3, {2s, Full});
    const MediaFacts expected = Full({}, MediaKind::Mp3);
    EXPECT_FALSE(facts.overran);
    EXPECT_TRUE(facts.valid);
    EXPECT_EQ(facts.kind, MediaKind::Mp3);
    EXPECT_EQ(facts.title, expected.title);
    EXPECT_EQ(facts.artist, expected.artist);
    EXPECT_EQ(facts.album, expected.album);
    EXPECT_EQ(facts.genre, expected.genre);
    EXPECT_EQ(facts.comment, expected.comment);
    EXPECT_EQ(facts.composer, expected.composer);
    EXPECT_EQ(facts.durationMs, expected.durationMs);
    EXPECT_EQ(facts.trackNumber, expected.trackNumber);
    EXPECT_EQ(facts.year, expected.year);
    EXPECT_EQ(facts.bitRateKbps, expected.bitRateKbps);
    EXPECT_EQ(facts.sampleRateFixed, expected.sampleRateFixed);
    EXPECT_EQ(facts.sampleRate, expected.sampleRate);
    EXPECT_TRUE(facts.vbr);
}

MediaFacts NeverReturns(const QString&, MediaKind) {
    for (;;)
        std::this_thread::sleep_for(1h);
}

MediaFacts Spins(const QString&, MediaKind) {
    volatile bool busy = true;
    while (busy) {
    }
    return {};
}

MediaFacts Crashes(const QString&, MediaKind) {
    std::raise(SIGSEGV);
    return Full({}, MediaKind::Aac);
}

MediaFacts ExitsWithoutAnswer(const QString&, MediaKind) {
    std::_Exit(0);
}

struct Runaway {
    const char* name;
    MediaFactsReader reader;
};

class RunawayReader : public ::testing::TestWithParam<Runaway> {};

// The reader runs in a child process, so its end, however it comes, cannot
// take the caller with it; the caller carries on with a refused record.
TEST_P(RunawayReader, IsAbandonedAndTheFileRefused) {
    QElapsedTimer clock;
    clock.start();
    const MediaFacts facts =
        ReadMediaFacts(u"/music/Slow Song.m4a"_s, MediaKind::Aac, {300ms, GetParam().reader});
    EXPECT_LT(clock.elapsed(), 10000);  // the limit, not the reader, ended it
    EXPECT_TRUE(facts.overran);
    EXPECT_FALSE(facts.valid);
    EXPECT_EQ(facts.title, u"Slow Song"_s);
    EXPECT_EQ(facts.kind, MediaKind::Aac);
    EXPECT_EQ(facts.durationMs, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, RunawayReader,
                         ::testing::Values(Runaway{"never_returns", NeverReturns},
                                           Runaway{"spins", Spins}, Runaway{"crashes", Crashes},
                                           Runaway{"exits", ExitsWithoutAnswer}),
                         [](const ::testing::TestParamInfo<Runaway>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
