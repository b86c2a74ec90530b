/*
 * Starts the tracklark-db binary whose path is compiled in, waits for it, and collects its exit
 * code and both output streams.
 */
#include "tests/cli/CliRunner.h"

#include <QProcess>

namespace clitest {

QStringList CliResult::ErrLines() const {
    return QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

CliResult RunTrackLarkDb(const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(QStringLiteral(TRACKLARK_DB_PROGRAM), arguments);
    CliResult result;
    // If the program fails to start or outlives the limit, it is killed and marked crashed; a kill
    // also gives the crash exit status checked below.
    if (!process.waitForStarted(timeoutMs) || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        result.crashed = true;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.crashed = result.crashed || process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    return result;
}

}  // namespace clitest
