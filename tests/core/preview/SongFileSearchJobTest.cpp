#include "core/JobRunner.h"
#include "core/preview/SongFileSearchJob.h"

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
    song.close();

    tlcore::JobRunner runner;
    const auto search = tlcore::SearchSongFilesOn(runner, [&] { return device.path(); });
    struct Answer {
        int index = -2;
        QString path;
        QThread* thread = nullptr;
    };
    const auto ask = [&](const QStringList& locations) {
        Answer answer;
        search(locations, [&answer](int index, const QString& path) {
            answer = {index, path, QThread::currentThread()};
        });
        QElapsedTimer clock;
        clock.start();
        while (answer.index == -2 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return answer;
    };

    const Answer found =
        ask({":iPod_Control:Music:F01:NONE.mp3", ":iPod_Control:Music:F03:wxyz.WAV",
             ":iPod_Control:Music:F03:WXYZ.wav"});
    EXPECT_EQ(found.index, 1);
    EXPECT_EQ(found.path, device.filePath("iPod_Control/Music/F03/WXYZ.wav"));
    EXPECT_EQ(found.thread, QCoreApplication::instance()->thread());

    const Answer none = ask({":iPod_Control:Music:F01:NONE.mp3", ":..:..:etc:passwd"});
    EXPECT_EQ(none.index, -1);
    EXPECT_TRUE(none.path.isEmpty());
}

}  // namespace
