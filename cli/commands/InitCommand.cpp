// tracklark-db init ROOT [--name NAME] [--force]: an empty database (and the
// music folders F00 to F39) on a device folder that has none. A device with a
// database is refused (exit 2); --force replaces it after keeping a copy.
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/EmptyDatabase.h"

namespace tlcli {
int RunInitCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addOption({"name", "title of the master playlist (default iPod)", "NAME",
                      tledit::kDefaultMasterPlaylistName});
    parser.addOption({"force", "replace an existing database (a copy of it is kept)"});
    if (auto usage = ParseCommandArguments(parser, "init", arguments, 1, 1)) return *usage;
    const QString name = parser.value("name");
    if (auto bad = writers::CheckTitle("init", name)) return *bad;
    tledit::InitResult result;
    if (const tldb::DbStatus status = tledit::InitDeviceDatabase(
            parser.positionalArguments().at(0), name, result, parser.isSet("force"));
        !status) {
        return ReportDbStatus(status);
    }
    if (!result.backupFile.isEmpty())
        StdOut() << QStringLiteral("kept the old database as %1\n").arg(result.backupFile);
    StdOut() << QStringLiteral("created %1 (master playlist \"%2\"), %3 music folder%4 created\n")
                    .arg(result.dbFile, name)
                    .arg(result.foldersCreated)
                    .arg(result.foldersCreated == 1 ? "" : "s");
    return kExitOk;
}

}  // namespace tlcli
