// tracklark-db init ROOT [--name NAME]: an empty database (and the music
// folders F00 to F39) on a device folder that has none.
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/EmptyDatabase.h"

namespace tlcli {
int RunInitCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption({"name", "title of the master playlist (default iPod)", "NAME",
                      tledit::kDefaultMasterPlaylistName});
    if (auto usage = ParseCommandArguments(parser, "init", arguments, 1, 1)) return *usage;
    const QString name = parser.value("name");
    if (auto bad = writers::CheckTitle("init", name)) return *bad;
    tledit::InitResult result;
    if (const tldb::DbStatus status =
            tledit::InitDeviceDatabase(parser.positionalArguments().at(0), name, result);
        !status) {
        return ReportDbStatus(status);
    }
    StdOut() << QStringLiteral("created %1 (master playlist \"%2\"), %3 music folder%4 created\n")
                    .arg(result.dbFile, name)
                    .arg(result.foldersCreated)
                    .arg(result.foldersCreated == 1 ? "" : "s");
    return kExitOk;
}

}  // namespace tlcli
