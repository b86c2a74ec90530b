// tracklark-db dump [--json] DB: the catalogue as the readers see it.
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
    parser.addOption(jsonOption);
    if (auto usage = ParseCommandArguments(parser, QStringLiteral("dump"), arguments, 1, 1)) {
        return *usage;
    }
    const ResolvedDb db = ResolveDbArgument(parser.positionalArguments().first());
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }
    DbDump dump;
    if (const tldb::DbStatus status = ReadDbDump(db.dbFile, dump); !status) {
        return ReportDbStatus(status);
    }
    if (parser.isSet(jsonOption)) {
        StdOut().flush();
        const QByteArray json = DumpToJson(dump);
        std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    } else {
        StdOut() << DumpToTable(dump);
    }
    return kExitOk;
}

}  // namespace tlcli
