// tracklark-db dump [--json] [--force] DB: the catalogue as the readers see
// it. A file whose length is not the one its header gives is damaged: exit 2,
// and with --force what could be read is printed all the same.
#include "cli/commands/Commands.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/DbArgument.h"
#include "cli/DbDump.h"
#include "cli/DumpFormat.h"
#include "cli/ExitCodes.h"

#include <cstdio>

namespace tlcli {
int RunDumpCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption forceOption(QStringLiteral("force"));
    parser.addOption(jsonOption);
    parser.addOption(forceOption);
    if (auto usage = ParseCommandArguments(parser, QStringLiteral("dump"), arguments, 1, 1)) {
        return *usage;
    }
    const ResolvedDb db = ResolveDbArgument(parser.positionalArguments().first());
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }
    // The readers walk on over a file cut short or with bytes after its end;
    // such a file is reported as damaged, and printed only when asked.
    const bool force = parser.isSet(forceOption);
    tldb::DbStatus length = CheckDbFileLength(db.dbFile);
    if (!length && !force)
        length.message += QStringLiteral("; nothing printed (--force prints what can be read)");
    if (!length) ReportDbStatus(length);
    if (!length && !force) return kExitUnreadable;
    DbDump dump;
    if (const tldb::DbStatus status = ReadDbDump(db.dbFile, dump); !status) {
        ReportDbStatus(status);
        if (length) return kExitUnreadable;  // only a damaged file is printed in part
    }
    if (parser.isSet(jsonOption)) {
        StdOut().flush();
        const QByteArray json = DumpToJson(dump);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    } else {
        StdOut() << DumpToTable(dump);
    }
    return length ? kExitOk : kExitUnreadable;
}

}  // namespace tlcli
