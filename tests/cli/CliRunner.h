#pragma once
// Runs the tracklark-db program built beside the tests and captures what it
// prints, so command tests check exit codes and output as a user sees them.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace clitest {

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool crashed = false;  // killed by a signal or timed out

    // stderr split into non-empty lines
    QStringList ErrLines() const;
};

// Runs `tracklark-db arguments...` with a time limit of `timeoutMs`.
CliResult RunTrackLarkDb(const QStringList& arguments, int timeoutMs = 30000);

}  // namespace clitest
