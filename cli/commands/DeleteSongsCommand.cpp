// tracklark-db delete-songs DB_OR_ROOT [--playlist TITLE] [--with-files] ID...:
// deleting songs. With --playlist the songs leave only the ordinary playlists
// titled TITLE (exactly); without, they leave every playlist and the track
// list. With --with-files (not with --playlist, and only on a device) the
// music files of the tracks that left are deleted too, once the database is
// committed; a file outside the device's music folder, or one a remaining
// song still names, is never deleted. Exit 1 when some file could not be deleted.
#include "cli/commands/Commands.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/DbArgument.h"
#include "cli/ExitCodes.h"
#include "cli/VisibleText.h"

#include "db/PlaylistSummaries.h"
#include "edit/DeleteSongFiles.h"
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

QString WhyNotDeleted(const tledit::SongFileNotDeleted& file) {
    switch (file.reason) {
        case tledit::SongFileKept::BadLocation:
            return QStringLiteral("the location does not name a file inside the device");
        case tledit::SongFileKept::OutsideDevice:
            return QStringLiteral("it leads out of the device");
        case tledit::SongFileKept::NotAFile:
            return QStringLiteral("it is not a regular file");
        case tledit::SongFileKept::OutsideMusicFolder:
            return QStringLiteral("it is not in the device's music folder");
        case tledit::SongFileKept::RemovalFailed:
            break;
    }
    return file.why;
}

// One line per file not deleted, then the count; exit 1 when there is any.
int ReportFiles(const tledit::SongFilesDeletion& files) {
    StdOut() << QStringLiteral("deleted %1 music files (%2 already gone)\n")
                    .arg(files.deleted)
                    .arg(files.missing);
    for (const tledit::SongFileNotDeleted& file : files.notDeleted) {
        PrintError(QStringLiteral("not deleted: %1: %2")
                       .arg(VisibleText(file.location), WhyNotDeleted(file)));
    }
    if (files.notDeleted.empty()) return kExitOk;
    PrintError(QStringLiteral("%1 files could not be deleted").arg(files.notDeleted.size()));
    return kExitPartial;
}

}  // namespace

int RunDeleteSongsCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption playlistOption(
        QStringLiteral("playlist"),
        QStringLiteral("Remove the songs from this ordinary playlist only"),
        QStringLiteral("TITLE"));
    parser.addOption(playlistOption);
    const QCommandLineOption withFilesOption(
        QStringLiteral("with-files"),
        QStringLiteral("Also delete the music files of the songs from the device"));
    parser.addOption(withFilesOption);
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
    const bool withFiles = parser.isSet(withFilesOption);
    if (withFiles && parser.isSet(playlistOption)) {
        return UsageError(kName, QStringLiteral("--with-files deletes songs from the whole "
                                                "device; it cannot go with --playlist"));
    }
    const ResolvedDb db = ResolveDbArgument(dbArgument);
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }
    if (withFiles && db.deviceRoot.isEmpty()) {
        PrintError(
            QStringLiteral("--with-files needs a device: give its root folder or its "
                           "iPod_Control/iTunes/iTunesDB"));
        return kExitUnreadable;
    }

    tledit::SongDeletionView view;
    if (parser.isSet(playlistOption)) {
        view.ordinaryPlaylistShown = true;
        view.playlistTitle = parser.value(playlistOption);
        if (auto refused = RequireOrdinaryPlaylist(db.dbFile, view.playlistTitle)) return *refused;
    }
    tledit::SongsAndFilesDeletion done;
    const QString filesRoot = withFiles ? db.deviceRoot : QString();
    if (const tldb::DbStatus status =
            tledit::DeleteSongsAndFiles(db.dbFile, filesRoot, ids, view, &done);
        !status) {
        return ReportDbStatus(status);
    }
    StdOut() << QStringLiteral(
                    "removed %1 items from %2 playlists and %3 tracks from the track list\n")
                    .arg(done.songs.itemsRemoved)
                    .arg(done.songs.playlistsChanged)
                    .arg(done.songs.tracksRemoved);
    return withFiles ? ReportFiles(done.files) : int(kExitOk);
}

}  // namespace tlcli
