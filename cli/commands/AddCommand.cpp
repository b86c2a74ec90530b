// tracklark-db add ROOT [--playlist TITLE] FILE...: copies music files onto the
// device at ROOT and enters them in its database, as the window program's Add
// command does. One line per file says what became of it.
//
// --playlist names the ordinary playlist that receives the new songs besides
// the master playlist. Letter case need not match: the title is looked up
// among the ordinary playlists ignoring case and the stored title is used, so
// the songs land in that playlist (items go only to playlists whose title
// equals the target exactly). A title that names no ordinary playlist (none
// such, or the master playlist) is refused before anything is copied.
#include "cli/commands/Commands.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/DbArgument.h"
#include "cli/ExitCodes.h"
#include "cli/VisibleText.h"

#include "db/CatalogueReaders.h"
#include "edit/AddFilesToDevice.h"
#include "edit/AddTargetPlaylist.h"
#include "edit/MusicFolder.h"
#include "edit/SupportedMusicFiles.h"
#include "language/AddSongTexts.h"

#include <signal.h>

#include <atomic>

namespace tlcli {
namespace {

using tledit::AddOutcome;

// Ctrl-C, SIGTERM and SIGHUP stop the batch cleanly: the file being copied is
// abandoned, the copies not committed are removed, what was committed stays.
// A second signal ends the program at once (the journal covers that).
class CancelOnSignals {
public:
    static inline std::atomic<bool> requested{false};
    static_assert(std::atomic<bool>::is_always_lock_free);

    CancelOnSignals() {
        struct sigaction action {};
        action.sa_handler = [](int) { requested.store(true); };
        action.sa_flags = SA_RESETHAND;  // a second signal takes its default course
        sigemptyset(&action.sa_mask);
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            ::sigaction(signal, &action, nullptr);
    }
};

QString OutcomeText(const tledit::AddedFile& file) {
    switch (file.outcome) {
        case AddOutcome::Added:
            return QStringLiteral("added as track %1 at %2").arg(file.trackId).arg(file.location);
        case AddOutcome::NotEnoughSpace:
            return QStringLiteral("not added: not enough disk space");
        case AddOutcome::NotCopied:
            return QStringLiteral("not added: cannot be copied onto the device");
        case AddOutcome::Unsupported:
            return QStringLiteral("not added: not a music file this device takes");
        case AddOutcome::NotPlayable:
            return QStringLiteral("not added: not a playable music file");
        case AddOutcome::NotCommitted:
            return QStringLiteral("not added: the database was not updated; copy removed");
        case AddOutcome::NotReached:
            return QStringLiteral("not added: the batch stopped before this file");
    }
    return {};
}

// The stored title of the ordinary playlist `typed` names; false (after an
// error line) when there is none or the database cannot be read.
bool FindTargetPlaylist(const QString& dbFile, const QString& typed, QString& target,
                        int& exitCode) {
    const tldb::DbResult<tldb::PlaylistTitles> titles = tldb::ReadPlaylistTitles(dbFile);
    if (!titles) {
        exitCode = ReportDbStatus(titles.status());
        return false;
    }
    target = tledit::StoredOrdinaryPlaylistTitle(typed, titles->ordinary);
    if (target.isEmpty()) {
        PrintError(QStringLiteral("no ordinary playlist titled \"%1\"; nothing added").arg(typed));
        exitCode = kExitPartial;
        return false;
    }
    return true;
}

}  // namespace

int RunAddCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption playlistOption(QStringLiteral("playlist"), QString(),
                                            QStringLiteral("TITLE"));
    parser.addOption(playlistOption);
    if (auto usage = ParseCommandArguments(parser, QStringLiteral("add"), arguments, 2, INT_MAX)) {
        return *usage;
    }
    QStringList positional = parser.positionalArguments();
    const ResolvedDb db = ResolveDbArgument(positional.takeFirst());
    if (!db.ok() || db.deviceRoot.isEmpty()) {
        PrintError(db.ok()
                       ? QStringLiteral("%1 is not inside a device folder (iPod_Control/iTunes)")
                             .arg(db.dbFile)
                       : db.error);
        return kExitUnreadable;
    }
    tledit::AddBatch batch{db.deviceRoot, db.dbFile, tledit::KeepSupportedMusicFiles(positional),
                           tledit::ChooseMusicFolder(tledit::SystemRandomSource()), QString()};
    if (parser.isSet(playlistOption)) {
        int exitCode = kExitOk;
        if (!FindTargetPlaylist(db.dbFile, parser.value(playlistOption), batch.targetPlaylist,
                                exitCode))
            return exitCode;
    }
    tledit::AddEnvironment environment;
    environment.fileTypeText = tllang::FileTypeTexts(tllang::EnglishKeyLookup());
    const CancelOnSignals cancel;
    environment.cancel = &CancelOnSignals::requested;
    const tledit::AddBatchResult result = tledit::AddFilesToDevice(batch, environment);
    for (const tledit::AddedFile& file : result.files)
        StdOut() << VisibleText(file.source) << ": " << OutcomeText(file) << '\n';
    if (!result.status) return ReportDbStatus(result.status);
    return result.AddedCount() == int(result.files.size()) ? kExitOk : kExitPartial;
}

}  // namespace tlcli
