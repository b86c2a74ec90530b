// tracklark-db set-info DB ID [--title T] [--artist A] ...: rewrites a song's
// information; options left out keep the song's current values (a text whose
// data chunk is absent stays absent).
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/CurrentSongInfo.h"

namespace tlcli {
namespace {

const char* const kName = "set-info";

struct TextOption {
    const char* name;
    std::optional<QString> tledit::SongInfoChanges::*field;
};

const TextOption kTextOptions[] = {
    {"title", &tledit::SongInfoChanges::title},
    {"artist", &tledit::SongInfoChanges::artist},
    {"album", &tledit::SongInfoChanges::album},
    {"genre", &tledit::SongInfoChanges::genre},
    {"comment", &tledit::SongInfoChanges::comment},
    {"composer", &tledit::SongInfoChanges::composer},
};

std::optional<int> ReadChanges(const QCommandLineParser& parser, tledit::SongInfoChanges& changes) {
    for (const TextOption& option : kTextOptions) {
        if (!parser.isSet(option.name)) continue;
        const QString value = parser.value(option.name);
        if (auto bad = writers::CheckInput(
                kName, [&] { tledit::RequireWritableText(value, option.name); }))
            return bad;
        changes.*option.field = value;
    }
    if (changes.title && changes.title->isEmpty()) {
        return UsageError(kName, QStringLiteral("the title cannot be empty"));
    }
    if (parser.isSet("size")) {
        bool ok = false;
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

}  // namespace

int RunSetInfoCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    for (const TextOption& option : kTextOptions)
        parser.addOption({option.name, option.name, "text"});
    parser.addOption({"size", "file size in bytes", "N"});
    parser.addOption({"rating", "0 to 100", "R"});
    if (auto usage = ParseCommandArguments(parser, kName, arguments, 2, 2)) return *usage;
    const QString id = parser.positionalArguments().at(1);
    if (auto bad = writers::CheckInput(kName, [&] { tledit::ParseTrackIdText(id); })) return *bad;
    tledit::SongInfoChanges changes;
    if (auto bad = ReadChanges(parser, changes)) return *bad;
    QString dbFile;
    if (auto failed = writers::ResolveWritableDb(parser.positionalArguments().at(0), dbFile))
        return *failed;
    bool found = false;
    if (const tldb::DbStatus status = tledit::ChangeSongInfo(dbFile, id, changes, &found);
        !status) {
        return ReportDbStatus(status);
    }
    if (found) {
        StdOut() << QStringLiteral("song %1: information rewritten\n").arg(id);
    } else {
        StdOut() << QStringLiteral("no song with id %1: nothing written\n").arg(id);
    }
    return kExitOk;
}

}  // namespace tlcli
