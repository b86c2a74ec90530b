/*
 * Tests the background song search on a device: SearchSongFilesOn binds a JobRunner and a function
 * giving the device root. It returns a callable that takes colon-separated locations and an open
 * flag. That callable later answers with the index of the first location found, its path on disk,
 * and, when asked to open it, a prepared decoder.
 */
#include "core/JobRunner.h"
#include "core/preview/SongFileSearchJob.h"
#include "tests/support/PcmWav.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The search answers on the GUI thread, from a worker, with the first song
// whose file is on the device.
TEST(SongFileSearchJob, AnswersOnTheCallersThreadWithTheFirstSongOnTheDevice) {
    QTemporaryDir device;
    ASSERT_TRUE(QDir(device.path()).mkpath("iPod_Control/Music/F03"));
    QFile song(device.filePath("iPod_Control/Music/F03/WXYZ.wav"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(dbtest::PcmWav(44100, 2, 0.5));
    song.close();

    tlcore::JobRunner runner;
    const auto search = tlcore::SearchSongFilesOn(runner, [&] { return device.path(); });
    struct Answer {
        // -2 is a sentinel no answer uses; the loop below waits while it is still there, and -1
        // means nothing was found.
        int index = -2;
        QString path;
        QThread* thread = nullptr;
        tlcore::PreviewPlayer::Prepared prepared;
    };
    const auto ask = [&](const QStringList& locations, bool open) {
        Answer answer;
        search(locations, open,
               [&answer](int index, const QString& path, tlcore::PreviewPlayer::Prepared prepared) {
                   answer = {index, path, QThread::currentThread(), std::move(prepared)};
               });
        QElapsedTimer clock;
        clock.start();
        // The answer arrives through the event loop, so the loop is pumped here; after 5 s the
        // sentinel comes back and the checks fail instead of hanging.
        while (answer.index == -2 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return answer;
    };

    const QStringList locations = {":iPod_Control:Music:F01:NONE.mp3",
                                   ":iPod_Control:Music:F03:wxyz.WAV",
                                   ":iPod_Control:Music:F03:WXYZ.wav"};
    const Answer found = ask(locations, false);
    // Index 1, not 2: the differently cased entry already matches, and the path reported is the
    // spelling on disk.
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(found.path, device.filePath("iPod_Control/Music/F03/WXYZ.wav"));
    EXPECT_EQ(found.thread, QCoreApplication::instance()->thread());
    EXPECT_FALSE(found.prepared) << "not asked to open it";

    const Answer opened = ask(locations, true);
    ASSERT_TRUE(opened.prepared);
    ASSERT_TRUE(opened.prepared->decoder) << "a playable WAV, opened off the GUI thread";
    // 44100 frames per second for 0.5 s gives 22050 frames.
    EXPECT_EQ(opened.prepared->decoder->lengthFrames(), 22050);

    // A location that climbs out of the device with .. entries is not reported as found.
    const Answer none = ask({":iPod_Control:Music:F01:NONE.mp3", ":..:..:etc:passwd"}, true);
    EXPECT_EQ(none.index, -1);
    EXPECT_TRUE(none.path.isEmpty());
    EXPECT_FALSE(none.prepared);
}

}  // namespace
