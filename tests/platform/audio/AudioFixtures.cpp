/*
 * Builds test audio files inside the fixture's own temporary folder. Raw bytes are written as
 * given, WAVs come from PcmWav, and MP3s are made by running lame on a temporary WAV, which is
 * deleted once lame succeeds. Also provides a check for lame on the PATH and a /proc lookup of
 * whether this process holds a file open.
 */
#include "tests/platform/audio/AudioFixtures.h"

#include "tests/support/PcmWav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace audiotest {

AudioFixtures::AudioFixtures() = default;

QString AudioFixtures::write(const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    // A short write counts as failure, so callers get an empty path rather than a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

QString AudioFixtures::wav(const QString& name, int sampleRate, int channels, double seconds) {
    return write(name, dbtest::PcmWav(quint32(sampleRate), quint16(channels), seconds));
}

QString AudioFixtures::mp3(const QString& name, int sampleRate, int channels, double seconds,
                           const QStringList& lameArguments) {
    // Checked first, so a missing lame gives an empty path, which the tests treat as a skip.
    if (!HaveLame()) return {};
    const QString source = wav(name + QStringLiteral(".source.wav"), sampleRate, channels, seconds);
    const QString target = path(name);
    QProcess lame;
    // lame's error output goes to the test's own stderr, while --quiet keeps its progress output
    // off.
    lame.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lame.start(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + lameArguments +
                                           QStringList{source, target});
    // A run longer than 60 s, a crash or a nonzero exit code each yield an empty path. In that
    // case the source WAV stays in the folder.
    if (!lame.waitForFinished(60000) || lame.exitStatus() != QProcess::NormalExit ||
        lame.exitCode() != 0)
        return {};
    QFile::remove(source);
    return target;
}

bool HaveLame() {
    return !QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty();
}

bool ProcessHoldsOpen(const QString& path) {
    // The canonical path is used so that a relative or linked path can match the absolute targets
    // of the descriptor links.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QStringList entries = descriptors.entryList(QDir::Files | QDir::System);
    // Each entry under /proc/self/fd is a link named by descriptor number, and its target is the
    // path of what that descriptor has open.
    for (const QString& entry : entries) {
        if (QFileInfo(descriptors.filePath(entry)).symLinkTarget() == wanted) return true;
    }
    return false;
}

}  // namespace audiotest
