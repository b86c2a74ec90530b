// tracklark-db set-rating DB ID RATING: sets a song's rating (0 to 100, 20
// per star).
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/SetSongRating.h"

namespace tlcli {
namespace {

const char* const kName = "set-rating";

}  // namespace

int RunSetRatingCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    // Exactly three positional arguments: DB, ID and RATING.
    if (auto usage = ParseCommandArguments(parser, kName, arguments, 3, 3)) return *usage;
    const QStringList args = parser.positionalArguments();
    const QString& id = args.at(1);
    int rating = 0;
    // The id and the rating are both checked before the database is resolved. A rating such as
    // "3a" fails toInt and becomes a usage error without the file being opened.
    if (auto bad = writers::CheckInput(kName, [&] { tledit::ParseTrackIdText(id); })) return *bad;
    if (auto bad = writers::ParseRating(kName, args.at(2), rating)) return *bad;
    QString dbFile;
    if (auto failed = writers::ResolveWritableDb(args.at(0), dbFile)) return *failed;
    bool found = false;
    if (const tldb::DbStatus status = tledit::SetSongRating(dbFile, id, rating, &found); !status) {
        return ReportDbStatus(status);
    }
    // A found song and an unknown id both exit with kExitOk; only the printed line differs.
    if (found) {
        StdOut() << QStringLiteral("song %1: rating %2\n").arg(id).arg(rating);
    } else {
        StdOut() << QStringLiteral("no song with id %1: nothing written\n").arg(id);
    }
    return kExitOk;
}

}  // namespace tlcli
