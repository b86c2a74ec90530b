// tracklark-db delete-songs DB [--playlist TITLE] ID...: the database half of
// deleting songs. With --playlist the songs leave only the ordinary playlists
// titled TITLE (exactly); without, they leave every playlist and the track
// list. Music files are never touched.
#include "cli/commands/Commands.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/DbArgument.h"
#include "cli/ExitCodes.h"

#include "db/PlaylistSummaries.h"
#include "edit/DeleteSongs.h"
#include "edit/WriterInputs.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tlcli {
namespace {

const char* const kName = "delete-songs";

// The rule of the edit library (ParseTrackIdText); a refusal here gets this
// command's own wording.
bool IsTrackIdText(const QString& text) {
    try {
        tledit::ParseTrackIdText(text);
        return true;
    } catch (const tldb::DbError&) {
        return false;
    }
}

// Whether an ordinary playlist carries exactly this title.
std::optional<int> RequireOrdinaryPlaylist(const QString& dbFile, const QString& title) {
    const tldb::DbResult<std::vector<tldb::PlaylistSummary>> read =
        tldb::ReadPlaylistSummaries(dbFile);
    if (!read) return ReportDbStatus(read.status());
    const std::vector<tldb::PlaylistSummary>& playlists = read.value();
    const bool found =
        std::any_of(playlists.begin(), playlists.end(), [&](const tldb::PlaylistSummary& playlist) {
            return playlist.ordinary && playlist.hasTitle && playlist.title == title;
        });
    if (found) return std::nullopt;
    PrintError(QStringLiteral("no ordinary playlist is titled \"%1\"").arg(title));
    return kExitUsage;
}

}  // namespace

int RunDeleteSongsCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption playlistOption(
        QStringLiteral("playlist"),
        QStringLiteral("Remove the songs from this ordinary playlist only"),
        QStringLiteral("TITLE"));
    parser.addOption(playlistOption);
    if (auto usage = ParseCommandArguments(parser, QString::fromLatin1(kName), arguments, 2,
                                           std::numeric_limits<int>::max())) {
        return *usage;
    }
    QStringList ids = parser.positionalArguments();
    const QString dbArgument = ids.takeFirst();
    for (const QString& id : ids) {
        if (!IsTrackIdText(id))
            return UsageError(kName, QStringLiteral("\"%1\" is not a track id").arg(id));
    }
    const ResolvedDb db = ResolveDbArgument(dbArgument);
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }

    tledit::SongDeletionView view;
    if (parser.isSet(playlistOption)) {
        view.ordinaryPlaylistShown = true;
        view.playlistTitle = parser.value(playlistOption);
        if (auto refused = RequireOrdinaryPlaylist(db.dbFile, view.playlistTitle)) return *refused;
    }
    tledit::SongDeletionSummary summary;
    if (const tldb::DbStatus status = tledit::DeleteSelectedSongs(db.dbFile, ids, view, &summary);
        !status) {
        return ReportDbStatus(status);
    }
    StdOut() << QStringLiteral(
                    "removed %1 items from %2 playlists and %3 tracks from the track list\n")
                    .arg(summary.itemsRemoved)
                    .arg(summary.playlistsChanged)
                    .arg(summary.tracksRemoved);
    return kExitOk;
}

}  // namespace tlcli
