// tracklark-db set-info DB ID [--title T] [--artist A] ... [--write-tags]:
// rewrites a song's information; options left out keep the song's current
// values (a text whose data chunk is absent stays absent). With --write-tags
// it does what the song information dialog's OK does with "Save ID3 Info"
// ticked: the texts go into the MP3 file's ID3 tags first, then the database
// takes the file's new size.
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "db/DbFileAccess.h"
#include "edit/CurrentSongInfo.h"
#include "edit/RewriteSongInfoWithTags.h"
#include "edit/SongFileOnDevice.h"

namespace tlcli {
namespace {

// The command name that every usage error of this file is reported under.
const char* const kName = "set-info";

// One row per text option: its option name, the matching optional field of SongInfoChanges and the
// field of TSongInfoType it overwrites. The kTextOptions table drives the parser's options,
// ReadChanges and ChangedSongInfo alike, so one new row adds the option in all three places.
struct TextOption {
    const char* name;
    std::optional<QString> tledit::SongInfoChanges::*field;
    QString tledit::TSongInfoType::*infoField;
};

const TextOption kTextOptions[] = {
    {"title", &tledit::SongInfoChanges::title, &tledit::TSongInfoType::Title},
    {"artist", &tledit::SongInfoChanges::artist, &tledit::TSongInfoType::Artist},
    {"album", &tledit::SongInfoChanges::album, &tledit::TSongInfoType::Album},
    {"genre", &tledit::SongInfoChanges::genre, &tledit::TSongInfoType::Genre},
    {"comment", &tledit::SongInfoChanges::comment, &tledit::TSongInfoType::Comment},
    {"composer", &tledit::SongInfoChanges::composer, &tledit::TSongInfoType::Composer},
};

// Fills `changes` from the options given and returns nothing when all of them pass, or the exit
// code of the first refused one. Options left out stay empty in `changes`, which is how they keep
// the song's current values.
std::optional<int> ReadChanges(const QCommandLineParser& parser, tledit::SongInfoChanges& changes) {
    for (const TextOption& option : kTextOptions) {
        if (!parser.isSet(option.name)) continue;
        const QString value = parser.value(option.name);
        // Each text is checked before it is stored, and the first refusal ends the loop with its
        // usage error.
        if (auto bad = writers::CheckInput(
                kName, [&] { tledit::RequireWritableText(value, option.name); }))
            return bad;
        changes.*option.field = value;
    }
    // Only the title is refused when empty: `--title ""` gives an engaged but empty value, while
    // an empty `--comment` is stored as given.
    if (changes.title && changes.title->isEmpty()) {
        return UsageError(kName, QStringLiteral("the title cannot be empty"));
    }
    if (parser.isSet("size")) {
        bool ok = false;
        // The number is read in base 10 with the ok flag. "12abc" or a value past int's range
        // fails, "-5" parses but the sign test refuses it, and "0" is accepted.
        const int size = parser.value("size").toInt(&ok, 10);
        if (!ok || size < 0) {
            return UsageError(
                kName,
                QStringLiteral("size \"%1\" is not a number of bytes").arg(parser.value("size")));
        }
        changes.fileSize = size;
    }
    if (parser.isSet("rating")) {
        int rating = 0;
        if (auto bad = writers::ParseRating(kName, parser.value("rating"), rating)) return bad;
        changes.rating = rating;
    }
    return std::nullopt;
}

// A missing id is reported on standard output and still exits with kExitOk, the same as a rewrite.
int ReportFound(bool found, const QString& id) {
    if (found) {
        StdOut() << QStringLiteral("song %1: information rewritten\n").arg(id);
    } else {
        StdOut() << QStringLiteral("no song with id %1: nothing written\n").arg(id);
    }
    return kExitOk;
}

// The song's current values with the changes applied; nothing when no track
// has the id.
std::optional<tledit::CurrentSongInfo> ChangedSongInfo(const QString& dbFile, const QString& id,
                                                       const tledit::SongInfoChanges& changes,
                                                       tldb::DbStatus& status) {
    std::optional<tledit::CurrentSongInfo> current;
    // A read failure leaves `current` empty and `status` false, so callers must test `status`
    // before `current`.
    status = tldb::CatchDbError([&] {
        const QByteArray bytes = tldb::ReadDbFile(dbFile);
        current = tledit::ReadCurrentSongInfo(tldb::ByteView(bytes), tledit::ParseTrackIdText(id));
    });
    if (!current) return current;
    tledit::TSongInfoType& info = current->info;
    // Only the options given overwrite the values read. The file size is not applied here, because
    // on this path the size comes from the tagged file.
    for (const TextOption& option : kTextOptions) {
        if (const std::optional<QString>& change = changes.*option.field) {
            info.*option.infoField = *change;
        }
    }
    if (changes.rating) current->rating = *changes.rating;
    return current;
}

int WriteTagsAndInfo(const ResolvedDb& db, const QString& id,
                     const tledit::SongInfoChanges& changes) {
    tldb::DbStatus status;
    const std::optional<tledit::CurrentSongInfo> current =
        ChangedSongInfo(db.dbFile, id, changes, status);
    // The status is checked first, because an empty `current` after a failed read would otherwise
    // be reported as an unknown id.
    if (!status) return ReportDbStatus(status);
    if (!current) return ReportFound(false, id);
    const QString musicFile = tledit::SongFileOnDevice(db.deviceRoot, current->info.Location);
    // This refusal comes before anything is written, so the database stays as it was. The message
    // shows the song's stored location when no device path could be made from it.
    if (!tledit::CanWriteSongTags(musicFile)) {
        PrintError(QStringLiteral("song %1: no MP3 file on the device to write tags to (%2); "
                                  "nothing written")
                       .arg(id, musicFile.isEmpty() ? current->info.Location : musicFile));
        return kExitUnreadable;
    }
    tledit::SongInfoSaved saved;
    status = tledit::RewriteSongInfoWithTags(db.dbFile, id, current->info, current->rating,
                                             musicFile, &saved);
    if (!status) return ReportDbStatus(status);
    // The tags line is printed only for a song that was found; ReportFound then adds the final
    // line in either case.
    if (saved.found) {
        StdOut()
            << QStringLiteral("song %1: tags written (file size %2)\n").arg(id).arg(saved.fileSize);
    }
    return ReportFound(saved.found, id);
}

}  // namespace

int RunSetInfoCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    for (const TextOption& option : kTextOptions)
        parser.addOption({option.name, option.name, "text"});
    parser.addOption({"size", "file size in bytes", "N"});
    parser.addOption({"rating", "0 to 100", "R"});
    parser.addOption({"write-tags", "write the texts into the MP3 file's ID3 tags too"});
    // Exactly two positional arguments, DB and ID, besides the options.
    if (auto usage = ParseCommandArguments(parser, kName, arguments, 2, 2)) return *usage;
    const QString id = parser.positionalArguments().at(1);
    // The id and every option are checked before the database argument is resolved, so a usage
    // error never touches the file.
    if (auto bad = writers::CheckInput(kName, [&] { tledit::ParseTrackIdText(id); })) return *bad;
    tledit::SongInfoChanges changes;
    if (auto bad = ReadChanges(parser, changes)) return *bad;
    const bool writeTags = parser.isSet("write-tags");
    if (writeTags && changes.fileSize) {
        return UsageError(kName,
                          QStringLiteral("--size and --write-tags exclude each other: the size "
                                         "is the tagged file's"));
    }
    const ResolvedDb db = ResolveDbArgument(parser.positionalArguments().at(0));
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }
    // Without a device root the MP3 file cannot be located, so tag writing is refused before the
    // database is read.
    if (writeTags) {
        if (db.deviceRoot.isEmpty()) {
            PrintError(
                QStringLiteral("--write-tags needs a device: give its root folder or its "
                               "iPod_Control/iTunes/iTunesDB"));
            return kExitUnreadable;
        }
        return WriteTagsAndInfo(db, id, changes);
    }
    // Without `--write-tags`, the changes, including any `--size`, go to the database alone
    // through ChangeSongInfo.
    bool found = false;
    if (const tldb::DbStatus status = tledit::ChangeSongInfo(db.dbFile, id, changes, &found);
        !status) {
        return ReportDbStatus(status);
    }
    return ReportFound(found, id);
}

}  // namespace tlcli
