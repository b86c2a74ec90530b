// tracklark-db delete-playlist DB TITLE: removes the first ordinary playlist
// titled TITLE (exactly; never the master playlist) from each playlist
// section. The songs stay.
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/DeletePlaylist.h"

namespace tlcli {
namespace {

const char* const kName = "delete-playlist";

}  // namespace

int RunDeletePlaylistCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto usage = ParseCommandArguments(parser, kName, arguments, 2, 2)) return *usage;
    const QString title = parser.positionalArguments().at(1);
    if (title.isEmpty()) return UsageError(kName, QStringLiteral("empty title"));
    QString dbFile;
    if (auto failed = writers::ResolveWritableDb(parser.positionalArguments().at(0), dbFile))
        return *failed;
    int removed = 0;
    if (const tldb::DbStatus status = tledit::DeletePlaylist(dbFile, title, &removed); !status) {
        return ReportDbStatus(status);
    }
    if (removed == 0) {
        StdOut()
            << QStringLiteral("no ordinary playlist titled \"%1\": nothing written\n").arg(title);
    } else {
        StdOut() << QStringLiteral("deleted \"%1\" from %2 section%3\n")
                        .arg(title)
                        .arg(removed)
                        .arg(removed == 1 ? "" : "s");
    }
    return kExitOk;
}

}  // namespace tlcli
