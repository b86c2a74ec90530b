/*
 * Wraps stdout and stderr in one shared QTextStream each, and turns usage errors and failed
 * database statuses into a single prefixed stderr line plus the matching exit code. Every error
 * message goes through PrintError, which flushes stdout first so that the two streams keep their
 * order.
 */
#include "cli/CliOutput.h"

#include "cli/CommandRegistry.h"
#include "cli/ExitCodes.h"
#include "cli/VisibleText.h"

#include <cstdio>

namespace tlcli {

// A function-local static, so the stream is built on first use and every caller writes into the
// same buffer until something flushes it.
QTextStream& StdOut() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& StdErr() {
    static QTextStream stream(stderr);
    return stream;
}

void FlushOutput() {
    StdOut().flush();
    StdErr().flush();
}

// Each CR and LF becomes a space, and whitespace at both ends is then dropped: "bad\r\nfile\n"
// gives "bad  file".
static QString OneLine(QString text) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

void PrintError(const QString& message) {
    // Whatever went to stdout first stays ahead of the error.
    StdOut().flush();
    StdErr() << "tracklark-db: " << VisibleText(OneLine(message)) << '\n';
    StdErr().flush();
}

// When the registry has no such command, the usage text falls back to the bare name, as in "foo:
// missing argument (usage: tracklark-db foo)".
int UsageError(QAnyStringView commandName, const QString& message) {
    const CommandInfo* command = CommandRegistry::Find(commandName);
    const QString name = commandName.toString();
    PrintError(QStringLiteral("%1: %2 (usage: tracklark-db %3)")
                   .arg(name, message, command ? QString(command->usage) : name));
    return kExitUsage;
}

int ReportDbStatus(const tldb::DbStatus& status) {
    QString message =
        status.message.isEmpty() ? QStringLiteral("the database cannot be read") : status.message;
    // The offset is appended only when it is non-negative and the message does not already mention
    // an offset, so it never appears twice; offset 512 adds " at offset 512".
    if (status.offset >= 0 && !message.contains(QStringLiteral("offset"))) {
        message += QStringLiteral(" at offset %1").arg(status.offset);
    }
    PrintError(message);
    return status.kind == tldb::DbErrorKind::Busy ? kExitBusy : kExitUnreadable;
}

void PrintCommandHelp(const CommandInfo& command) {
    StdOut() << "usage: tracklark-db " << command.usage << "\n\n" << command.summary << '\n';
    StdOut() << "\nDB is an iTunesDB file or the root folder of the device (the folder that\n"
                "holds iPod_Control).\n";
}

}  // namespace tlcli
