// tracklark-db export DB_OR_ROOT DEST [--parts title,album,artist]
//                     [--delimiter D] [--overwrite] [ID...]
// Copies songs from the device into the folder DEST under names built from
// their tags, as the window's Copy To command does: all songs, or those with
// the given track ids in the order given. One line per song, then a summary.
// Ctrl-C (or SIGTERM, SIGHUP) stops the copy between two slices of a file;
// the file being copied is then removed, the finished ones stay.
#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/DbArgument.h"
#include "cli/ExitCodes.h"
#include "cli/commands/Commands.h"

#include "db/CatalogueReaders.h"
#include "edit/ExportSongs.h"

#include <QFileInfo>
#include <QHash>

#include <signal.h>
#include <atomic>
#include <climits>
#include <cstring>
#include <optional>

namespace tlcli {
namespace {

using tledit::ExportFailure;
using tledit::ExportOutcome;
using tledit::NamePart;

const char* const kName = "export";

// Set from the signal handler and read by ExportSongs between slices of a file; atomic so the
// store made in the handler is seen by the copying code. Nothing in this file sets it back to
// false.
std::atomic<bool> stopRequested{false};

// Does only the atomic store, so a signal lets the copy loop stop at its next check and the
// command still prints its summary and exit code.
void RequestStop(int) {
    stopRequested.store(true);
}

// Installed just before the copy starts, so a signal during argument parsing or the database read
// still has its default effect. The flags are left zero and the mask empty; without this handler
// the default action would end the process at once, with no summary line.
void StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// "title,album,artist" -> the three parts; a list of one or two names leaves
// the rest None. The first part must name a text.
std::optional<std::array<NamePart, 3>> ParseParts(const QString& text) {
    static const QHash<QString, NamePart> names = {{QStringLiteral("title"), NamePart::Title},
                                                   {QStringLiteral("album"), NamePart::Album},
                                                   {QStringLiteral("artist"), NamePart::Artist},
                                                   {QStringLiteral("none"), NamePart::None}};
    const QStringList words = text.split(u',');
    if (words.isEmpty() || words.size() > 3) return std::nullopt;
    std::array<NamePart, 3> parts{NamePart::None, NamePart::None, NamePart::None};
    for (int i = 0; i < words.size(); ++i) {
        const auto found = names.constFind(words[i].trimmed().toLower());
        if (found == names.constEnd()) return std::nullopt;
        parts[size_t(i)] = *found;
    }
    // "none,title" is refused: the first part must name a tag.
    if (parts[0] == NamePart::None) return std::nullopt;
    return parts;
}

// None maps to an empty text; the return after the switch covers a value outside the listed cases.
QString FailureText(ExportFailure failure) {
    switch (failure) {
        case ExportFailure::None:
            return {};
        case ExportFailure::BadLocation:
            return QStringLiteral("its location names no file on the device");
        case ExportFailure::SourceMissing:
            return QStringLiteral("its file is missing on the device");
        case ExportFailure::SourceOutsideDevice:
            return QStringLiteral("its location leads out of the device");
        case ExportFailure::SourceNotAFile:
            return QStringLiteral("its location names no regular file");
        case ExportFailure::SourceUnreadable:
            return QStringLiteral("its file cannot be read");
        case ExportFailure::TargetUnwritable:
            return QStringLiteral("no file can be made in the folder");
        case ExportFailure::WriteFailed:
            return QStringLiteral("the copy cannot be written");
    }
    return {};
}

// Copied, Replaced and SkippedExisting return at once; Failed breaks out to build "not copied: "
// plus the failure text, with the system error's wording in parentheses when systemError is
// non-zero.
QString OutcomeText(const tledit::ExportSongResult& result) {
    switch (result.outcome) {
        case ExportOutcome::Copied:
            return QStringLiteral("copied to %1").arg(result.fileName);
        case ExportOutcome::Replaced:
            return QStringLiteral("copied to %1 (replaced the file there)").arg(result.fileName);
        case ExportOutcome::SkippedExisting:
            return QStringLiteral("skipped: %1 exists (--overwrite replaces it)")
                .arg(result.fileName);
        case ExportOutcome::Failed:
            break;
    }
    QString text = QStringLiteral("not copied: ") + FailureText(result.failure);
    if (result.systemError != 0)
        text +=
            QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(result.systemError)));
    return text;
}

// Prints each song's line as soon as its copy is done.
class LinePrinter : public tledit::ExportObserver {
public:
    // Keeps only a reference to the id list, so the list must outlive the printer;
    // RunExportCommand keeps both in the same scope.
    explicit LinePrinter(const QStringList& ids) : ids_(ids) {}
    void SongFinished(const tledit::ExportSongResult& result) override {
        // result.song is used as an index into the id list, which SelectSongs builds in the same
        // order as request.songs.
        StdOut() << ids_.at(result.song) << ": " << OutcomeText(result) << '\n';
        // Flushed per song so each line shows as soon as its copy ends, even when output is piped.
        StdOut().flush();
    }

private:
    const QStringList& ids_;
};

