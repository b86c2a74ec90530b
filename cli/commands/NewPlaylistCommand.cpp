// tracklark-db new-playlist DB: appends an empty playlist named "NewiPod" + n
// (the first number no playlist bears) to each playlist section and prints
// the name chosen.
#include "cli/commands/Commands.h"

#include "cli/CommandArguments.h"
#include "cli/commands/WriterCommandSupport.h"

#include "edit/AppendNewPlaylist.h"

namespace tlcli {
namespace {

const char* const kName = "new-playlist";

}  // namespace

int RunNewPlaylistCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto usage = ParseCommandArguments(parser, kName, arguments, 1, 1)) return *usage;
    QString dbFile;
    if (auto failed = writers::ResolveWritableDb(parser.positionalArguments().at(0), dbFile))
        return *failed;
    tledit::NewPlaylistResult result;
    if (const tldb::DbStatus status = tledit::AppendNewPlaylist(dbFile, result); !status) {
        return ReportDbStatus(status);
    }
    if (result.sectionsWritten == 0) {
        StdOut()
            << "nothing written: the database has no playlist section after its track section\n";
    } else {
        StdOut() << result.name << '\n';
    }
    return kExitOk;
}

}  // namespace tlcli
