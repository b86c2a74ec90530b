// tracklark-db rename-playlist DB OLD NEW: the first playlist titled OLD
// (exactly) in each playlist section takes the title NEW.
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/RenamePlaylist.h"

namespace tlcli {
namespace {

const char* const kName = "rename-playlist";

}  // namespace

int RunRenamePlaylistCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    // Exactly three positionals: the database, the old title and the new title.
    if (auto usage = ParseCommandArguments(parser, kName, arguments, 3, 3)) return *usage;
    const QStringList args = parser.positionalArguments();
    const QString& oldTitle = args.at(1);
    const QString& newTitle = args.at(2);
    // Only the new title is checked, and this happens before the database is resolved. The old
    // title is matched exactly, so a title no playlist bears just renames nothing.
    if (auto bad = writers::CheckTitle(kName, newTitle)) return *bad;
    QString dbFile;
    if (auto failed = writers::ResolveWritableDb(args.at(0), dbFile)) return *failed;
    int renamed = 0;
    if (const tldb::DbStatus status = tledit::RenamePlaylist(dbFile, oldTitle, newTitle, &renamed);
        !status) {
        return ReportDbStatus(status);
    }
    // renamed counts sections changed; zero writes nothing and still exits with kExitOk.
    if (renamed == 0) {
        StdOut() << QStringLiteral("no playlist titled \"%1\": nothing written\n").arg(oldTitle);
    } else {
        StdOut() << QStringLiteral("renamed \"%1\" to \"%2\" in %3 section%4\n")
                        .arg(oldTitle, newTitle)
                        .arg(renamed)
                        .arg(renamed == 1 ? "" : "s");
    }
    return kExitOk;
}

}  // namespace tlcli