// songs and ids run in parallel: ids[i] is the track id of songs[i].
struct Selection {
    std::vector<tledit::ExportSong> songs;
    QStringList ids;      // the track id of each song, for its line
    QStringList unknown;  // asked-for ids that no song has
};

tledit::ExportSong SongOf(const tldb::TSongInfo& info) {
    return {{info.Title(), info.Album(), info.Artist()}, info.Location()};
}

// With no ids asked for, every catalogue song is taken in catalogue order. Otherwise the asked ids
// are taken in the order given, and an id given twice yields two entries. When two songs share an
// id text, QHash::insert keeps the later one. byId points into the catalogue, so it is valid only
// while the catalogue lives.
Selection SelectSongs(const std::vector<tldb::TSongInfo>& catalogue, const QStringList& wanted) {
    Selection selection;
    if (wanted.isEmpty()) {
        for (const tldb::TSongInfo& info : catalogue) {
            selection.songs.push_back(SongOf(info));
            selection.ids << info.TrackIdText();
        }
        return selection;
    }
    QHash<QString, const tldb::TSongInfo*> byId;
    for (const tldb::TSongInfo& info : catalogue)
        byId.insert(info.TrackIdText(), &info);
    for (const QString& id : wanted) {
        const tldb::TSongInfo* info = byId.value(id);
        if (!info) {
            selection.unknown << id;
            continue;
        }
        selection.songs.push_back(SongOf(*info));
        selection.ids << id;
    }
    return selection;
}

}  // namespace

// Options, the parts list and the destination are checked before the database is read; then the
// device is resolved, the track list read, unknown ids reported, and only then the signal handlers
// installed and the copy run.
int RunExportCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption partsOption(QStringLiteral("parts"), QString(),
                                         QStringLiteral("PARTS"),
                                         QStringLiteral("title,album,artist"));
    const QCommandLineOption delimiterOption(QStringLiteral("delimiter"), QString(),
                                             QStringLiteral("D"), QStringLiteral("-"));
    const QCommandLineOption overwriteOption(QStringLiteral("overwrite"));
    parser.addOptions({partsOption, delimiterOption, overwriteOption});
    // At least the database and the destination; any number of ids after them.
    if (auto usage =
            ParseCommandArguments(parser, QString::fromLatin1(kName), arguments, 2, INT_MAX))
        return *usage;
    QStringList positional = parser.positionalArguments();
    const QString dbArgument = positional.takeFirst();
    const QString destination = positional.takeFirst();

    tledit::ExportRequest request;
    // Without --parts the default "title,album,artist" is parsed.
    const std::optional<std::array<NamePart, 3>> parts = ParseParts(parser.value(partsOption));
    if (!parts) {
        return UsageError(kName, QStringLiteral("--parts takes up to three of title, album, "
                                                "artist, none, the first not none"));
    }
    request.rule.parts = *parts;
    request.rule.delimiter = parser.value(delimiterOption);
    request.overwrite = parser.isSet(overwriteOption);
    // The destination must already be a folder; nothing here creates it.
    if (!QFileInfo(destination).isDir())
        return UsageError(kName, QStringLiteral("%1 is not a folder").arg(destination));
    request.targetFolder = destination;

    const ResolvedDb db = ResolveDbArgument(dbArgument);
    // Song locations are resolved against the device root, so a loose database file is refused
    // here.
    if (!db.ok() || db.deviceRoot.isEmpty()) {
        PrintError(db.ok()
                       ? QStringLiteral("%1 is not inside a device folder (iPod_Control/iTunes)")
                             .arg(db.dbFile)
                       : db.error);
        return kExitUnreadable;
    }
    request.deviceRoot = db.deviceRoot;
    const tldb::DbResult<tldb::TrackList> tracks = tldb::ReadTrackList(db.dbFile);
    if (!tracks) return ReportDbStatus(tracks.status());

    // After the two takeFirst calls, positional holds only the track ids.
    Selection selection = SelectSongs(tracks->songs, positional);
    for (const QString& id : selection.unknown)
        StdOut() << id << ": not copied: no song has this track id\n";
    request.songs = std::move(selection.songs);
    LinePrinter printer(selection.ids);
    StopOnSignals();
    const tledit::ExportSummary summary = tledit::ExportSongs(request, &printer, &stopRequested);

    // Unknown ids count as failures: 5 copied, 1 missing source and 2 unknown ids print "5 copied,
    // 0 skipped, 3 failed".
    const int failed = summary.failed + int(selection.unknown.size());
    StdOut() << QStringLiteral("%1 copied, %2 skipped, %3 failed")
                    .arg(summary.copied)
                    .arg(summary.skipped)
                    .arg(failed);
    if (summary.cancelled) StdOut() << QStringLiteral("; stopped before the end");
    StdOut() << '\n';
    // Skipped files alone keep the exit code at kExitOk.
    return failed > 0 || summary.cancelled ? kExitPartial : kExitOk;
}

}  // namespace tlcli
