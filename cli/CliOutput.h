#pragma once
// Standard output and error of tracklark-db, UTF-8, and the one-line messages
// that go with each exit code.
#include "db/DbError.h"

#include <QAnyStringView>
#include <QString>
#include <QTextStream>

namespace tlcli {

struct CommandInfo;

QTextStream& StdOut();
QTextStream& StdErr();
void FlushOutput();

// "tracklark-db: <message>" on stderr, newlines folded so it stays one line.
void PrintError(const QString& message);
// Prints the error and the usage line of the command named `commandName`;
// returns kExitUsage.
int UsageError(QAnyStringView commandName, const QString& message);
// Prints a failed engine status as one line ("... at offset N" when it names
// one); returns kExitBusy when another writer held the device too long,
// else kExitUnreadable.
int ReportDbStatus(const tldb::DbStatus& status);
// "usage: tracklark-db <usage>" plus the summary, on stdout (for --help).
void PrintCommandHelp(const CommandInfo& command);

}  // namespace tlcli
