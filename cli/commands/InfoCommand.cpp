// tracklark-db info DB_OR_ROOT: what the writers know of a device before they
// touch it: its model, the checksum its database needs and the GUID that keys
// it, the track and playlist counts, Play Counts entries not merged yet, and
// whether the writers accept the device (exit 2 when they do not).
#include "cli/commands/Commands.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/DbArgument.h"
#include "cli/ExitCodes.h"

#include "db/ChunkTree.h"
#include "db/DbFileAccess.h"
#include "db/DeviceChecksum.h"
#include "db/DeviceKind.h"
#include "db/DeviceWrite.h"
#include "db/PlayCounts.h"

#include <QFileInfo>

namespace tlcli {
namespace {

void PrintLine(const char* key, const QString& value) {
    StdOut() << key << ": " << value << '\n';
}

// A missing section counts as 0. It is called only inside the CatchDbError in RunInfoCommand, so
// any DbError it raises becomes a reported status.
quint32 ListCount(tldb::ByteView bytes, const std::optional<tldb::SectionRef>& section) {
    return section ? tldb::ReadSectionList(bytes, *section).count : 0;
}

// An empty model number gives "unknown" even when a family is known.
QString ModelText(const tldb::DeviceChecksumFacts& facts) {
    if (facts.modelNumber.isEmpty()) return QStringLiteral("unknown");
    return QStringLiteral("%1 (%2)").arg(facts.modelFamily, facts.modelNumber);
}

QString SchemeText(const tldb::DeviceChecksumFacts& facts) {
    const QString name = tldb::ChecksumSchemeName(facts.scheme);
    return facts.schemeSource.isEmpty()
               ? name
               : QStringLiteral("%1 (from %2)").arg(name, facts.schemeSource);
}

// The GUID prints as uppercase hex with its source. When it is absent, only the Hash58 scheme
// reports it as "not found"; every other scheme gets "not needed".
QString GuidText(const tldb::DeviceChecksumFacts& facts) {
    if (!facts.guid.isEmpty()) {
        return QStringLiteral("%1 (from %2)")
            .arg(QString::fromLatin1(facts.guid.toHex().toUpper()), facts.guidSource);
    }
    return facts.scheme == tldb::ChecksumScheme::Hash58 ? QStringLiteral("not found")
                                                        : QStringLiteral("not needed");
}

// No Play Counts file gives "none"; a file that cannot be parsed shows the parser's warning in
// place of a count.
QString PlayCountsText(const QString& dbFile) {
    const QString file = tldb::FindPlayCountsFile(dbFile);
    if (file.isEmpty()) return QStringLiteral("none");
    const tldb::PlayCountsParse parsed = tldb::ReadPlayCountsFile(file);
    if (!parsed.entries) return parsed.warning;
    return QStringLiteral("%1 entries pending").arg(parsed.entries->size());
}

// The writers' refusal, or empty when they accept the database.
QString Refusal(const tldb::DeviceChecksumFacts& facts, tldb::ByteView bytes) {
    // The device facts are checked first. The section walk runs only when they pass, and its
    // DbError is caught into a status whose message becomes the refusal.
    if (QString refusal = tldb::WriterRefusal(facts); !refusal.isEmpty()) return refusal;
    const tldb::DbStatus sections = tldb::CatchDbError([&] { tldb::RequireEverySection(bytes); });
    return sections ? QString() : sections.message;
}

// Returns kExitOk (zero) when the device is recognised as supported, so the caller's if-init falls
// through. Otherwise it prints the device and the refusal and returns kExitUnreadable.
int ReportUnsupportedDevice(const QString& root) {
    const QString reason = tldb::UnsupportedDeviceReason(tldb::RecogniseDevice(root));
    if (reason.isEmpty()) return kExitOk;
    PrintLine("device", root);
    PrintLine("writers", QStringLiteral("refuse: %1").arg(reason));
    return kExitUnreadable;
}

}  // namespace

int RunInfoCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    if (auto usage = ParseCommandArguments(parser, QStringLiteral("info"), arguments, 1, 1)) {
        return *usage;
    }
    const QString argument = parser.positionalArguments().first();
    // Only a folder argument gets this model check before resolving; a path to the database file
    // skips it.
    if (QFileInfo(argument).isDir()) {
        if (const int unsupported = ReportUnsupportedDevice(QFileInfo(argument).absoluteFilePath()))
            return unsupported;
    }
    const ResolvedDb db = ResolveDbArgument(argument);
    if (!db.ok()) {
        PrintError(db.error);
        return kExitUnreadable;
    }
    QByteArray bytes;
    quint32 tracks = 0;
    quint32 playlists = 0;
    // Reading and both counts share one CatchDbError, so a damaged file reports its status and
    // prints none of the lines below.
    const tldb::DbStatus read = tldb::CatchDbError([&] {
        bytes = tldb::ReadDbFile(db.dbFile);
        const tldb::ByteView view(bytes);
        tracks = ListCount(view, tldb::FindTrackSection(view));
        // Playlists are counted only in the playlist section found after the track section.
        playlists = ListCount(view, tldb::FindPlaylistSectionAfterTracks(view));
    });
    if (!read) return ReportDbStatus(read);
    // bytes is kept alive here so this view stays valid for InspectDeviceChecksum and Refusal.
    const tldb::ByteView view(bytes);
    const tldb::DeviceChecksumFacts facts = tldb::InspectDeviceChecksum(db.dbFile, view);
    PrintLine("database", db.dbFile);
    PrintLine("device", facts.deviceRoot.isEmpty() ? QStringLiteral("none (a loose file)")
                                                   : facts.deviceRoot);
    PrintLine("model", ModelText(facts));
    PrintLine("checksum", SchemeText(facts));
    PrintLine("guid", GuidText(facts));
    PrintLine("tracks", QString::number(tracks));
    PrintLine("playlists", QString::number(playlists));
    PrintLine("play counts", PlayCountsText(db.dbFile));
    const QString refusal = Refusal(facts, view);
    PrintLine("writers", refusal.isEmpty() ? QStringLiteral("accept")
                                           : QStringLiteral("refuse: %1").arg(refusal));
    // Only the writers' verdict sets the exit code; an unknown model or an unreadable Play Counts
    // file does not.
    return refusal.isEmpty() ? kExitOk : kExitUnreadable;
}

}  // namespace tlcli
