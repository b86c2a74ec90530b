// tracklark-db add-to-playlist DB TITLE ID...: inserts each track id, in the
// order given, into every ordinary playlist titled TITLE (exactly); one
// commit for all of them. A title no ordinary playlist has, or an id no track
// has, writes nothing (exit 1 with the reason).
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/AddSongToPlaylist.h"

#include <limits>

namespace tlcli {
namespace {

const char* const kName = "add-to-playlist";

}  // namespace

int RunAddToPlaylistCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto usage =
            ParseCommandArguments(parser, kName, arguments, 3, std::numeric_limits<int>::max())) {
        return *usage;
    }
    const QStringList args = parser.positionalArguments();
    const QString title = args.at(1);
    const QStringList ids = args.mid(2);
    if (title.isEmpty()) return UsageError(kName, QStringLiteral("empty title"));
    for (const QString& id : ids) {
        if (auto bad = writers::CheckInput(kName, [&] { tledit::ParseTrackIdText(id); }))
            return *bad;
    }
    QString dbFile;
    if (auto failed = writers::ResolveWritableDb(args.at(0), dbFile)) return *failed;
    tledit::PlaylistAddition addition;
    if (const tldb::DbStatus status = tledit::AddSongsToPlaylist(dbFile, title, ids, &addition);
        !status) {
        return ReportDbStatus(status);
    }
    if (!addition.playlistFound) {
        PrintError(
            QStringLiteral("no ordinary playlist titled \"%1\"; nothing written").arg(title));
        return kExitPartial;
    }
    if (!addition.unknownIds.empty()) {
        QStringList unknown;
        for (quint32 id : addition.unknownIds)
            unknown << QString::number(id);
        PrintError(QStringLiteral("no track has the id%1 %2; nothing written")
                       .arg(unknown.size() == 1 ? "" : "s", unknown.join(QStringLiteral(", "))));
        return kExitPartial;
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const int count = addition.received.at(std::size_t(i));
        if (count == 0) {
            StdOut() << QStringLiteral("%1: not added (no playlist \"%2\" without it)\n")
                            .arg(ids.at(i), title);
        } else {
            StdOut() << QStringLiteral("%1: added to %2 playlist%3\n")
                            .arg(ids.at(i))
                            .arg(count)
                            .arg(count == 1 ? "" : "s");
        }
    }
    return kExitOk;
}

}  // namespace tlcli
